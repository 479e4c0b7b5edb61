#pragma once
// An exclusive advisory lock (flock) on a lock file, held for as long as the
// object lives: the sign that the program owning it still runs.

#include <filesystem>

namespace zrk::platform {

class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Creates the file when it is missing and takes the lock without waiting;
  // on a read-only file system an existing file is locked as it is. False
  // when another process holds it or the file cannot be opened.
  bool tryLock(const std::filesystem::path& path);
  void unlock();
  bool held() const { return fd_ >= 0; }
  // Held, and `path` still names the file the lock is on (it was not
  // removed, nor its directory replaced, meanwhile).
  bool heldAt(const std::filesystem::path& path) const;

 private:
  int fd_ = -1;
};

}  // namespace zrk::platform
