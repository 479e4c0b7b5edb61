/*
 * Reads and writes the merge template as a file named after its slot. The asOnDisk copy follows
 * the template in memory after a full load, after a save, and when the slot has no file; a failed
 * load or save leaves it alone. At startup StartMerge sets the index card continuation, then loads
 * slot F1.
 */
#include "merge/template_file.h"

#include <cerrno>

#include <string>

#include "app/messages.h"
#include "app/program.h"
#include "app/program_file_writer.h"
#include "base/cp437.h"
#include "core/file_bytes.h"
#include "core/merge_template.h"
#include "merge/merge.h"
#include "platform/dos_path.h"

namespace zrk {
namespace {

std::string fileNameOf(const MergeTemplate& t) { return std::string(text(t.slotName)).append(".SDS"); }

}  // namespace

TemplateLoad LoadMergeTemplate(Program& program) {
  const MessageContext context = program.messages();
  MergeTemplate& t = program.merge.tmpl;
  const platform::MappedPath path = platform::mapDosPath(program.host.files, fileNameOf(t));
  FileBytes file;
  if (path.ok) file = readFileBytes(program.host.files, path.host, kTemplateFileMaxSize, context.errors);
  if (file.status == FileRead::CannotOpen) {
    // A slot without its file is no error; anything else that kept the file
    // closed is reported.
    const bool reported = TakeCriticalError(context);
    // ENOENT counts as a missing slot file only when no critical error was taken; with one, the
    // load ends as Failed.
    if (file.error == ENOENT && !reported) {
      program.merge.asOnDisk = t;
      return TemplateLoad::Missing;
    }
    if (!reported) MessageBox(context, msg::ReadError);
    return TemplateLoad::Failed;
  }
  // Stays Short unless the decoder runs, so a status that is neither Ok nor caught by the checks
  // around it ends as an unknown format.
  TemplateRead read = TemplateRead::Short;
  {
    BusyNotice notice(program.console, "Öffne Schablone!"_cp);
    if (file.status == FileRead::Ok) read = decodeMergeTemplate(file.bytes, t);
  }
  if (file.status == FileRead::ReadError) {
    if (!TakeCriticalError(context)) MessageBox(context, msg::ReadError);
    return TemplateLoad::Failed;
  }
  TakeCriticalError(context);
  if (read == TemplateRead::Short) {
    MessageBox(context, msg::UnknownFormat);
    return TemplateLoad::Failed;
  }
  program.merge.asOnDisk = t;
  return TemplateLoad::Loaded;
}

bool SaveMergeTemplate(Program& program) {
  const MergeTemplate& t = program.merge.tmpl;
  const std::string name = fileNameOf(t);
  const std::vector<std::uint8_t> bytes = encodeMergeTemplate(t);
  const auto lines = static_cast<std::uint32_t>(t.lineCount);
  // At 77 bytes a line, 10 lines ask for 77 x 10 + 15 = 785 bytes.
  const auto spaceNeeded = static_cast<std::uint32_t>(kTemplateLineBytes) * lines + 15;
  const FileWritten written = WriteProgramFile(program.messages(), program.host,
                                               {.dosPath = name,
                                                .bytes = bytes,
                                                .headLength = kTemplateFileHeadStep,
                                                .busyText = "Speichere Schablone!"_cp,
                                                .failMessage = msg::WriteError,
                                                .spaceNeeded = spaceNeeded});
  if (written != FileWritten::Saved) return false;
  program.merge.asOnDisk = t;
  return true;
}

void LoadStartupMergeTemplate(Program& program) {
  MergeTemplate& t = program.merge.tmpl;
  // The slot name comes first, as the load builds F1.SDS from it. Clearing precedes the load
  // because a missing file leaves the template as it stands; startup goes on whatever the load
  // returns.
  setText(t.slotName, "F1");
  ClearMergeTemplate(t);
  LoadMergeTemplate(program);
}

void StartMerge(Program& program) {
  program.printing.continueIndexCard = ContinueIndexCardWithTemplate;
  LoadStartupMergeTemplate(program);
}

}  // namespace zrk
