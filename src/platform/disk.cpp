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

int queryStatvfs(const char* path, FilesystemSpace& out) {
  struct statvfs vfs {};
  if (::statvfs(path, &vfs) != 0) return errno;
  out.availableBlocks = vfs.f_bavail;
  out.blockSize = vfs.f_frsize != 0 ? vfs.f_frsize : vfs.f_bsize;
  return 0;
}

std::uint32_t HostDisk::freeBytes(const fs::path& hostPath) const {
  // The file (or its directories) need not exist yet: walk up to the
  // nearest one that does, which is where the file will be created.
  fs::path probe = hostPath.empty() ? fs::path(".") : hostPath;
  FilesystemSpace space;
  while (const int err = query_(probe.c_str(), space)) {
    if (err != ENOENT && err != ENOTDIR) return kUnknownFreeBytes;
    fs::path parent = probe.parent_path();
    if (parent.empty()) parent = ".";
    if (parent == probe) return 0;
    probe = std::move(parent);
  }
  return saturate32(saturatedProduct(space.availableBlocks, space.blockSize));
}

}  // namespace zrk::platform
