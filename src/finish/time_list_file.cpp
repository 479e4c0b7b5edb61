#include "finish/time_list_file.h"

#include "app/messages.h"
#include "app/program.h"
#include "app/program_file_writer.h"
#include "base/cp437.h"
#include "core/file_bytes.h"
#include "core/time_list.h"
#include "platform/dos_path.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace zrk {

namespace {

// A times list that could not be read is moved aside under a name of its
// own, so that the next save, which writes only the times of this session,
// does not take the times it may still hold.
void keepUnreadable(platform::FileSystem& files, const std::filesystem::path& host) {
  files.rename(host, std::filesystem::path(host.string() + std::string(kUnreadableSuffix)));
}

}  // namespace

void LoadTimeList(Program& program) {
  clearTimeList(program.timeList);
  const MessageContext context = program.messages();
  const platform::MappedPath path = platform::mapDosPathRecording(kTimeListFileName, context.errors);
  FileBytes file;
  if (path.ok) file = readFileBytes(program.host.files, path.host, kTimeListFileMaxSize, context.errors);
  // After a read error the list stays empty rather than holding a part of the
  // file, and the file itself is kept aside.
  if (file.status == FileRead::Ok) decodeTimeList(file.bytes, program.timeList);
  if (file.status == FileRead::ReadError) keepUnreadable(program.host.files, path.host);
  TakeCriticalError(context);
}

bool SaveTimeList(Program& program) {
  const std::vector<std::uint8_t> bytes = encodeTimeList(program.timeList);
  const ProgramFile file{.dosPath = kTimeListFileName,
                         .bytes = bytes,
                         .headLength = kTimeListHeadSize,
                         .busyText = "Speichere Zeitenliste!"_cp,
                         .failMessage = msg::TimeListNotSaved,
                         .spaceNeeded = timeListSpaceNeeded(program.timeList)};
  return WriteProgramFile(program.messages(), program.host, file) == FileWritten::Saved;
}

}  // namespace zrk
