#include "core/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zrk {
namespace {

// An open regular file, closed when it goes out of scope.
class ReadHandle {
 public:
  ReadHandle(const std::filesystem::path& hostPath, platform::DeviceErrors& errors) {
    // O_NONBLOCK keeps a named pipe under the file's name from blocking the
    // open; regular files ignore it.
    fd_ = ::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
      errors.recordErrno(errno, platform::IoDirection::Read);
      return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
      close();
      return;
    }
    length_ = static_cast<std::uint64_t>(st.st_size);
  }
  ~ReadHandle() { close(); }
  ReadHandle(const ReadHandle&) = delete;
  ReadHandle& operator=(const ReadHandle&) = delete;

  bool open() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  std::uint64_t length() const { return length_; }

 private:
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  int fd_ = -1;
  std::uint64_t length_ = 0;
};

ReadFault gReadFault;

// The bytes that may still be read before the injected fault fires.
std::size_t allowedBeforeFault(std::size_t got, std::size_t wanted) {
  if (gReadFault.err == 0) return wanted - got;
  return gReadFault.afterBytes > got ? std::min(wanted, gReadFault.afterBytes) - got : 0;
}

// The errno of the injected fault once `got` bytes were read; it fires once.
int takeReadFault(std::size_t got) {
  if (gReadFault.err == 0 || got < gReadFault.afterBytes) return 0;
  const int err = gReadFault.err;
  gReadFault = ReadFault{};
  return err;
}

}  // namespace

void injectReadFault(const ReadFault& fault) { gReadFault = fault; }
void clearReadFault() { gReadFault = ReadFault{}; }

FileBytes readFileBytes(const std::filesystem::path& hostPath, std::size_t limit,
                        platform::DeviceErrors& errors) {
  FileBytes result;
  ReadHandle file(hostPath, errors);
  if (!file.open()) return result;
  result.length = file.length();
  const std::size_t wanted =
      static_cast<std::size_t>(std::min<std::uint64_t>(file.length(), limit));
  result.bytes.resize(wanted);
  std::size_t got = 0;
  while (got < wanted) {
    const int injected = takeReadFault(got);
    const ssize_t n = injected ? -1 : ::read(file.fd(), result.bytes.data() + got, allowedBeforeFault(got, wanted));
    if (n < 0 && !injected && errno == EINTR) continue;
    if (n < 0) {
      errors.recordErrno(injected ? injected : errno, platform::IoDirection::Read);
      result.bytes.resize(got);
      result.status = FileRead::ReadError;
      return result;
    }
    if (n == 0) break;  // the file shrank meanwhile: keep what is there
    got += static_cast<std::size_t>(n);
  }
  result.bytes.resize(got);
  result.status = FileRead::Ok;
  return result;
}

std::uint64_t existingFileLength(const std::filesystem::path& hostPath, platform::DeviceErrors& errors) {
  const ReadHandle file(hostPath, errors);
  return file.open() ? file.length() : 0;
}

}  // namespace zrk
