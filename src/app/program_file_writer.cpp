#include "app/program_file_writer.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "core/file_bytes.h"
#include "platform/dos_path.h"

namespace zrk {
namespace {

// The message of a failure: the pending device error's, else the caller's.
void reportFailure(const MessageContext& context, int failMessage) {
  if (!TakeCriticalError(context) && failMessage != 0) MessageBox(context, failMessage);
}

bool enoughSpace(const MessageContext& context, const platform::Disk& disk, const ProgramFile& file,
                 const platform::MappedPath& target) {
  if (file.spaceNeeded == 0) return true;
  const std::uint32_t freeBytes = target.ok ? disk.freeBytes(target.host) : FreeSpaceOnCurrentDrive(disk);
  if (freeBytes >= file.spaceNeeded) return true;
  reportFailure(context, msg::NoSpace);
  return false;
}

}  // namespace

FileWritten WriteProgramFile(const MessageContext& context, platform::Host& host, const ProgramFile& file) {
  const platform::MappedPath target = platform::mapDosPathRecording(host.files, file.dosPath, context.errors);
  if (!enoughSpace(context, host.disk, file, target)) return FileWritten::NoSpace;
  // A failure that is no device error (no permission in the directory, say)
  // still says that nothing was saved.
  const int notCreatedMessage = file.quietWhenNotCreated ? 0 : file.failMessage;
  if (!target.ok) {
    reportFailure(context, notCreatedMessage);
    return FileWritten::NotCreated;
  }
  const std::unique_ptr<platform::FileWrite> out = host.files.create(target.host, &context.errors);
  if (out->failed()) {
    reportFailure(context, notCreatedMessage);
    return FileWritten::NotCreated;
  }
  std::optional<BusyNotice> notice;
  if (!file.busyText.empty()) notice.emplace(context.console, file.busyText);
  const std::size_t head = std::min(file.headLength, file.bytes.size());
  const bool headWritten = out->write(file.bytes.first(head));
  if (TakeCriticalError(context)) return FileWritten::Failed;
  if (!headWritten) {
    if (file.failMessage != 0) MessageBox(context, file.failMessage);
    return FileWritten::Failed;
  }
  const bool written = out->write(file.bytes.subspan(head)) && out->commit();
  const bool deviceError = TakeCriticalError(context);
  if (!written && !deviceError && file.failMessage != 0) MessageBox(context, file.failMessage);
  return written && !deviceError ? FileWritten::Saved : FileWritten::Failed;
}

CheckResult CheckTargetFile(std::string_view dosPath, std::uint32_t needed, const MessageContext& context,
                            platform::Host& host) {
  // A drive that is not ready is a device error, reported below.
  const platform::MappedPath target = platform::mapDosPathRecording(host.files, dosPath, context.errors);

  // An empty file counts as absent. Its length counts as free space, since
  // the new file replaces it; added in 64 bits so that nothing wraps.
  const std::uint64_t oldLength = target.ok ? existingFileLength(host.files, target.host, context.errors) : 0;
  bool noSpace = false;
  if (target.ok && needed > 0) {
    const std::uint64_t freeBytes = host.disk.freeBytes(target.host);
    noSpace = freeBytes + oldLength < needed;
  }
  if (TakeCriticalError(context)) return CheckResult::DeviceError;
  if (noSpace) return CheckResult::NoSpace;
  return oldLength > 0 ? CheckResult::Exists : CheckResult::Ok;
}

std::uint32_t FreeSpaceOnCurrentDrive(const platform::Disk& disk) {
  std::error_code error;
  std::filesystem::path here = std::filesystem::current_path(error);
  if (error) here = ".";
  return disk.freeBytes(here);
}

}  // namespace zrk
