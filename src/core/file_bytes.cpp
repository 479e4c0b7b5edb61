/*
 * Reads files through one bounded call that also reports device errors, and tells a missing file
 * from one that is there but fails.
 */
#include "core/file_bytes.h"

#include <cerrno>

namespace zrk {

FileBytes readFileBytes(platform::FileSystem& files, const std::filesystem::path& hostPath, std::size_t limit,
                        platform::DeviceErrors& errors) {
  FileBytes file = files.read(hostPath, limit);
  // Something under the name that is no regular file is not a device failure.
  const bool notAFile = file.error == EISDIR || file.error == EINVAL;
  if (file.status != FileRead::Ok && !notAFile) errors.recordErrno(file.error, platform::IoDirection::Read);
  return file;
}

bool unreadable(const FileBytes& file) {
  // ENOTDIR counts as missing too: a part of the path is no directory, so no file can be there.
  return file.status != FileRead::Ok && file.error != ENOENT && file.error != ENOTDIR;
}

std::uint64_t existingFileLength(platform::FileSystem& files, const std::filesystem::path& hostPath,
                                 platform::DeviceErrors& errors) {
  // A limit of 0 asks for no content, as only the length is wanted.
  const FileBytes file = readFileBytes(files, hostPath, 0, errors);
  return file.status == FileRead::Ok ? file.length : 0;
}

}  // namespace zrk
