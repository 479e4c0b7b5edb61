#pragma once
// Directory search with DOS masks ("*.ZRK", "95????.*"): matched without
// regard to case, listing regular files by their host names.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace zrk::platform {

// DOS mask matching: "*" any run (dots included), "?" exactly one character
// (DOS also let a "?" match nothing at the end of the name or extension; not
// here). A mask ending in ".*" also takes names without a dot ("*.*" takes
// everything), one ending in "." only names without a dot; "*" takes every
// name. Without regard to case (the program's upper-casing, CP437).
bool matchesMask(std::string_view name, std::string_view mask);

// The names (CP437) of the regular files in the DOS directory `dosDirectory`
// (empty = the current directory) that match `mask`, sorted by byte value,
// at most `limit` (the first ones in that order, so the cut is the same on
// every run). Hidden host files (".name") and names that code page 437 cannot
// show are not listed; symbolic links to regular files are. `criticalError`
// is set to 2 for a drive that is not ready, to the DOS code of a device
// failure while reading the directory, else to -1.
std::vector<std::string> findFiles(FileSystem& files, std::string_view dosDirectory, std::string_view mask,
                                   std::size_t limit, int* criticalError = nullptr);

// True when the DOS path names an existing regular file.
bool fileExists(FileSystem& files, std::string_view dosPath);

}  // namespace zrk::platform
