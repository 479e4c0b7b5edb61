#include "platform/dir_search.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/device_errors.h"
#include "platform/dos_path.h"
#include "platform/host_name.h"
#include "base/cp437.h"

namespace zrk::platform {
namespace {

namespace fs = std::filesystem;

bool sameCharNoCase(char a, char b) {
  return cp437::upper(static_cast<std::uint8_t>(a)) == cp437::upper(static_cast<std::uint8_t>(b));
}

// "*" any run (dots included), "?" exactly one character. Backtracks only to
// the last "*", so a hostile mask costs at most name x mask steps.
bool globMatches(std::string_view name, std::string_view mask) {
  std::size_t n = 0, m = 0;
  std::size_t starMask = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (m < mask.size() && (mask[m] == '?' || sameCharNoCase(mask[m], name[n]))) {
      ++n;
      ++m;
    } else if (starMask != std::string_view::npos) {
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

void report(int* criticalError, int code) {
  if (criticalError != nullptr) *criticalError = code;
}

// Host files that a DOS search for normal and read-only files finds: regular
// files (through symbolic links too), not hidden ones, and only names that
// code page 437 can show.
std::optional<std::string> listedName(const fs::directory_entry& entry) {
  const std::string hostName = entry.path().filename().string();
  if (hostName.empty() || hostName.front() == '.') return std::nullopt;
  std::error_code ec;
  if (!entry.is_regular_file(ec)) return std::nullopt;
  return dosNameFromHost(hostName);
}

}  // namespace

bool matchesMask(std::string_view name, std::string_view mask) {
  mask = mask.substr(0, mask.find('\0'));
  if (globMatches(name, mask)) return true;
  // As on DOS, "NAME.*" also takes a name without an extension, and a mask
  // ending in "." takes only names without one.
  const bool hasDot = name.find('.') != std::string_view::npos;
  if (hasDot) return false;
  if (endsWith(mask, ".*")) return globMatches(name, mask.substr(0, mask.size() - 2));
  if (endsWith(mask, ".")) return globMatches(name, mask.substr(0, mask.size() - 1));
  return false;
}

std::vector<std::string> findFiles(std::string_view dosDirectory, std::string_view mask, std::size_t limit,
                                   int* criticalError) {
  report(criticalError, -1);
  std::vector<std::string> names;
  const MappedPath directory = mapDosPath(dosDirectory);
  if (!directory.ok) {
    report(criticalError, directory.criticalError);
    return names;
  }
  std::error_code ec;
  fs::directory_iterator it(directory.host, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const auto name = listedName(*it);
    if (name && matchesMask(*name, mask)) names.push_back(*name);
  }
  if (ec) report(criticalError, criticalCodeFor(ec.value(), IoDirection::Read));
  // Directory order is the host's; sorting first makes the cut at `limit`
  // the same on every run.
  std::sort(names.begin(), names.end());
  if (names.size() > limit) names.resize(limit);
  return names;
}

bool fileExists(std::string_view dosPath) {
  const MappedPath mapped = mapDosPath(dosPath);
  if (!mapped.ok) return false;
  struct stat st {};
  return ::stat(mapped.host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace zrk::platform
