/*
 * Implements the file system interface with POSIX and Linux calls, turning each failure into an
 * errno value in the result instead of an exception. Descriptor owns the open files, so early
 * returns close them, and it is moved into HostAppend or HostLock when a file has to stay open
 * after the call. Reads, appends and lock files check the type on the opened descriptor rather
 * than on the path, so the file checked is the file used. Atomic writes, refusals and discards are
 * left to AtomicFile. HostFileSystem keeps no state of its own between calls in the code here.
 */
#include "platform/host_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "platform/atomic_file.h"

namespace zrk::platform {
namespace {

namespace fs = std::filesystem;

// An open file descriptor, closed when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { reset(); }
  // The source is left at -1, so that one object alone closes the descriptor.
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  // With two owners the number would be closed twice, and the second close could hit another file
  // that was given the same number in between.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  bool open() const { return fd_ >= 0; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// The cast comes before the multiplication so that it is done in 64 bits: 2 s and 5 ns give
// 2,000,000,005.
std::int64_t nanoseconds(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Link can come out only for a mode read without following links. Pipes, sockets and devices are
// Other.
EntryKind kindOf(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::Regular;
  if (S_ISDIR(mode)) return EntryKind::Directory;
  if (S_ISLNK(mode)) return EntryKind::Link;
  return EntryKind::Other;
}

// The errno that reading or appending to something that is not a regular file gives.
int notRegularError(mode_t mode) { return S_ISDIR(mode) ? EISDIR : EINVAL; }

class HostWrite : public FileWrite {
 public:
  // The constructor cannot return a failure, so one from create() has to be read from error()
  // afterwards.
  HostWrite(const fs::path& target, DeviceErrors* errors, unsigned mode) : file_(errors) {
    file_.create(target, mode);
  }
  bool write(std::span<const std::uint8_t> bytes) override { return file_.write(bytes); }
  bool commit() override { return file_.commit(); }
  void abandon() override { file_.abandon(); }
  int error() const override { return file_.error(); }

 private:
  AtomicFile file_;
};

class HostAppend : public FileAppend {
 public:
  // Takes over the descriptor, or the errno that explains why there is none. An open failure is
  // recorded here, before the first append.
  HostAppend(Descriptor fd, int openError, DeviceErrors* errors)
      : fd_(std::move(fd)), error_(openError), errors_(errors) {
    if (error_ != 0 && errors_ != nullptr) errors_->recordErrno(error_, IoDirection::Write);
  }

  bool append(std::span<const std::uint8_t> bytes) override {
    // Without a descriptor each later call fails again with the errno of the open; EBADF only
    // covers an object made with neither.
    if (!fd_.open()) return fail(error_ != 0 ? error_ : EBADF);
    std::size_t done = 0;
    // write() may accept fewer bytes than asked: if 1000 of 4096 go out, the next round sends the
    // other 3096 from offset 1000. An interrupted call is repeated and moves nothing forward.
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_.get(), bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return fail(errno);
      done += static_cast<std::size_t>(n);
    }
    // Success is reported only after the sync, since a journal entry must be on disk when append()
    // returns. If the sync fails, the bytes already written are not taken back.
    if (::fdatasync(fd_.get()) != 0) return fail(errno);
    error_ = 0;
    return true;
  }
  int error() const override { return error_; }

 private:
  bool fail(int err) {
    error_ = err;
    if (errors_ != nullptr) errors_->recordErrno(err, IoDirection::Write);
    return false;
  }

  Descriptor fd_;
  int error_;
  DeviceErrors* errors_;
};

class HostLock : public HeldLock {
 public:
  explicit HostLock(Descriptor fd) : fd_(std::move(fd)) {}
  // The unlock is explicit because a flock belongs to the open file, not to the descriptor number:
  // a copy inherited by a forked child would otherwise keep the lock alive after the close. The
  // member closes the descriptor afterwards.
  ~HostLock() override {
    if (fd_.open()) ::flock(fd_.get(), LOCK_UN);
  }

