/*
 * Loads the printer profile at start and saves it at the end. A failed load puts an empty profile
 * in place and records whether the file was there but unreadable. Saving consults that mark, so
 * such a file is replaced only when the profile in memory has changed.
 */
#include "printing/printer_profile_file.h"

#include <filesystem>
#include <system_error>

#include "app/messages.h"
#include "app/program.h"
#include "app/program_file_writer.h"
#include "base/cp437.h"
#include "core/file_bytes.h"
#include "core/printer_profile.h"
#include "platform/dos_path.h"
#include "printing/printing.h"

namespace zrk {
namespace {

// The profile as a failed load leaves it.
bool unchangedSinceFailedLoad(const PrinterProfile& profile) {
  PrinterProfile empty;
  setNoPrinterProfile(empty);
  // Comparing the encoded bytes means that an edit taken back again counts as no change.
  return encodePrinterProfile(profile) == encodePrinterProfile(empty);
}

}  // namespace

bool LoadPrinterProfile(Program& program) {
  const MessageContext context = program.messages();
  PrinterProfile& profile = program.printing.profile;
  const platform::MappedPath path = platform::mapDosPathRecording(program.host.files, kPrinterProfileFileName, context.errors);
  FileBytes file;
  if (path.ok) file = readFileBytes(program.host.files, path.host, kPrinterProfileFileSize, context.errors);
  if (file.status != FileRead::Ok) {
    // A path that could not be mapped does not set the mark.
    program.printing.profileUnread = path.ok && unreadable(file);
    setNoPrinterProfile(profile);
    TakeCriticalError(context);
    return false;
  }
  {
    // The block ends the notice's lifetime before TakeCriticalError runs.
    BusyNotice notice(program.console, "Öffne DRUCKER.INI!"_cp);
    decodePrinterProfile(file.bytes, profile);
  }
  TakeCriticalError(context);
  return true;
}

bool SavePrinterProfile(Program& program) {
  if (program.printing.profileUnread && unchangedSinceFailedLoad(program.printing.profile)) return false;
  const auto image = encodePrinterProfile(program.printing.profile);
  const ProgramFile file{.dosPath = kPrinterProfileFileName, .bytes = image, .busyText = "Speichere DRUCKER.INI!"_cp};
  return WriteProgramFile(program.messages(), program.host, file) == FileWritten::Saved;
}

void StartPrinting(Program& program) { LoadPrinterProfile(program); }

void EndPrinting(Program& program) {
  // Printing is finished before the profile is written.
  FinishPrinting(program);
  SavePrinterProfile(program);
}

}  // namespace zrk
