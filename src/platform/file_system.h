#pragma once
// The program's files, behind one interface: reading a whole file, the
// atomic write, appending to a journal, rename, remove, making directories,
// locks and directory listings. The program reaches it through
// platform::Host; HostFileSystem is the real one, MemoryFileSystem an
// in-memory one for tests, and FaultyFileSystem puts a test's faults in
// front of either. Every implementation may be used from several threads at
// once (the recovery copy is written by a thread of its own); one FileWrite
// or FileAppend belongs to one thread at a time.
//
// Paths are host paths (DOS paths are mapped before). Errors are errno
// values; a FileWrite or FileAppend handed DeviceErrors records its first
// device failure there, as the atomic writer does.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device_errors.h"

namespace zrk::platform {

enum class ReadStatus { Ok, CannotOpen, ReadError };

// What reading a file gave. Only a regular file is read: a directory under
// the name gives CannotOpen with EISDIR, a named pipe, device or socket
// CannotOpen with EINVAL (without blocking on the pipe).
struct FileContents {
  ReadStatus status = ReadStatus::CannotOpen;
  std::vector<std::uint8_t> bytes;  // the first bytes of the file, at most the limit asked for
  std::uint64_t length = 0;         // the file's length on disk
  int error = 0;                    // errno of CannotOpen or ReadError (ENOENT: no such file)
};

enum class EntryKind { Missing, Regular, Directory, Link, Other };

struct FileInfo {
  EntryKind kind = EntryKind::Missing;  // Link only when links are not followed
  std::uint64_t length = 0;
  unsigned mode = 0;                    // permission bits
  std::uint32_t owner = 0;              // user id
  std::int64_t modified = 0;            // nanoseconds since the epoch
  std::int64_t changed = 0;             // of the entry itself (a replace changes it), nanoseconds
  std::uint64_t device = 0, inode = 0;  // which file it is: a replaced file is another one
  int error = 0;                        // errno when it could not be looked at (ENOENT: Missing)
};

struct DirectoryEntry {
  std::string name;                     // the host name (UTF-8), never "." or ".."
  EntryKind kind = EntryKind::Other;    // of what it names, links followed (Missing: a dangling link)
  bool link = false;                    // the entry itself is a symbolic link
  std::int64_t modified = 0;            // nanoseconds since the epoch, links followed
};

struct DirectoryListing {
  std::vector<DirectoryEntry> entries;  // in no particular order
  int error = 0;                        // errno when the directory could not be read
};

// How a new file is made. A replaced file keeps its own permission bits.
struct WriteOptions {
  unsigned newFileMode = 0644;  // less the umask
};

// One atomic write in progress: the bytes go to a temporary file, which
// replaces the target only at commit() (flush, sync, close, rename). A
// failed or abandoned write leaves the previous file as it was and no
// temporary file behind; after the first failure every call fails.
class FileWrite {
 public:
  virtual ~FileWrite() = default;  // abandons an uncommitted write
  virtual bool write(std::span<const std::uint8_t> bytes) = 0;
  bool write(std::string_view bytes) {
    return write(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  }
  virtual bool commit() = 0;
  virtual void abandon() = 0;
  virtual int error() const = 0;  // errno of the first failure, 0 if none
  bool failed() const { return error() != 0; }
};

// A file written at its end, each write synced before it returns: a journal.
class FileAppend {
 public:
  virtual ~FileAppend() = default;
  // Writes all the bytes at the end of the file and syncs them; false (and
  // error() set) when either failed. Unlike a FileWrite, a later call tries
  // again. What a failed call wrote may be on disk in part.
  virtual bool append(std::span<const std::uint8_t> bytes) = 0;
  virtual int error() const = 0;  // errno of the latest failure, 0 after a success
};

// A lock held for as long as the object lives.
class HeldLock {
 public:
  virtual ~HeldLock() = default;
};

struct LockResult {
  std::unique_ptr<HeldLock> lock;  // null when it is not taken
  int error = 0;                   // EWOULDBLOCK: another process holds it
  long holder = 0;                 // that process's id, where it can be found out (else 0)
};

enum class Replace { Allowed, Refused };

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // At most `limit` bytes from the start of a regular file. On ReadError,
  // `bytes` holds what was read before the failure.
  virtual FileContents read(const std::filesystem::path& file, std::size_t limit) = 0;
  virtual FileInfo inspect(const std::filesystem::path& path, bool followLinks = true) = 0;
  virtual DirectoryListing list(const std::filesystem::path& directory) = 0;

  // Starts an atomic write of `target`; never null: a write that cannot be
  // started comes back failed. The rules of the real one are those of the
  // atomic writer (platform/atomic_file.h).
  virtual std::unique_ptr<FileWrite> create(const std::filesystem::path& target, DeviceErrors* errors,
                                            const WriteOptions& options = {}) = 0;
  // 0 when create() would go ahead with this target, else its errno.
  virtual int refusal(const std::filesystem::path& target) = 0;
  // After a failed save: the target no longer holds contents older than the
  // save (see AtomicFile::discard). True when none are left.
  virtual bool discard(const std::filesystem::path& target) = 0;
  // Opens (creating it when missing) a regular file for appending; never null.
  virtual std::unique_ptr<FileAppend> openAppend(const std::filesystem::path& file, DeviceErrors* errors,
                                                 const WriteOptions& options = {}) = 0;

  // 0 or the errno. With Replace::Refused an existing `to` gives EEXIST.
  virtual int rename(const std::filesystem::path& from, const std::filesystem::path& to,
                     Replace replace = Replace::Allowed) = 0;
  // Removes a file or an empty directory; 0 or the errno (ENOENT when it was not there).
  virtual int remove(const std::filesystem::path& path) = 0;
  // Makes the directory and each missing one above it with `mode` (less the
  // umask); 0 when it exists as a directory afterwards, else the errno.
  virtual int makeDirectories(const std::filesystem::path& directory, unsigned mode) = 0;

  // An exclusive lock on a lock file (made 0600 when missing; one that cannot
  // be opened for writing, on a read-only file system, is locked as it is),
  // taken without waiting.
  virtual LockResult lockFile(const std::filesystem::path& file) = 0;
  // An exclusive lock on a directory itself: nothing in it is made or changed.
  virtual LockResult lockDirectory(const std::filesystem::path& directory) = 0;
};

}  // namespace zrk::platform
