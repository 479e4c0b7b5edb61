#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace zrk::platform {
namespace {

namespace fs = std::filesystem;

// New files get rw-r--r-- less the user's umask (the kernel applies it).
constexpr mode_t kNewFileMode = 0644;
constexpr int kNameAttempts = 100;
// Keeps ".<name>.zrk-XXXXXX" within the host's 255-byte name limit.
constexpr std::size_t kMaxNameInTemp = 200;
constexpr std::string_view kTempMark = ".zrk-";
constexpr std::size_t kSuffixLength = 6;
constexpr std::string_view kSuffixChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string randomSuffix() {
  thread_local std::mt19937_64 engine{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kSuffixChars.size() - 1);
  std::string suffix(kSuffixLength, 'X');
  for (char& c : suffix) c = kSuffixChars[pick(engine)];
  return suffix;
}

// ".<name>.zrk-": what every temporary file for this target starts with.
std::string tempPrefix(const fs::path& target) {
  std::string name = target.filename().string();
  if (name.size() > kMaxNameInTemp) name.resize(kMaxNameInTemp);
  return "." + name + std::string(kTempMark);
}

// True for a name this code would give a temporary file of the target with
// this prefix: the prefix and exactly one random suffix, nothing more.
bool isTempName(std::string_view entry, std::string_view prefix) {
  if (entry.size() != prefix.size() + kSuffixLength || !entry.starts_with(prefix)) return false;
  return entry.substr(prefix.size()).find_first_not_of(kSuffixChars) == std::string_view::npos;
}

// A save cut short by a kill or a power loss leaves its temporary file; the
// next save of the same target clears it away. Only regular files with the
// target's exact temporary name are removed; anything that cannot be looked
// at or removed is left alone, as the new save does not depend on it.
void removeStaleTemps(const fs::path& dir, std::string_view prefix) {
  DIR* stream = ::opendir(dir.c_str());
  if (stream == nullptr) return;
  const int dirFd = ::dirfd(stream);
  while (const dirent* entry = ::readdir(stream)) {
    if (!isTempName(entry->d_name, prefix)) continue;
    struct stat st {};
    if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    ::unlinkat(dirFd, entry->d_name, 0);
  }
  ::closedir(stream);
}

fs::path directoryOf(const fs::path& file) {
  fs::path dir = file.parent_path();
  return dir.empty() ? fs::path(".") : dir;
}

// A link is followed only when this user or root made it: in a directory
// others may write in, anyone could plant one pointing at a file of this
// user's, and the save would write over that file (the kernel's protected
// links rule, for every directory).
bool trustedLink(const struct stat& link) { return link.st_uid == ::geteuid() || link.st_uid == 0; }

// The longest chain of symbolic links followed, as many as the kernel follows.
constexpr int kMaxLinks = 40;

// A symbolic link keeps pointing where it did: the write goes to the end of
// the chain, whether that file exists yet or not. A relative link counts
// from the link's own directory; its ".." is left for the kernel to resolve,
// as that directory may itself be reached through a link. Returns 0 or the
// errno of the refusal; a name that cannot be looked at is left for the
// later steps to report.
int resolveTarget(const fs::path& target, fs::path& resolved) {
  resolved = target;
  for (int links = 0;; ++links) {
    struct stat st {};
    if (::lstat(resolved.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    if (links == kMaxLinks) return ELOOP;
    if (!trustedLink(st)) return EACCES;
    std::error_code ec;
    const fs::path next = fs::read_symlink(resolved, ec);
    if (ec) return ec.value();
    resolved = next.is_absolute() ? next : resolved.parent_path() / next;
  }
  // A link ending in "/", "." or ".." names a directory, never a file.
  const fs::path name = resolved.filename();
  if (name.empty() || name == "." || name == "..") return EISDIR;
  return 0;
}

// Looks at the file about to be replaced: its permission bits are kept, and
// a file the user may not write is refused as writing it in place would be.
// A file without any write bit is read-only even to root, as a read-only
// file was on DOS. Only a regular file is ever replaced. Returns 0 or the
// errno of the refusal.
int inspectTarget(const fs::path& target, bool& exists, mode_t& mode) {
  exists = false;
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return EINVAL;
  if (::access(target.c_str(), W_OK) != 0) return errno;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
  exists = true;
  mode = st.st_mode & 07777;
  return 0;
}

// Cuts a regular file to nothing where it stands. The file is opened without
// following a link and without waiting on anything that is not a file.
bool emptyInPlace(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool emptied =
      ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) == 0 && ::fsync(fd) == 0;
  ::close(fd);
  return emptied;
}

bool syncDirectory(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

AtomicFile::~AtomicFile() { abandon(); }

bool AtomicFile::create(const fs::path& target, unsigned newFileMode) {
  abandon();
  err_ = 0;
  if (const int err = resolveTarget(target, target_)) return fail(err, IoDirection::Write);
  mode_t mode = static_cast<mode_t>(newFileMode & 07777);
  bool replacing = false;
  if (const int err = inspectTarget(target_, replacing, mode)) return fail(err, IoDirection::Write);
  const std::string prefix = tempPrefix(target_);
  const fs::path dir = directoryOf(target_);
  removeStaleTemps(dir, prefix);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    fs::path candidate = dir / (prefix + randomSuffix());
    fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd_ >= 0) {
      temp_ = std::move(candidate);
      // The umask applies to a new file; a replaced one keeps its own bits.
      if (replacing && ::fchmod(fd_, mode) != 0) return fail(errno, IoDirection::Write);
      return true;
    }
    if (errno != EEXIST) return fail(errno, IoDirection::Write);
  }
  return fail(EEXIST, IoDirection::Write);
}

int AtomicFile::refusal(const fs::path& target) {
  fs::path resolved;
  if (const int err = resolveTarget(target, resolved)) return err;
  bool exists = false;
  mode_t mode = kNewFileMode;
  if (const int err = inspectTarget(resolved, exists, mode)) return err;
  return ::access(directoryOf(resolved).c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

std::string AtomicFile::targetOfTemporary(std::string_view name) {
  if (name.size() < 1 + kTempMark.size() + kSuffixLength || name.front() != '.') return {};
  const std::string_view target = name.substr(1, name.size() - 1 - kTempMark.size() - kSuffixLength);
  if (target.empty() || !name.substr(1 + target.size()).starts_with(kTempMark)) return {};
  const std::string_view suffix = name.substr(name.size() - kSuffixLength);
  if (suffix.find_first_not_of(kSuffixChars) != std::string_view::npos) return {};
  return std::string(target);
}

bool AtomicFile::discard(const fs::path& target) {
  fs::path resolved;
  // A link loop or a link to a directory leads to no file contents at all;
  // a link someone else planted is not followed, so whatever it points at stays.
  if (const int err = resolveTarget(target, resolved)) return err != EACCES;
  struct stat st {};
  if (::lstat(resolved.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
  if (!S_ISREG(st.st_mode)) return true;
  if (::unlink(resolved.c_str()) == 0) {
    syncDirectory(directoryOf(resolved));
    return true;
  }
  return emptyInPlace(resolved);
}

bool AtomicFile::write(std::string_view bytes) {
  return write(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

bool AtomicFile::write(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0 || failed()) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno, IoDirection::Write);
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool AtomicFile::commit() {
  if (fd_ < 0 || failed()) {
    abandon();
    return false;
  }
  if (::fsync(fd_) != 0) return fail(errno, IoDirection::Write);
  const int fd = fd_;
  fd_ = -1;
  // A network file system may report a lost write only at close.
  if (::close(fd) != 0 && errno != EINTR) return fail(errno, IoDirection::Write);
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return fail(errno, IoDirection::Write);
  temp_.clear();
  // The new file is in place; a directory that cannot be synced (some file
  // systems refuse it) does not undo that.
  syncDirectory(directoryOf(target_));
  return true;
}

void AtomicFile::abandon() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

bool AtomicFile::fail(int err, IoDirection direction) {
  if (err_ == 0) {
    err_ = err;
    if (errors_ != nullptr) errors_->recordErrno(err, direction);
  }
  abandon();
  return false;
}

}  // namespace zrk::platform
