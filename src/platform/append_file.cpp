/*
 * Opens an existing file, checks and trims it to the expected length, then writes and syncs the
 * new bytes; errno values travel back up as results.
 */
#include "platform/append_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <utility>

namespace zrk::platform {
namespace {

std::mutex gFaultMutex;
AppendFault gFault;

AppendFault takeFault() {
  std::lock_guard lock(gFaultMutex);
  // Taking the fault also resets it, so it hits one append.
  return std::exchange(gFault, AppendFault{});
}

// A write may take fewer bytes than asked: if 60 of 100 go out, the next round starts at byte 60
// with 40 left.
int writeAll(int fd, std::span<const std::uint8_t> bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int appendTo(int fd, std::uint64_t end, std::span<const std::uint8_t> bytes) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return errno;
  if (!S_ISREG(st.st_mode)) return EINVAL;
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (size < end) return EIO;  // the file lost bytes it had
  // O_APPEND writes at the file's real end, so with `end` 100 and a size of 130 the extra 30 bytes
  // must go first.
  if (size > end && ::ftruncate(fd, static_cast<off_t>(end)) != 0) return errno;
  const AppendFault fault = takeFault();
  if (fault.err != 0) {
    writeAll(fd, bytes.first(std::min(fault.afterBytes, bytes.size())));
    return fault.err;
  }
  if (const int err = writeAll(fd, bytes)) return err;
  return ::fdatasync(fd) == 0 ? 0 : errno;
}

}  // namespace

void injectAppendFault(const AppendFault& fault) {
  std::lock_guard lock(gFaultMutex);
  gFault = fault;
}

int AppendSynced(const std::filesystem::path& file, std::uint64_t end, std::span<const std::uint8_t> bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = appendTo(fd, end, bytes);
  // A close error counts only when no earlier step failed, so the first cause is the one returned.
  if (::close(fd) != 0 && err == 0 && errno != EINTR) err = errno;
  return err;
}

}  // namespace zrk::platform
