/*
 * Takes a chosen path apart into directory, event name and extension, and builds an event file's
 * path from directory and name.
 */
#include "app/event_path.h"

#include <algorithm>

#include "platform/dos_path.h"

namespace zrk {
namespace {

constexpr std::size_t kMaxNameLength = 12;
constexpr std::size_t kMaxEventName = 8;
constexpr std::size_t kMaxExtension = 3;

}  // namespace

EventPathParts SplitEventPath(std::string_view path) {
  path = path.substr(0, path.find('\0'));
  EventPathParts parts;
  std::string_view name = path;
  if (const std::size_t cut = path.find_last_of("\\/:"); cut != std::string_view::npos) {
    parts.directory = std::string(path.substr(0, cut + 1));
    name = path.substr(cut + 1);
  }
  // The cut comes before the split at the dot, so a long name also shortens the extension:
  // "LANGERNAME.ZRK" becomes "LANGERNAME.Z", giving "LANGERNA" and "Z".
  name = name.substr(0, kMaxNameLength);
  const std::size_t dot = name.find('.');
  parts.name = std::string(name.substr(0, std::min(dot, kMaxEventName)));
  if (dot != std::string_view::npos) parts.extension = std::string(name.substr(dot + 1, kMaxExtension));
  return parts;
}

std::string EventFilePath(std::string_view directory, std::string_view name) {
  return platform::WithSeparator(directory) + std::string(name.substr(0, name.find('\0'))) + ".ZRK";
}

}  // namespace zrk
