#include "finish/time_list_file.h"

#include "app/messages.h"
#include "app/program.h"
#include "app/program_file_writer.h"
#include "base/cp437.h"
#include "core/file_bytes.h"
#include "core/time_list.h"
#include "platform/dos_path.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace zrk {

namespace {

// The most files kept aside under numbered names before giving up.
constexpr int kMostKeptAside = 999;

// A times list that could not be read is moved aside under a name of its
// own, so that the next save, which writes only the times of this session,
// does not take the times it may still hold. An earlier one kept aside
// stays: the next name is numbered (ZRK.LST.unlesbar.2, .3, ...). Only a
// regular file is moved; a directory or a pipe under the name is left to
// make the save fail with its message.
void keepUnreadable(platform::FileSystem& files, const std::filesystem::path& host) {
  if (files.inspect(host, false).kind != platform::EntryKind::Regular) return;
  const std::string kept = host.string() + std::string(kUnreadableSuffix);
  for (int number = 1; number <= kMostKeptAside; ++number) {
    const std::string name = number == 1 ? kept : kept + "." + std::to_string(number);
    if (files.rename(host, name, platform::Replace::Refused) != EEXIST) return;
  }
}

}  // namespace

void LoadTimeList(Program& program) {
  clearTimeList(program.timeList);
  const MessageContext context = program.messages();
  const platform::MappedPath path = platform::mapDosPathRecording(program.host.files, kTimeListFileName, context.errors);
  FileBytes file;
  if (path.ok) file = readFileBytes(program.host.files, path.host, kTimeListFileMaxSize, context.errors);
  // A file that is there but cannot be read leaves the list empty rather
  // than holding a part of it, says so, and is kept aside.
  if (file.status == FileRead::Ok) decodeTimeList(file.bytes, program.timeList);
  if (unreadable(file)) keepUnreadable(program.host.files, path.host);
  if (!TakeCriticalError(context) && unreadable(file)) MessageBox(context, msg::ReadError);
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
