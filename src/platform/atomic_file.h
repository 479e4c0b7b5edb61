#pragma once
// Writing the program's own files: the bytes go to a temporary file in the
// target's directory (".<name>.zrk-XXXXXX"), which is flushed, synced and
// renamed over the target only when everything was written; then the
// directory is synced. A failed or abandoned write leaves the previous file
// as it was and no temporary file behind; one left by a save that was
// killed or cut off by a power loss is removed by the next save of the same
// target. The first failure is kept in error() and, when it is a device
// failure, recorded in the DeviceErrors; every later call then fails.
//
// The host's implementation of FileWrite (platform/file_system.h); the
// program reaches it through the FileSystem of its Host.
//
// A new file gets 0644 (or the mode asked for) less the umask; a replaced one keeps its permission
// bits; a target the user may not write, or one without any write bit (even
// for root), is refused (EACCES) as writing it in place would be; a symbolic
// link made by this user or by root is written through, not replaced: a
// chain of links is followed to its end, and a link to a file that does not
// exist yet creates that file where the link points. A link anyone else
// owns is refused (EACCES), anywhere in the chain, as are link loops (ELOOP). Only regular files are
// replaced: a directory is refused with EISDIR, a named pipe, device or
// socket under the target's name with EINVAL, and each is left as it is.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/device_errors.h"

namespace zrk::platform {

class AtomicFile {
 public:
  explicit AtomicFile(DeviceErrors* errors = nullptr) : errors_(errors) {}
  ~AtomicFile();  // abandons an uncommitted write
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Starts a new write (abandoning an unfinished one); a new file gets
  // `newFileMode` less the umask.
  bool create(const std::filesystem::path& target, unsigned newFileMode = 0644);
  bool write(std::span<const std::uint8_t> bytes);
  bool write(std::string_view bytes);
  // Flush, sync, rename over the target. False (and the old file intact) on failure.
  bool commit();
  void abandon();

  bool failed() const { return err_ != 0; }
  int error() const { return err_; }  // errno of the first failure, 0 if none

  // 0 when create() would go ahead with this target, else the errno it would
  // fail with: the checks above, and a directory this user may not write in.
  static int refusal(const std::filesystem::path& target);

  // After a save that failed: makes sure the target no longer holds contents
  // older than the save. The regular file it names (links followed as for a
  // save) is removed, or, where it may not be removed, emptied in place.
  // True when no such contents are left (also when there was no regular
  // file); false when the old file is still there as it was.
  static bool discard(const std::filesystem::path& target);

  // The name of the file a temporary file of a write was meant to replace,
  // from the temporary file's name; empty for any other name.
  static std::string targetOfTemporary(std::string_view name);

 private:
  bool fail(int err, IoDirection direction);

  DeviceErrors* errors_;
  std::filesystem::path target_;
  std::filesystem::path temp_;
  int fd_ = -1;
  int err_ = 0;
};

}  // namespace zrk::platform
