/*
 * Makes a directory and its missing parents, readable by their owner alone. It first climbs to the
 * nearest existing directory, then creates downwards, and finally looks at the path again.
 */
#include "platform/private_directory.h"

#include <sys/stat.h>

#include <cerrno>
#include <vector>

namespace zrk::platform {

namespace fs = std::filesystem;

int MakePrivateDirectories(const fs::path& dir) {
  if (dir.empty()) return ENOENT;
  std::vector<fs::path> missing;
  fs::path at = dir.lexically_normal();
  if (!at.has_filename() && at.has_parent_path()) at = at.parent_path();  // "a/b/" names "a/b"
  for (;;) {
    struct stat st {};
    if (::stat(at.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return ENOTDIR;
      break;
    }
    if (errno != ENOENT) return errno;
    missing.push_back(at);
    // Ends the climb at the first part of a relative path, or at the root, which is its own
    // parent.
    if (!at.has_parent_path() || at.parent_path() == at) break;
    at = at.parent_path();
  }
  // The list was filled from the deepest directory upwards; walking it backwards makes each parent
  // before its child.
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) return errno;
    // The umask may have taken the owner's own bits away.
    if (::chmod(it->c_str(), 0700) != 0) return errno;
  }
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return errno;
  return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

}  // namespace zrk::platform
