#pragma once
// Directories that hold what only their user may read (the state
// directories): every one of them that is missing is made with mode 0700,
// whatever the umask.

#include <filesystem>

namespace zrk::platform {

// Makes `dir` and each missing directory above it. 0 when `dir` is a
// directory afterwards, else the errno of the step that failed (ENOTDIR
// when a file stands where a directory should be).
int MakePrivateDirectories(const std::filesystem::path& dir);

}  // namespace zrk::platform
