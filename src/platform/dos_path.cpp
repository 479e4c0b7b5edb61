#include "platform/dos_path.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/host_name.h"
#include "base/cp437.h"

namespace zrk::platform {
namespace {

namespace fs = std::filesystem;

constexpr int kDriveNotReady = 2;

constexpr bool isSeparator(char c) { return c == '\\' || c == '/'; }

constexpr bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool entryExists(FileSystem& files, const fs::path& p) { return files.inspect(p, false).error == 0; }

// The host names in `directory` equal to `dosName` without regard to case.
std::vector<std::string> caseInsensitiveMatches(FileSystem& files, const fs::path& directory,
                                                std::string_view dosName) {
  std::vector<std::string> matches;
  for (DirectoryEntry& entry : files.list(directory).entries) {
    const auto asDos = dosNameFromHost(entry.name);
    if (asDos && cp437::equalNoCase(*asDos, dosName)) matches.push_back(std::move(entry.name));
  }
  return matches;
}

// The host name that the DOS component stands for in `directory`: the name
// as written when it exists, else the first case-insensitive match in byte
// order (directory order differs between hosts), else the name as written.
// `exists` tells whether an entry was found.
std::string resolveComponent(FileSystem& files, const fs::path& directory, std::string_view dosName, bool& exists) {
  std::string written = hostNameFromDos(dosName);
  if (entryExists(files, directory / written)) {
    exists = true;
    return written;
  }
  auto matches = caseInsensitiveMatches(files, directory, dosName);
  if (matches.empty()) {
    exists = false;
    return written;
  }
  exists = true;
  return *std::min_element(matches.begin(), matches.end());
}

// A DOS text ends at its first NUL.
std::string_view untilNul(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

MappedPath mapDosPath(FileSystem& files, std::string_view dosPath) {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  if (ec) cwd = ".";
  return mapDosPath(files, dosPath, cwd);
}

MappedPath mapDosPath(FileSystem& files, std::string_view dosPath, const fs::path& currentDirectory) {
  const std::string_view text = untilNul(dosPath);
  MappedPath mapped;
  std::size_t pos = 0;
  if (text.size() >= 2 && text[1] == ':') {
    // "1:" is no drive at all: an ordinary failure, not a critical error.
    if (!isDriveLetter(text[0])) return mapped;
    if (text[0] != 'C' && text[0] != 'c') {
      mapped.criticalError = kDriveNotReady;
      return mapped;
    }
    // "C:NAME" would be relative to the drive's current directory; the host
    // has only one, and the root is what "C:" stands for.
    mapped.host = "/";
    pos = 2;
  } else if (!text.empty() && isSeparator(text[0])) {
    mapped.host = "/";
  } else {
    mapped.host = currentDirectory;
  }

  bool parentExists = true;
  while (pos < text.size()) {
    if (isSeparator(text[pos])) {
      ++pos;
      continue;
    }
    std::size_t end = pos;
    while (end < text.size() && !isSeparator(text[end])) ++end;
    const std::string_view component = text.substr(pos, end - pos);
    pos = end;
    if (component == "." || component == "..") {
      mapped.host /= std::string(component);
      continue;
    }
    // Below a name that does not exist nothing exists either.
    if (parentExists) {
      mapped.host /= resolveComponent(files, mapped.host, component, parentExists);
    } else {
      mapped.host /= hostNameFromDos(component);
    }
  }
  mapped.ok = true;
  return mapped;
}

char separatorFor(std::string_view typedPath) {
  const bool slash = typedPath.find('/') != std::string_view::npos;
  const bool backslash = typedPath.find('\\') != std::string_view::npos;
  return slash && !backslash ? '/' : '\\';
}

MappedPath mapDosPathRecording(FileSystem& files, std::string_view dosPath, DeviceErrors& errors) {
  MappedPath mapped = mapDosPath(files, dosPath);
  if (!mapped.ok && mapped.criticalError >= 0) errors.record(mapped.criticalError);
  return mapped;
}

std::string WithSeparator(std::string_view directory) {
  std::string out(directory.substr(0, directory.find('\0')));
  if (!out.empty() && out.back() != '\\' && out.back() != '/') out += separatorFor(out);
  return out;
}

}  // namespace zrk::platform