 private:
  Descriptor fd_;
};

// The process holding a flock on the file behind `fd`, as /proc/locks lists
// it ("1: FLOCK  ADVISORY  WRITE 4321 08:01:1234567 0 EOF"); 0 when none is
// listed or the list cannot be read.
long flockHolder(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return 0;
  char wanted[64];
  // Builds the key in the list's own notation, with the device numbers in hex and the inode in
  // decimal: major 8, minor 17, inode 42 gives "08:11:42".
  std::snprintf(wanted, sizeof wanted, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream fields(line);
    std::string number, type, advisory, access, device;
    long pid = 0;
    fields >> number >> type;
    if (type == "->") continue;  // a process waiting for the lock, not holding it
    fields >> advisory >> access >> pid >> device;
    // Other lock types on the same file do not conflict with a flock and are passed over, as is an
    // entry without a usable process id.
    if (type == "FLOCK" && device == wanted && pid > 0) return pid;
  }
  return 0;
}

// Takes the lock on an open descriptor without waiting.
LockResult lockDescriptor(Descriptor fd) {
  LockResult result;
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    // errno is saved at once, because flockHolder() makes calls that can change it. The holder may
    // let go before the list is read, so 0 is possible even with EWOULDBLOCK.
    result.error = errno;
    if (result.error == EWOULDBLOCK) result.holder = flockHolder(fd.get());
    return result;
  }
  result.lock = std::make_unique<HostLock>(std::move(fd));
  return result;
}

}  // namespace

FileContents HostFileSystem::read(const fs::path& file, std::size_t limit) {
  // The status starts as CannotOpen, so the early returns below need to set only the error.
  FileContents result;
  // O_NONBLOCK keeps a named pipe under the file's name from blocking the
  // open; regular files ignore it.
  const Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.open()) {
    result.error = errno;
    return result;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    result.error = errno;
    return result;
  }
  if (!S_ISREG(st.st_mode)) {
    result.error = notRegularError(st.st_mode);
    return result;
  }
  result.length = static_cast<std::uint64_t>(st.st_size);
  // The minimum is taken in 64 bits before the cast. For a file of 250 bytes and a limit of 100,
  // `bytes` gets 100 and `length` stays 250, which shows the caller that there is more.
  const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(result.length, limit));
  result.bytes.resize(wanted);
  std::size_t got = 0;
  while (got < wanted) {
    const ssize_t n = ::read(fd.get(), result.bytes.data() + got, wanted - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.error = errno;
      result.bytes.resize(got);
      result.status = ReadStatus::ReadError;
      return result;
    }
    if (n == 0) break;  // the file shrank meanwhile: keep what is there
    got += static_cast<std::size_t>(n);
  }
  // Cuts off the zero bytes that resize() put there for data that never came.
  result.bytes.resize(got);
  result.status = ReadStatus::Ok;
  return result;
}

