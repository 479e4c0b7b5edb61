#include "shell/age_class_file.h"

#include "app/program_file_writer.h"
#include "base/cp437.h"
#include "core/file_bytes.h"
#include "platform/dos_path.h"

namespace zrk {
namespace {

constexpr std::string_view kFileName = "ZRK.$$$";
constexpr std::uint32_t kMinimumFreeSpace = 1000;
// The first bytes of the file, written and checked as a step of their own
// before the rest (where the marker "ERR!" once stood).
constexpr std::size_t kHeadStepSize = 5;

}  // namespace

bool LoadAgeClasses(AgeClassTable& table, const MessageContext& context, platform::FileSystem& files) {
  const platform::MappedPath path = platform::mapDosPath(files, kFileName);
  FileBytes file;
  if (path.ok) file = readFileBytes(files, path.host, kAgeClassFileSize, context.errors);
  if (file.status == FileRead::CannotOpen) {
    table.customClasses = false;
    TakeCriticalError(context);  // a missing file records nothing: no message
    return false;
  }
  AgeClassRead read = AgeClassRead::Bad;
  {
    BusyNotice notice(context.console, "Öffne AK-Defs!"_cp);
    read = decodeAgeClasses(file.bytes, table);
    if (file.status == FileRead::ReadError) {
      table.customClasses = false;
      read = AgeClassRead::Bad;
    }
  }
  TakeCriticalError(context);
  if (read == AgeClassRead::Bad) MessageBox(context, msg::AgeClassFileBad);
  return true;
}

bool SaveAgeClasses(const AgeClassTable& table, const MessageContext& context, platform::Host& host) {
  const auto bytes = encodeAgeClasses(table);
  const FileWritten written = WriteProgramFile(context, host,
                                               {.dosPath = kFileName,
                                                .bytes = bytes,
                                                .headLength = kHeadStepSize,
                                                .busyText = "Sichere AK-Defs!"_cp,
                                                .failMessage = msg::GeneralFailure,
                                                .spaceNeeded = kMinimumFreeSpace});
  // Without space nothing is written; the dialog closes all the same.
  return written == FileWritten::Saved || written == FileWritten::NoSpace;
}

}  // namespace zrk
