/*
 * Checks the conversion between UTF-8 and code page 437, its upper-casing and its comparison
 * without regard to case. Known characters are compared with bytes written as escapes, so the
 * expectation there does not come from the converter. The later tests build their text with the
 * _cp literal and so rely on that conversion being right.
 */
#include "base/cp437.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace zrk {
namespace {

TEST(Cp437, EveryByteButNulSurvivesTheTripThroughUtf8) {
  for (int b = 1; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(cp437::fromUtf8(cp437::toUtf8(one)), one) << "byte " << b;
  }
  // NUL is drawn as a blank, so it comes back as one.
  EXPECT_EQ(cp437::fromUtf8(cp437::toUtf8(std::string(1, '\0'))), " ");
}

TEST(Cp437, ConvertsKnownCharactersBothWays) {
  // The literal is split because a hex escape takes all hex digits that follow it, so \xE1e would
  // be one number.
  EXPECT_EQ("Straße"_cp, std::string_view("Stra\xE1" "e"));
  EXPECT_EQ("äöüÄÖÜ"_cp, std::string_view("\x84\x94\x81\x8E\x99\x9A"));
  EXPECT_EQ(cp437::toUtf8("\xC9\xCD\xBB"), "╔═╗");
  EXPECT_EQ(cp437::toUtf8("\x07"), "•");  // the record counter's separator
  EXPECT_EQ(cp437::fromUtf8("Grün"), "Gr\x81n");
}

TEST(Cp437, CharactersTheCodePageLacksBecomeQuestionMarks) {
  EXPECT_EQ(cp437::fromUtf8("5 €"), "5 ?");
  EXPECT_EQ(cp437::fromUtf8("a\xFF" "b"), "a?b");   // not UTF-8 at all
  EXPECT_EQ(cp437::fromUtf8("a\xC3"), "a?");       // cut-off sequence
}

TEST(Cp437, UpperCasesOnlyPlainLettersAndUmlauts) {
  EXPECT_EQ(cp437::upper("abc xyz äöü"_cp), "ABC XYZ ÄÖÜ"_cp);
  // ß, accented letters and everything else stay as they are.
  EXPECT_EQ(cp437::upper("ßéçñ 09 {}"_cp), "ßéçñ 09 {}"_cp);
  for (int b = 0; b < 256; ++b) {
    const auto up = cp437::upper(static_cast<std::uint8_t>(b));
    // 0x84, 0x94 and 0x81 are ä, ö and ü, the only bytes above 127 that may change.
    const bool changes = (b >= 'a' && b <= 'z') || b == 0x84 || b == 0x94 || b == 0x81;
    EXPECT_EQ(up != b, changes) << "byte " << b;
  }
}

TEST(Cp437, UpperInPlaceStopsAtTheSlotEndAndAtNul) {
  std::array<char, 8> slot = {'a', 'b', '\0', 'c', 'd', 'e', 'f', 'g'};
  cp437::upperInPlace(slot.data(), slot.size());
  // Both strings get an explicit length, since the bytes behind the NUL matter here.
  EXPECT_EQ(std::string(slot.data(), slot.size()), std::string("AB\0cdefg", 8));

  std::array<char, 4> unterminated = {'w', 'x', 'y', 'z'};
  // The length is one short of the array, so the z shows whether the call writes past its limit.
  cp437::upperInPlace(unterminated.data(), 3);
  EXPECT_EQ(std::string(unterminated.data(), 4), "WXYz");
}

TEST(Cp437, EqualNoCase) {
  struct Case {
    std::string_view a, b;
    bool equal;
  };
  const Case cases[] = {
      {"Müller"_cp, "MÜLLER"_cp, true}, {"abc", "ABC", true},  {"abc", "abcd", false},
      {"Straße"_cp, "STRASSE", false},  {"é"_cp, "É"_cp, false}, {"", "", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cp437::equalNoCase(c.a, c.b), c.equal) << cp437::toUtf8(c.a) << " / " << cp437::toUtf8(c.b);
}

}  // namespace
}  // namespace zrk
