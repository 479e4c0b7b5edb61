#pragma once
// Reading the program's own files as raw bytes, bounded. Only regular files
// are read (a directory or a device under the expected name counts as
// absent, and a named pipe never blocks the program). Device-level failures
// are recorded for TakeCriticalError; a missing file records nothing.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/device_errors.h"

namespace zrk {

enum class FileRead { Ok, CannotOpen, ReadError };

struct FileBytes {
  FileRead status = FileRead::CannotOpen;
  std::vector<std::uint8_t> bytes;  // the first bytes of the file, at most the limit asked for
  std::uint64_t length = 0;         // the file's length on disk
};

// Test hook: the next read of a file fails as the host would (errno `err`)
// once `afterBytes` bytes of it were read; it fires once, then clears itself.
struct ReadFault {
  int err = 0;
  std::size_t afterBytes = 0;
};
void injectReadFault(const ReadFault& fault);  // tests only
void clearReadFault();

// Reads at most `limit` bytes from the start of the file. On ReadError,
// `bytes` holds what was read before the failure.
FileBytes readFileBytes(const std::filesystem::path& hostPath, std::size_t limit,
                        platform::DeviceErrors& errors);

// The length of an existing regular file; 0 when there is none or it cannot
// be opened for reading.
std::uint64_t existingFileLength(const std::filesystem::path& hostPath, platform::DeviceErrors& errors);

}  // namespace zrk
