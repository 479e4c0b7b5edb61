/*
 * Builds the text of printed lines, either from a printf format at whatever length results or as a
 * surname and first name cut to a width.
 */
#include "printing/list_line.h"

#include <cstdarg>
#include <cstdio>

#include "core/participant_record.h"

namespace zrk {

std::string formatLine(const char* format, ...) {
  // Every list line but the report's fits the first try.
  std::array<char, 256> buffer{};
  va_list args;
  va_start(args, format);
  // The first vsnprintf uses up args, so a second pass needs this copy.
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(buffer.data(), buffer.size(), format, args);
  va_end(args);
  std::string line;
  if (n > 0 && static_cast<std::size_t>(n) < buffer.size()) {
    line.assign(buffer.data(), static_cast<std::size_t>(n));
  } else if (n > 0) {
    // The extra byte takes vsnprintf's NUL: 300 characters need 301, then the string shrinks to
    // 300.
    line.resize(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(line.data(), line.size(), format, again);
    line.resize(static_cast<std::size_t>(n));
  }
  va_end(again);
  return line;
}

std::string joinedName(const ParticipantRecord& r, std::size_t width) {
  std::string name(text(r.NAME));
  name += ", ";
  name += text(r.VORNAME);
  if (name.size() > width) name.resize(width);
  return name;
}

}  // namespace zrk
