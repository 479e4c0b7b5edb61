#pragma once
// The path of an event file: a chosen path taken apart into directory and
// event name, and put together again as directory + name + ".ZRK".

#include <string>
#include <string_view>

namespace zrk {

// A chosen path taken apart: the directory with its separator, the event
// name (at most 8 characters) and the extension (at most 3, not used: the
// event file is always ".ZRK").
struct EventPathParts {
  std::string directory;
  std::string name;
  std::string extension;
};

// Splits after the last "\" (or "/", or the drive's ":") into the directory
// and a name of at most 12 characters, and that name at its first "." into
// the event name and the extension.
EventPathParts SplitEventPath(std::string_view path);
// directory (with a separator appended when it lacks one) + name + ".ZRK".
std::string EventFilePath(std::string_view directory, std::string_view name);

}  // namespace zrk
