#include "platform/dir_search.h"


#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>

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
std::optional<std::string> listedName(const DirectoryEntry& entry) {
  if (entry.name.empty() || entry.name.front() == '.') return std::nullopt;
  if (entry.kind != EntryKind::Regular) return std::nullopt;
  return dosNameFromHost(entry.name);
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

std::vector<std::string> findFiles(FileSystem& files, std::string_view dosDirectory, std::string_view mask,
                                   std::size_t limit, int* criticalError) {
  report(criticalError, -1);
  std::vector<std::string> names;
  const MappedPath directory = mapDosPath(files, dosDirectory);
  if (!directory.ok) {
    report(criticalError, directory.criticalError);
    return names;
  }
  const DirectoryListing listing = files.list(directory.host);
  for (const DirectoryEntry& entry : listing.entries) {
    const auto name = listedName(entry);
    if (name && matchesMask(*name, mask)) names.push_back(*name);
  }
  if (listing.error != 0) report(criticalError, criticalCodeFor(listing.error, IoDirection::Read));
  // Directory order is the host's; sorting first makes the cut at `limit`
  // the same on every run.
  std::sort(names.begin(), names.end());
  if (names.size() > limit) names.resize(limit);
  return names;
}

bool fileExists(FileSystem& files, std::string_view dosPath) {
  const MappedPath mapped = mapDosPath(files, dosPath);
  return mapped.ok && files.inspect(mapped.host).kind == EntryKind::Regular;
}

}  // namespace zrk::platform
