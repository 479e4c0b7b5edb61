#pragma once
// DOS-style paths as the user types them ("C:\RENNEN\95LAUF.ZRK", "DATEN\",
// "A:\") mapped to host paths. "\" and "/" both separate (repeated ones count
// once); "C:" stands for the host root, "C:NAME" too (the host has a single
// current directory); any other drive letter is a drive that is not ready
// (critical error 2), and "1:" no drive at all (ok false, no critical error).
// A leading separator starts at the root, anything else in the current
// directory; an empty path is the current directory. Each existing component
// is looked up without regard to case (the program's upper-casing), an exact
// match first, else the first match in byte order; a component that does not
// exist yet is used as written. "." and ".." are kept as they are.
//
// The DOS side is code page 437 and ends at its first NUL; host names are
// UTF-8, so "LÄUFE" finds "Läufe" and a new "NEUÄ" is created as UTF-8.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/device_errors.h"
#include "platform/file_system.h"

namespace zrk::platform {

struct MappedPath {
  bool ok = false;
  int criticalError = -1;  // 2 for a drive that is not ready, else -1
  std::filesystem::path host;
};

// Existing components are looked up through `files`.
MappedPath mapDosPath(FileSystem& files, std::string_view dosPath);
MappedPath mapDosPath(FileSystem& files, std::string_view dosPath, const std::filesystem::path& currentDirectory);
// mapDosPath, recording the critical error of a drive that is not ready.
MappedPath mapDosPathRecording(FileSystem& files, std::string_view dosPath, DeviceErrors& errors);

// The separator to append to a typed directory: "/" when it uses "/" and no
// "\", else "\".
char separatorFor(std::string_view typedPath);
// The directory text with a separator appended when it is not empty and
// does not end in one ("/" when it uses "/" and no "\").
std::string WithSeparator(std::string_view directory);

}  // namespace zrk::platform
