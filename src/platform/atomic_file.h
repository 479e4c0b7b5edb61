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
// A new file gets 0644 less the umask; a replaced one keeps its permission
// bits; a private file (FileMode::Private) is 0600 whatever the umask and
// whatever the file it replaces; a target the user may not write, or one without any write bit (even
// for root), is refused (EACCES) as writing it in place would be; a symbolic
// link is written through, not replaced: a chain of links is followed to its
// end, and a link to a file that does not exist yet creates that file where
// the link points. A link loop is refused (ELOOP). Only regular files are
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

// Test hook: makes a chosen step fail as the host would (errno given). It
// fires once, in the next file that reaches that step, then clears itself.
// Faults for different steps may be armed at the same time.
struct WriteFault {
  enum class Step { None, Create, Write, Sync, Rename, Discard };
  Step step = Step::None;
  int err = 0;
  std::size_t afterBytes = 0;  // Write: fail once this many bytes were written
};

enum class FileMode { Shared, Private };

class AtomicFile {
 public:
  explicit AtomicFile(DeviceErrors* errors = nullptr) : errors_(errors) {}
  ~AtomicFile();  // abandons an uncommitted write
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Starts a new write (abandoning an unfinished one).
  bool create(const std::filesystem::path& target, FileMode mode = FileMode::Shared);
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

  static void injectFault(const WriteFault& fault);  // tests only
  static void clearFault();                          // every armed fault

 private:
  bool fail(int err, IoDirection direction);

  DeviceErrors* errors_;
  std::filesystem::path target_;
  std::filesystem::path temp_;
  int fd_ = -1;
  int err_ = 0;
  std::size_t written_ = 0;
};

}  // namespace zrk::platform
