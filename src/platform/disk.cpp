#include "platform/disk.h"

#include <sys/statvfs.h>

#include <cerrno>
#include <limits>

namespace zrk::platform {
namespace {

namespace fs = std::filesystem;

std::uint64_t saturatedProduct(std::uint64_t a, std::uint64_t b) {
  if (b != 0 && a > std::numeric_limits<std::uint64_t>::max() / b)
    return std::numeric_limits<std::uint64_t>::max();
  return a * b;
}

}  // namespace

std::uint32_t HostDisk::freeBytes(const fs::path& hostPath) const {
  // The file (or its directories) need not exist yet: walk up to the
  // nearest one that does, which is where the file will be created.
  fs::path probe = hostPath.empty() ? fs::path(".") : hostPath;
  struct statvfs vfs {};
  while (::statvfs(probe.c_str(), &vfs) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) return kUnknownFreeBytes;
    fs::path parent = probe.parent_path();
    if (parent.empty()) parent = ".";
    if (parent == probe) return 0;
    probe = std::move(parent);
  }
  const std::uint64_t blockSize = vfs.f_frsize != 0 ? vfs.f_frsize : vfs.f_bsize;
  return saturate32(saturatedProduct(vfs.f_bavail, blockSize));
}

}  // namespace zrk::platform
