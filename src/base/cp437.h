#pragma once
// Code page 437: the character set of every text in memory and in every file.
//
// Sources are written in UTF-8; `"Straße"_cp` converts a literal to CP437 at
// compile time (a character CP437 lacks fails the build). Typed characters
// arrive as Unicode and go through fromUnicode, which refuses what CP437 lacks.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zrk::cp437 {

// Unicode code point drawn for each CP437 byte. Bytes 1..31 and 127 are the
// display glyphs (☺ … ▼, ⌂); byte 0 is drawn as a blank.
inline constexpr std::array<char32_t, 256> kGlyphs = {
    U' ',    U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'\u2302',
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// The CP437 byte for a code point, or -1 when CP437 has no such character.
// Code points below 128 are their own byte (so "\a" stays the bell byte 7);
// the display glyphs of bytes 1..31 and 127 map back to those bytes too.
constexpr int fromUnicode(char32_t cp) {
  if (cp < 128) return static_cast<int>(cp);
  for (int b = 0; b < 256; ++b)
    if (kGlyphs[static_cast<std::size_t>(b)] == cp) return b;
  return -1;
}

constexpr char32_t toUnicode(std::uint8_t b) { return kGlyphs[b]; }

// Decodes one UTF-8 sequence at s[i], advancing i; malformed bytes give U+FFFD.
constexpr char32_t decodeUtf8(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 6 ? 1 : (b0 >> 4) == 14 ? 2 : (b0 >> 3) == 30 ? 3 : -1;
  if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
    ++i;
    return U'\uFFFD';
  }
  char32_t cp = extra == 0 ? b0 : extra == 1 ? (b0 & 0x1F) : extra == 2 ? (b0 & 0x0F) : (b0 & 0x07);
  for (int k = 1; k <= extra; ++k) {
    const unsigned char b = byte(i + static_cast<std::size_t>(k));
    if ((b & 0xC0) != 0x80) {
      ++i;
      return U'\uFFFD';
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

// UTF-8 to CP437; characters CP437 lacks become '?'.
std::string fromUtf8(std::string_view utf8);
// Appends one code point of the Basic Multilingual Plane as UTF-8.
void appendUtf8(std::string& out, char32_t cp);
// CP437 to UTF-8, for test output and the terminal.
std::string toUtf8(std::string_view cp437);

// The program's upper-casing: a-z to A-Z, ä ö ü to Ä Ö Ü; nothing else changes.
constexpr std::uint8_t upper(std::uint8_t b) {
  if (b >= 'a' && b <= 'z') return static_cast<std::uint8_t>(b - 'a' + 'A');
  if (b == 0x84) return 0x8E;  // ä
  if (b == 0x94) return 0x99;  // ö
  if (b == 0x81) return 0x9A;  // ü
  return b;
}
std::string upper(std::string_view cp437);
void upperInPlace(char* text, std::size_t size);
// Comparison without regard to the program's case rule.
bool equalNoCase(std::string_view a, std::string_view b);

// a-z to A-Z and nothing else: names, criteria and surnames that compare by
// the letters A-Z without regard to case, umlauts exactly.
constexpr char upperAZ(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool equalNoCaseAZ(std::string_view a, std::string_view b);

// A CP437 text converted from a UTF-8 literal at compile time.
template <std::size_t N>
struct Literal {
  std::array<char, N> bytes{};
  std::size_t length = 0;
  constexpr std::string_view view() const { return {bytes.data(), length}; }
};

template <std::size_t N>
struct Utf8Source {
  char data[N]{};
  constexpr Utf8Source(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) data[i] = s[i];
  }
};

template <Utf8Source S>
consteval auto convertLiteral() {
  Literal<sizeof(S.data)> out{};
  std::string_view in(S.data, sizeof(S.data) - 1);
  for (std::size_t i = 0; i < in.size();) {
    const int b = fromUnicode(decodeUtf8(in, i));
    if (b < 0) throw "character not in code page 437";  // compile-time error only
    out.bytes[out.length++] = static_cast<char>(b);
  }
  return out;
}

template <Utf8Source S>
inline constexpr auto kLiteral = convertLiteral<S>();

}  // namespace zrk::cp437

namespace zrk {
// "Straße"_cp: the CP437 bytes of a UTF-8 literal, converted at compile time.
template <cp437::Utf8Source S>
constexpr std::string_view operator""_cp() {
  return cp437::kLiteral<S>.view();
}
}  // namespace zrk
