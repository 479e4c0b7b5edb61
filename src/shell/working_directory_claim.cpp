/*
 * Tries to lock the directory and turns the result into a held lock, a refusal text or neither.
 */
#include "shell/working_directory_claim.h"

#include <cerrno>

namespace zrk {

DirectoryClaim ClaimWorkingDirectory(platform::FileSystem& files, const std::filesystem::path& directory) {
  platform::LockResult result = files.lockDirectory(directory);
  DirectoryClaim claim;
  // Only EWOULDBLOCK without a lock means refusal; another error leaves both members empty and the
  // program carries on.
  if (result.lock || result.error != EWOULDBLOCK) {
    claim.lock = std::move(result.lock);
    return claim;
  }
  const std::string process =
      result.holder > 0 ? "Prozess " + std::to_string(result.holder) : std::string("Prozess unbekannt");
  claim.refusal = "Im Verzeichnis " + directory.string() + " arbeitet schon ein anderes ZRK (" + process +
                  "). Dort darf nur eines arbeiten.";
  return claim;
}

}  // namespace zrk
