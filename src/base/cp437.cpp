/*
 * Converts text between CP437 and UTF-8 and folds or compares case byte by byte, using the
 * header's glyph table and constexpr helpers. A byte survives the way out and back, except 0,
 * which returns as a blank.
 */
#include "base/cp437.h"

namespace zrk::cp437 {

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // ä, U+00E4, becomes C3 A4.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // Every glyph of the code page lies in the Basic Multilingual Plane.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string fromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    // decodeUtf8 moves i on by at least one byte even for malformed input, so the loop ends.
    const int b = fromUnicode(decodeUtf8(utf8, i));
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

std::string toUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 2);
  // Control bytes come out as glyphs: a line feed, byte 10, becomes ◙ and breaks no line.
  for (const char c : cp437) appendUtf8(out, toUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

std::string upper(std::string_view cp437) {
  std::string out(cp437);
  for (char& c : out) c = static_cast<char>(upper(static_cast<std::uint8_t>(c)));
  return out;
}

// Stops at the terminating NUL of a fixed-size text slot.
void upperInPlace(char* text, std::size_t size) {
  // The size bound ends the loop when a slot has lost its NUL.
  for (std::size_t i = 0; i < size && text[i] != '\0'; ++i)
    text[i] = static_cast<char>(upper(static_cast<std::uint8_t>(text[i])));
}

bool equalNoCaseAZ(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upperAZ(a[i]) != upperAZ(b[i])) return false;
  return true;
}

bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Here ä (0x84) matches Ä (0x8E); equalNoCaseAZ keeps them apart.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(static_cast<std::uint8_t>(a[i])) != upper(static_cast<std::uint8_t>(b[i]))) return false;
  return true;
}

}  // namespace zrk::cp437
