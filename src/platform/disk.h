#pragma once
// Free space of the filesystem that will hold a file: available blocks x
// block size of its nearest existing directory, saturated at 4 294 967 295
// so that a large disk never wraps around to "too little space".
//
// When the space cannot be found out (statvfs refused for a reason other
// than a missing path: no permission, a symbolic-link loop, a name too
// long, ...) the answer is kUnknownFreeBytes, the same top figure: no space
// check can be made, so none refuses the file, and the write itself then
// fails with its own message. Lack of space is not what went wrong there.

#include <cstdint>
#include <filesystem>

namespace zrk::platform {

constexpr std::uint32_t kUnknownFreeBytes = 0xFFFFFFFFu;

constexpr std::uint32_t saturate32(std::uint64_t bytes) {
  return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<std::uint32_t>(bytes);
}

class Disk {
 public:
  virtual ~Disk() = default;
  // Free bytes where `hostPath` (a file or directory, existing or not) would live.
  virtual std::uint32_t freeBytes(const std::filesystem::path& hostPath) const = 0;
};

// What statvfs answers about one path: 0 and the figures, or the errno.
struct FilesystemSpace {
  std::uint64_t availableBlocks = 0;
  std::uint64_t blockSize = 0;  // the fragment size, else the block size
};
using SpaceQuery = int (*)(const char* path, FilesystemSpace& out);
int queryStatvfs(const char* path, FilesystemSpace& out);

class HostDisk : public Disk {
 public:
  // Tests pass their own answer in place of the host's statvfs.
  explicit HostDisk(SpaceQuery query = queryStatvfs) : query_(query) {}
  std::uint32_t freeBytes(const std::filesystem::path& hostPath) const override;

 private:
  SpaceQuery query_;
};

}  // namespace zrk::platform
