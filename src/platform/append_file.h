#pragma once
// Appending to a file that exists: the bytes go behind its first `end`
// bytes and are synced to the disk before the call returns. Whatever stands
// behind `end` (part of an append that failed or was cut short) is cut off
// first, so an append can simply be tried again. The file is never created,
// and a symbolic link under its name is refused, as is anything that is not
// a regular file or is shorter than `end`.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace zrk::platform {

// 0, or the errno of the step that failed.
int AppendSynced(const std::filesystem::path& file, std::uint64_t end, std::span<const std::uint8_t> bytes);

// Test hook: the next append fails with `err` once `afterBytes` of its bytes
// were written (they stay behind the end, as a full disk leaves them).
struct AppendFault {
  int err = 0;
  std::size_t afterBytes = 0;
};
void injectAppendFault(const AppendFault& fault);  // tests only

}  // namespace zrk::platform
