/*
 * Pins down the settings file byte by byte: where each field lies, what is written for the
 * defaults and how a faulty or short file is read. Most tests take a hand-made file, alter some
 * bytes, decode it and look at the fields or encode the result again. Decoding fails just for a
 * wrong or absent version byte; other faults are repaired field by field.
 */
#include "core/settings_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "support/fake_host.h"
#include "support/settings_fixture.h"

namespace zrk {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr int kYear = 2024;

TEST(SettingsFile, HandMadeFileIsReadAndWrittenBackIdentically) {
  // The switches, numbers and schemes in this file differ from the defaults, so a field the
  // decoder passed over would show. Encoding again then compares the whole file, including club
  // keys not looked at one by one.
  const Bytes file = test::handMadeSettingsFile();
  Settings s;
  ASSERT_TRUE(decodeSettings(file, s, kYear));
  EXPECT_EQ(text(s.lastFileName), "95SILV");
  EXPECT_EQ(text(s.lastSaveDirectory), "C:\\RENNEN\\");
  EXPECT_EQ(text(s.backupDirectory), "A:\\");
  EXPECT_FALSE(s.juniorClass);
  EXPECT_TRUE(s.tenYearBands);
  EXPECT_FALSE(s.schoolClasses);
  EXPECT_TRUE(s.autoSave);
  EXPECT_FALSE(s.beepOn);
  EXPECT_EQ(s.stopwatchMode, 3);
  EXPECT_EQ(s.birthYearDefault, 1970);
  EXPECT_EQ(s.birthYearCursor, 3);
  EXPECT_EQ(s.sexDefault, 'W');
  EXPECT_EQ(s.dataScheme, 4);
  EXPECT_EQ(s.menuScheme, 5);
  EXPECT_EQ(text(s.clubKeys[0]), "Verein 1");
  EXPECT_EQ(text(s.clubKeys[9]), "Verein 10");
  EXPECT_EQ(test::encodedSettings(s), file);
}

TEST(SettingsFile, DefaultsAreWrittenAsSuch) {
  const Bytes b = test::encodedSettings(Settings{});
  ASSERT_EQ(b.size(), 378u);
  EXPECT_EQ(b[0], 1);
  // Five switches, stopwatch mode 0, the birth year low byte first (0x07A8 = 1960), cursor 2, sex
  // 'M' and two schemes of 1. The ten club keys of 21 bytes follow from 168, which makes 378.
  EXPECT_EQ((Bytes(b.begin() + 156, b.begin() + 168)),
            (Bytes{1, 0, 1, 0, 1, 0, 0xA8, 0x07, 2, 'M', 1, 1}));
}

struct RepairCase {
  std::size_t offset;
  std::uint8_t value;
  std::function<bool(const Settings&)> holds;
  const char* what;
};

TEST(SettingsFile, OutOfRangeValuesAreRepaired) {
  // One byte is spoilt per case. The file holds the opposite of the default in the switches, so
  // keeping the old value would fail as well. A switch accepts 0 and 1 alone: 2 in tenYearBands
  // gives the default, off, and is not taken as true. The sex is not folded to upper case, so 'w'
  // becomes 'M'.
  const RepairCase cases[] = {
      {156, 7, [](const Settings& s) { return s.juniorClass; }, "juniorClass defaults on"},
      {157, 2, [](const Settings& s) { return !s.tenYearBands; }, "tenYearBands defaults off"},
      {158, 9, [](const Settings& s) { return s.schoolClasses; }, "schoolClasses defaults on"},
      {159, 0xFF, [](const Settings& s) { return !s.autoSave; }, "autoSave defaults off"},
      {160, 2, [](const Settings& s) { return s.beepOn; }, "beepOn defaults on"},
      {161, 7, [](const Settings& s) { return s.stopwatchMode == 0; }, "stopwatchMode 7"},
      {164, 4, [](const Settings& s) { return s.birthYearCursor == 2; }, "cursor 4 lies behind the field"},
      {164, 200, [](const Settings& s) { return s.birthYearCursor == 2; }, "cursor 200"},
      {165, 'x', [](const Settings& s) { return s.sexDefault == 'M'; }, "sex x"},
      {165, 'w', [](const Settings& s) { return s.sexDefault == 'M'; }, "sex w"},
      {166, 6, [](const Settings& s) { return s.dataScheme == 1; }, "dataScheme 6"},
      {166, 0, [](const Settings& s) { return s.dataScheme == 1; }, "dataScheme 0"},
      {167, 9, [](const Settings& s) { return s.menuScheme == 1; }, "menuScheme 9"},
  };
  for (const auto& c : cases) {
    Bytes file = test::handMadeSettingsFile();
    file[c.offset] = c.value;
    Settings s;
    ASSERT_TRUE(decodeSettings(file, s, kYear)) << c.what;
    EXPECT_TRUE(c.holds(s)) << c.what;
  }
}

TEST(SettingsFile, BirthYearOutside1900To2100BecomesTheCurrentYear) {
  for (const auto& [stored, loaded] : {std::pair{2150, kYear}, std::pair{2100, 2100}, std::pair{-1, kYear},
                                       std::pair{1899, kYear}, std::pair{1900, 1900}}) {
    Bytes file = test::handMadeSettingsFile();
    // The cast lets -1 be stored as FF FF, and 2150 goes in as 66 08.
    const auto u = static_cast<std::uint16_t>(stored);
    file[162] = static_cast<std::uint8_t>(u & 0xFF);
    file[163] = static_cast<std::uint8_t>(u >> 8);
    Settings s;
    ASSERT_TRUE(decodeSettings(file, s, kYear));
    EXPECT_EQ(s.birthYearDefault, loaded) << stored;
  }
}

TEST(SettingsFile, OverlongTextsAreTerminated) {
  Bytes file = test::handMadeSettingsFile();
  // No NUL is left in the three texts. The name keeps 8 characters of its 9 bytes, the directories
  // 70 of their 73.
  std::fill(file.begin() + 1, file.begin() + 156, static_cast<std::uint8_t>('A'));
  std::fill(file.begin() + 168, file.end(), static_cast<std::uint8_t>('C'));
  Settings s;
  ASSERT_TRUE(decodeSettings(file, s, kYear));
  EXPECT_EQ(text(s.lastFileName), std::string(8, 'A'));
  EXPECT_EQ(text(s.lastSaveDirectory), std::string(70, 'A'));
  EXPECT_EQ(text(s.backupDirectory), std::string(70, 'A'));
  for (const auto& club : s.clubKeys) EXPECT_EQ(text(club), std::string(20, 'C'));
}

TEST(SettingsFile, AnotherVersionChangesNothing) {
  for (const std::uint8_t version : {0, 2}) {
    Bytes file = test::handMadeSettingsFile();
    file[0] = version;
    Settings s;
    EXPECT_FALSE(decodeSettings(file, s, kYear));
    EXPECT_EQ(test::encodedSettings(s), test::encodedSettings(Settings{}));
  }
  Settings s;
  EXPECT_FALSE(decodeSettings(Bytes{}, s, kYear));
}

TEST(SettingsFile, AShortFileKeepsTheDefaultsOfWhatIsMissing) {
  // The fields in file order: offset and size.
  const std::pair<std::size_t, std::size_t> fields[] = {
      {1, 9},    {10, 73},  {83, 73},  {156, 1}, {157, 1}, {158, 1}, {159, 1}, {160, 1}, {161, 1},
      {162, 2},  {164, 1},  {165, 1},  {166, 1}, {167, 1}, {168, 21}, {189, 21}, {210, 21}, {231, 21},
      {252, 21}, {273, 21}, {294, 21}, {315, 21}, {336, 21}, {357, 21},
  };
  const Bytes file = test::handMadeSettingsFile();
  const Bytes defaults = test::encodedSettings(Settings{});
  for (std::size_t length = 1; length <= file.size(); ++length) {
    Settings s;
    ASSERT_TRUE(decodeSettings(std::span(file).first(length), s, kYear)) << length;
    const Bytes got = test::encodedSettings(s);
    for (const auto& [offset, size] : fields) {
      // A field counts as present only when its last byte is. At length 163 the file holds one
      // byte of the birth year at 162, so the default year is expected and not a mix of both. The
      // loop starts at 1 because an empty file has no version.
      const Bytes& from = offset + size <= length ? file : defaults;
      EXPECT_TRUE(std::equal(got.begin() + static_cast<long>(offset), got.begin() + static_cast<long>(offset + size),
                             from.begin() + static_cast<long>(offset)))
          << "length " << length << " field at " << offset;
    }
  }
}

}  // namespace
}  // namespace zrk
