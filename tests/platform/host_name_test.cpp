/*
 * Checks that names convert between code page 437 and UTF-8 in both directions without loss, and
 * that a host name with no counterpart in the page yields nothing instead of a substitute.
 */
#include "platform/host_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/cp437.h"

namespace zrk::platform {
namespace {

TEST(HostName, ConvertsBetweenCodePage437AndUtf8) {
  struct Case {
    std::string_view dos;
    std::string_view host;
  };
  const Case cases[] = {
      {"95LAUF.ZRK", "95LAUF.ZRK"},
      {"L\u00c4UFE"_cp, "L\u00c4UFE"},
      {"Stra\u00dfe \u00e9t\u00e9"_cp, "Stra\u00dfe \u00e9t\u00e9"},
      {"\u2592\u00a0"_cp, "\u2592\u00a0"},  // three-byte and the last byte of the page
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hostNameFromDos(c.dos), c.host);
    EXPECT_EQ(dosNameFromHost(c.host), std::string(c.dos)) << c.host;
  }
}

TEST(HostName, NamesCodePage437CannotShowAreRefused) {
  // Refused too are malformed UTF-8 (a stray 0xFF, a sequence cut after its lead byte) and U+FFFD,
  // the replacement character itself.
  for (const std::string_view host :
       {"\u65e5\u672c", "bad\xff", "cut\xc3", "\u263a", "\u2302", "\xef\xbf\xbd"})
    EXPECT_EQ(dosNameFromHost(host), std::nullopt) << host;
}

}  // namespace
}  // namespace zrk::platform
