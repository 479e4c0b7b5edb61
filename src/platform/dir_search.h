#pragma once
// Directory search with DOS masks ("*.ZRK", "95????.*"): matched without
// regard to case, listing regular files by their host names.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zrk::platform {

// DOS mask matching: "*" any run, "?" one character; a mask without "." also
// matches names with an extension only through "*". Case-insensitive.
bool matchesMask(std::string_view name, std::string_view mask);

// The names of regular files in the DOS directory `dosDirectory` (empty = the
// current directory) that match `mask`, in the order found, at most `limit`.
// Sets `criticalError` to 2 for a drive that is not ready.
std::vector<std::string> findFiles(std::string_view dosDirectory, std::string_view mask,
                                   std::size_t limit, int* criticalError = nullptr);

// True when the DOS path names an existing regular file.
bool fileExists(std::string_view dosPath);

}  // namespace zrk::platform