FileInfo HostFileSystem::inspect(const fs::path& path, bool followLinks) {
  FileInfo info;
  struct stat st {};
  // On failure the kind stays Missing whatever the errno, so a caller must look at `error` to tell
  // an absent file (ENOENT) from one it may not reach.
  if ((followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) {
    info.error = errno;
    return info;
  }
  info.kind = kindOf(st.st_mode);
  info.length = static_cast<std::uint64_t>(st.st_size);
  info.mode = st.st_mode & 07777;
  info.owner = st.st_uid;
  info.modified = nanoseconds(st.st_mtim);
  info.changed = nanoseconds(st.st_ctim);
  info.device = st.st_dev;
  info.inode = st.st_ino;
  return info;
}

DirectoryListing HostFileSystem::list(const fs::path& directory) {
  DirectoryListing listing;
  DIR* stream = ::opendir(directory.empty() ? "." : directory.c_str());
  if (stream == nullptr) {
    listing.error = errno;
    return listing;
  }
  const int dirFd = ::dirfd(stream);
  for (;;) {
    // readdir() returns null both at the end and on failure, and only errno tells them apart, so
    // it has to be cleared before each call.
    errno = 0;
    const dirent* entry = ::readdir(stream);
    if (entry == nullptr) {
      // Taken before closedir(), which may change errno. Entries read before a failure stay in the
      // listing.
      listing.error = errno;
      break;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    DirectoryEntry listed{std::string(name)};
    struct stat st {};
    // Looks at the entry itself first, to learn whether it is a link. An entry that vanished since
    // readdir() is still listed, with kind Other and time 0.
    if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
      listed.link = S_ISLNK(st.st_mode);
      // The second call overwrites `st` with what the link points to, so kind and time below
      // describe the target.
      if (listed.link && ::fstatat(dirFd, entry->d_name, &st, 0) != 0) {
        listed.kind = EntryKind::Missing;
      } else {
        listed.kind = kindOf(st.st_mode);
        listed.modified = nanoseconds(st.st_mtim);
      }
    }
    listing.entries.push_back(std::move(listed));
  }
  ::closedir(stream);
  return listing;
}

std::unique_ptr<FileWrite> HostFileSystem::create(const fs::path& target, DeviceErrors* errors,
                                                  const WriteOptions& options) {
  return std::make_unique<HostWrite>(target, errors, options.newFileMode);
}

int HostFileSystem::refusal(const fs::path& target) { return AtomicFile::refusal(target); }

bool HostFileSystem::discard(const fs::path& target) { return AtomicFile::discard(target); }

std::unique_ptr<FileAppend> HostFileSystem::openAppend(const fs::path& file, DeviceErrors* errors,
                                                       const WriteOptions& options) {
  // A journal is never written through a link, nor into anything but a regular file.
  Descriptor fd(::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC,
                       static_cast<mode_t>(options.newFileMode & 07777)));
  // The first failure is kept in `err`, and each later check runs only while it is 0. A link under
  // the name already fails in the open, because of O_NOFOLLOW.
  int err = fd.open() ? 0 : errno;
  struct stat st {};
  if (err == 0 && ::fstat(fd.get(), &st) != 0) err = errno;
  if (err == 0 && !S_ISREG(st.st_mode)) err = notRegularError(st.st_mode);
  // Closing it here makes sure that append() finds no descriptor and cannot write into something
  // that is not a regular file.
  if (err != 0) fd.reset();
  return std::make_unique<HostAppend>(std::move(fd), err, errors);
}

int HostFileSystem::rename(const fs::path& from, const fs::path& to, Replace replace) {
  if (replace == Replace::Allowed) return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  // The kernel checks for an existing target and renames in one step, so no other process can slip
  // a file in between.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without RENAME_NOREPLACE: look first (racy, but only there).
  struct stat st {};
  // lstat() does not follow links, so a dangling link under the new name counts as existing too.
  if (::lstat(to.c_str(), &st) == 0) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int HostFileSystem::remove(const fs::path& path) { return ::remove(path.c_str()) == 0 ? 0 : errno; }

// Walks down from the top: "/a/b" tries "/", "/a" and "/a/b" in turn. EEXIST is no failure, as the
// upper directories are normally there.
int HostFileSystem::makeDirectories(const fs::path& directory, unsigned mode) {
  fs::path made;
  for (const fs::path& part : directory) {
    made /= part;
    if (::mkdir(made.c_str(), static_cast<mode_t>(mode & 07777)) == 0 || errno == EEXIST) continue;
    return errno;
  }
  // EEXIST also comes up for a plain file, so the end result is checked. stat() follows links, so
  // a link to a directory is accepted; an empty path skips the loop and gives ENOENT here.
  struct stat st {};
  if (::stat(directory.c_str(), &st) != 0) return errno;
  return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

LockResult HostFileSystem::lockFile(const fs::path& file) {
  // O_NONBLOCK: a named pipe under the name must not block the open. A lock
  // file that cannot be opened for writing (a read-only file system) still
  // takes the lock when it is there.
  Descriptor fd(::open(file.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd.open() && (errno == EROFS || errno == EACCES))
    fd = Descriptor(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
  // The failed opens left -1 in `fd`, so nothing was closed meanwhile and errno is still that of
  // the last open.
  if (!fd.open()) return {nullptr, errno, 0};
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return {nullptr, errno, 0};
  if (!S_ISREG(st.st_mode)) return {nullptr, notRegularError(st.st_mode), 0};
  // Two separate opens conflict even within one process, so a second lockFile() on a file this
  // program holds gives EWOULDBLOCK.
  return lockDescriptor(std::move(fd));
}

LockResult HostFileSystem::lockDirectory(const fs::path& directory) {
  // flock() needs no write access, so a read-only descriptor is enough. O_DIRECTORY makes the open
  // fail for anything but a directory, and an empty path means the current one.
  Descriptor fd(::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.open()) return {nullptr, errno, 0};
  return lockDescriptor(std::move(fd));
}

}  // namespace zrk::platform
