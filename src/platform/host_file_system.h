#pragma once
// The program's files on the host's own file system: the FileSystem that
// main() wires. It keeps no state between calls, so any number of threads
// may use it at once.

#include "platform/file_system.h"

namespace zrk::platform {

class HostFileSystem : public FileSystem {
 public:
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
};

}  // namespace zrk::platform
