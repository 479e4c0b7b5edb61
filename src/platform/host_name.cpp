#include "platform/host_name.h"

#include <cstdint>

#include "base/cp437.h"

namespace zrk::platform {
std::string hostNameFromDos(std::string_view cp437Name) {
  std::string out;
  out.reserve(cp437Name.size() * 2);
  for (const char c : cp437Name) {
    const auto b = static_cast<std::uint8_t>(c);
    cp437::appendUtf8(out, b < 0x80 ? char32_t{b} : cp437::toUnicode(b));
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

}  // namespace zrk::platform
