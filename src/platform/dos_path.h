#pragma once
// DOS-style paths as the user types them ("C:\RENNEN\95LAUF.ZRK", "DATEN\",
// "A:\") mapped to host paths. "\" and "/" both separate; "C:" stands for the
// host root; any other drive letter is a drive that is not ready (critical
// error 2); a relative path starts in the current directory. Each existing
// component is looked up without regard to case, an exact match first; a
// component that does not exist yet is used as written.

#include <filesystem>
#include <string>
#include <string_view>

namespace zrk::platform {

struct MappedPath {
  bool ok = false;
  int criticalError = -1;  // 2 for a drive that is not ready, else -1
  std::filesystem::path host;
};

MappedPath mapDosPath(std::string_view dosPath);
MappedPath mapDosPath(std::string_view dosPath, const std::filesystem::path& currentDirectory);

// The separator to append to a typed directory: "/" when it uses "/" and no
// "\", else "\".
char separatorFor(std::string_view typedPath);

}  // namespace zrk::platform
