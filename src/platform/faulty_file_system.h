#pragma once
// Faults a test hands to one FileSystem: FaultyFileSystem passes every call
// on to the file system it wraps (the host's, or an in-memory one) and makes
// the named step fail as the host would, with the errno given. A fault
// belongs to the instance it was handed to, never to the process, and may be
// armed and fired from any thread.

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/file_system.h"

namespace zrk::platform {

enum class FileStep {
  Open,           // read(): the file cannot be opened (CannotOpen)
  Read,           // read(): reading fails once `afterBytes` were read (ReadError)
  List,           // list()
  Create,         // create() and openAppend()
  Write,          // each write() of a FileWrite, each append() of a FileAppend
  Flush,          // commit(), before the bytes are flushed
  Sync,           // commit(), and the sync after each append()
  Close,          // commit(), closing the temporary file
  Rename,         // commit() putting the file in place, and rename()
  Discard,        // discard() leaves the old contents
  Remove,         // remove()
  MakeDirectory,  // makeDirectories()
  Lock,           // lockFile() and lockDirectory()
};

struct FileFault {
  FileFault(FileStep s, int e, std::size_t after = 0, int skipped = 0, std::filesystem::path only = {})
      : step(s), err(e), afterBytes(after), skip(skipped), file(std::move(only)) {}

  FileStep step = FileStep::Create;
  int err = 0;
  // Read, Write: the bytes that still get through before the failure (of
  // the file so far for a FileWrite, of the call for a FileAppend).
  std::size_t afterBytes = 0;
  // The fault fires the (skip + 1)-th time its step is reached, then is gone.
  int skip = 0;
  // Only for this file (a whole path, or a name matched in any directory);
  // empty: any file.
  std::filesystem::path file;
};

// The armed faults. Several may be armed at once, for the same step too:
// they fire in the order they were armed.
class FileFaults {
 public:
  void inject(const FileFault& fault);
  void clear();
  // The faults not fired yet.
  std::size_t armed() const;

  // The errno of the fault that fires now at `step` for `path`, else 0.
  int take(FileStep step, const std::filesystem::path& path);
  // A write of `size` bytes after `done` ones: how many get through and the
  // errno that follows, when a Write fault fires.
  struct Cut {
    std::size_t allowed = 0;
    int err = 0;
  };
  std::optional<Cut> takeCut(FileStep step, const std::filesystem::path& path, std::size_t done,
                             std::size_t size);

 private:
  mutable std::mutex mutex_;
  std::vector<FileFault> faults_;
};

class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

  // Arms a fault: the shortcut tests use.
  void inject(const FileFault& fault) { faults_.inject(fault); }
  FileFaults& faults() { return faults_; }
  FileSystem& inner() { return inner_; }

  FileContents read(const std::filesystem::path& file, std::size_t limit) override;
  FileInfo inspect(const std::filesystem::path& path, bool followLinks = true) override;
  DirectoryListing list(const std::filesystem::path& directory) override;

  std::unique_ptr<FileWrite> create(const std::filesystem::path& target, DeviceErrors* errors,
                                    const WriteOptions& options = {}) override;
  int refusal(const std::filesystem::path& target) override;
  bool discard(const std::filesystem::path& target) override;
  std::unique_ptr<FileAppend> openAppend(const std::filesystem::path& file, DeviceErrors* errors,
                                         const WriteOptions& options = {}) override;

  int rename(const std::filesystem::path& from, const std::filesystem::path& to,
             Replace replace = Replace::Allowed) override;
  int remove(const std::filesystem::path& path) override;
  int makeDirectories(const std::filesystem::path& directory, unsigned mode) override;

  LockResult lockFile(const std::filesystem::path& file) override;
  LockResult lockDirectory(const std::filesystem::path& directory) override;

 private:
  FileSystem& inner_;
  FileFaults faults_;
};

}  // namespace zrk::platform
