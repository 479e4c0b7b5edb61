// DOS paths and masks on arbitrary text, inside a temporary directory with a
// few names that differ only in case: mapping never fails in an unforeseen
// way and never touches the disk; mask matching agrees with a plain
// reference matcher.

#include <fuzzer/FuzzedDataProvider.h>

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/dir_search.h"
#include "platform/dos_path.h"
#include "platform/host_file_system.h"
#include "base/cp437.h"

namespace zrk::platform {
namespace {

HostFileSystem files;  // keeps no state

namespace fs = std::filesystem;
using fuzz::require;

constexpr std::size_t kLongestMaskInput = 64;

fs::path& playground() {
  static fs::path directory;
  return directory;
}

// Läufe/, LÄUFE/, DATEN/95LAUF.ZRK, daten/, Daten.txt and a dangling link.
void makePlayground() {
  char pattern[] = "/tmp/zrk-fuzz-path-XXXXXX";
  if (mkdtemp(pattern) == nullptr) std::abort();
  playground() = pattern;
  const fs::path& root = playground();
  fs::create_directories(root / "Läufe");
  fs::create_directories(root / "LÄUFE");
  fs::create_directories(root / "DATEN");
  fs::create_directories(root / "daten");
  std::FILE* f = std::fopen((root / "DATEN" / "95LAUF.ZRK").c_str(), "w");
  if (f != nullptr) std::fclose(f);
  f = std::fopen((root / "Daten.txt").c_str(), "w");
  if (f != nullptr) std::fclose(f);
  std::error_code ec;
  fs::create_symlink(root / "nirgends", root / "Verweis", ec);
  fs::current_path(root);
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(playground(), ignored);
  });
}

std::vector<std::string> listing() {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(playground()))
    names.push_back(entry.path().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

void checkMapping(std::string_view typed, const MappedPath& mapped, const fs::path& current) {
  const std::string_view text = typed.substr(0, typed.find('\0'));
  const bool hasDrive = text.size() >= 2 && text[1] == ':';
  if (hasDrive) {
    const char drive = text[0];
    const bool letter = (drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z');
    if (!letter) {
      require(!mapped.ok && mapped.criticalError == -1);
      return;
    }
    if (drive != 'C' && drive != 'c') {
      require(!mapped.ok && mapped.criticalError == 2);
      return;
    }
  }
  require(mapped.ok && mapped.criticalError == -1);
  const std::string host = mapped.host.string();
  require(host.find('\0') == std::string::npos);
  // "\" never reaches the host: it separates.
  require(host.find('\\') == std::string::npos);
  const bool fromRoot = hasDrive || (!text.empty() && isSeparator(text[0]));
  if (fromRoot)
    require(!host.empty() && host.front() == '/');
  else
    require(host.compare(0, current.string().size(), current.string()) == 0);
}

bool sameNoCase(char a, char b) {
  return cp437::upper(static_cast<std::uint8_t>(a)) == cp437::upper(static_cast<std::uint8_t>(b));
}

// "*" any run, "?" exactly one character: the textbook table over prefixes.
bool referenceGlob(std::string_view name, std::string_view mask) {
  std::vector<std::vector<bool>> match(mask.size() + 1, std::vector<bool>(name.size() + 1, false));
  match[0][0] = true;
  for (std::size_t m = 1; m <= mask.size(); ++m) {
    const char c = mask[m - 1];
    for (std::size_t n = 0; n <= name.size(); ++n) {
      if (c == '*')
        match[m][n] = match[m - 1][n] || (n > 0 && match[m][n - 1]);
      else if (n > 0)
        match[m][n] = match[m - 1][n - 1] && (c == '?' || sameNoCase(c, name[n - 1]));
    }
  }
  return match[mask.size()][name.size()];
}

bool referenceMatch(std::string_view name, std::string_view mask) {
  mask = mask.substr(0, mask.find('\0'));
  if (referenceGlob(name, mask)) return true;
  if (name.find('.') != std::string_view::npos) return false;
  if (mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*")
    return referenceGlob(name, mask.substr(0, mask.size() - 2));
  if (!mask.empty() && mask.back() == '.') return referenceGlob(name, mask.substr(0, mask.size() - 1));
  return false;
}

}  // namespace
}  // namespace zrk::platform

// The whole run works in the temporary directory, so the corpus and artifact
// paths given to the fuzzer must be absolute.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zrk::platform::makePlayground();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zrk::platform;
  FuzzedDataProvider input(data, size);
  const std::string name = input.ConsumeRandomLengthString(kLongestMaskInput);
  const std::string mask = input.ConsumeRandomLengthString(kLongestMaskInput);
  require(matchesMask(name, mask) == referenceMatch(name, mask));
  require(matchesMask(name, "*"));

  const std::string typed = input.ConsumeRemainingBytesAsString();
  static const std::vector<std::string> before = listing();
  const fs::path current = fs::current_path();
  checkMapping(typed, mapDosPath(files, typed), current);
  checkMapping(typed, mapDosPath(files, typed, playground() / "DATEN"), playground() / "DATEN");
  (void)separatorFor(typed);
  // Mapping only looks: nothing in the directory was made or changed.
  if (size % 64 == 0) require(listing() == before);
  return 0;
}
