#pragma once
// Reading the program's own files as raw bytes, bounded, through the host's
// file system. Only regular files are read (a directory or a device under the
// expected name cannot be opened, and a named pipe never blocks the program).
// Device-level failures are recorded for TakeCriticalError; a missing file
// records nothing.

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "platform/device_errors.h"
#include "platform/file_system.h"

namespace zrk {

using FileRead = platform::ReadStatus;
using FileBytes = platform::FileContents;

// Reads at most `limit` bytes from the start of the file. On ReadError,
// `bytes` holds what was read before the failure.
FileBytes readFileBytes(platform::FileSystem& files, const std::filesystem::path& hostPath, std::size_t limit,
                        platform::DeviceErrors& errors);

// A file that is there under the name but cannot be read: no permission, a
// directory, a named pipe or device, a read that failed. A missing one is not.
bool unreadable(const FileBytes& file);

// The length of an existing regular file; 0 when there is none or it cannot
// be opened for reading.
std::uint64_t existingFileLength(platform::FileSystem& files, const std::filesystem::path& hostPath,
                                 platform::DeviceErrors& errors);

}  // namespace zrk
