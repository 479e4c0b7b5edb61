#include "export/export_file.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace zrk {

void TextFileBuilder::add(const char* format, ...) {
  // Every line of the lists fits the buffer; a longer one (only texts of a
  // damaged file could make it) is formatted a second time at its size.
  std::array<char, 512> buffer;
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(buffer.data(), buffer.size(), format, args);
  va_end(args);
  if (length < 0) {
    va_end(again);
    return;
  }
  if (static_cast<std::size_t>(length) < buffer.size()) {
    va_end(again);
    addText({buffer.data(), static_cast<std::size_t>(length)});
    return;
  }
  std::string large(static_cast<std::size_t>(length) + 1, '\0');
  std::vsnprintf(large.data(), large.size(), format, again);
  va_end(again);
  addText({large.data(), static_cast<std::size_t>(length)});
}

void TextFileBuilder::addText(std::string_view text) {
  for (const char c : text) {
    if (c == '\n') file_.bytes.push_back('\r');
    file_.bytes.push_back(static_cast<std::uint8_t>(c));
  }
}

}  // namespace zrk
