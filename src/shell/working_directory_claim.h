#pragma once
// One program per working directory: the program files there (ZRK.INI,
// ZRK.LST, DRUCKER.INI, the event files) belong to the program that holds
// the lock on the directory itself. A second program started there is told
// so, with the first one's process, and ends before it touches a file.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/file_system.h"

namespace zrk {

struct DirectoryClaim {
  // Held for the whole run; null when the directory could not be locked at
  // all (the program then runs without the lock, as on a file system
  // without locks) or when it was refused.
  std::unique_ptr<platform::HeldLock> lock;
  // Not empty when another program holds the directory: the line to show
  // before ending (UTF-8).
  std::string refusal;
};

DirectoryClaim ClaimWorkingDirectory(platform::FileSystem& files, const std::filesystem::path& directory);

}  // namespace zrk
