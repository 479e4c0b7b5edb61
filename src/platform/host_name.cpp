#include "platform/host_name.h"

#include <cstdint>

#include "ui/cp437.h"

namespace zrk::platform {
namespace {

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // Every character of code page 437 lies in the basic multilingual plane.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string hostNameFromDos(std::string_view cp437Name) {
  std::string out;
  out.reserve(cp437Name.size() * 2);
  for (const char c : cp437Name) {
    const auto b = static_cast<std::uint8_t>(c);
    appendUtf8(out, b < 0x80 ? char32_t{b} : cp437::toUnicode(b));
  }
  return out;
}

std::optional<std::string> dosNameFromHost(std::string_view hostName) {
  std::string out;
  out.reserve(hostName.size());
  for (std::size_t i = 0; i < hostName.size();) {
    const char32_t cp = cp437::decodeUtf8(hostName, i);
    const int b = cp437::fromUnicode(cp);
    // Only ASCII stands for the bytes below 128 in a host name; the display
    // glyphs of the control bytes (☺, ♥ ...) would not convert back.
    if (b < 0 || (cp >= 0x80 && b < 0x80)) return std::nullopt;
    out += static_cast<char>(b);
  }
  return out;
}

bool sameNameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (cp437::upper(static_cast<std::uint8_t>(a[i])) != cp437::upper(static_cast<std::uint8_t>(b[i])))
      return false;
  }
  return true;
}

}  // namespace zrk::platform
