/*
 * Checks how a runner's class index follows from sex, birth year and event year, and how the class
 * table is read from and written to its file. The index points into one table of names. With
 * built-in classes, fixed age bands and three settings decide; with custom classes, the age limits
 * in the slots do. Reading a file with at least one whole class name and no bad field switches the
 * table to custom classes, so the file tests check that flag along with the names and limits.
 */
#include "core/age_classes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/fake_host.h"
#include "support/age_class_fixture.h"

namespace zrk {
namespace {

constexpr int kYear = 2024;

// The result is a view into the table, so a temporary table may be passed only where the name is
// used within the same expression.
std::string_view nameOf(const AgeClassTable& t, int i) { return text(t.slots[static_cast<std::size_t>(i)].name); }

TEST(AgeClassTable, StartsWithTheBuiltInNames) {
  const AgeClassTable t = startupAgeClasses();
  EXPECT_FALSE(t.customClasses);
  EXPECT_EQ(nameOf(t, 0), "ERR!");
  EXPECT_EQ(nameOf(t, 1), "M 8");
  EXPECT_EQ(nameOf(t, 9), "M SE");
  EXPECT_EQ(nameOf(t, 16), "M Jun");
  EXPECT_EQ(nameOf(t, 17), "M HK");
  EXPECT_EQ(nameOf(t, 28), "M 80");
  EXPECT_EQ(nameOf(t, 29), "M Hob");
  EXPECT_EQ(nameOf(t, 30), "W Hob");
  EXPECT_EQ(nameOf(t, 58), "W 80");
  // The women's class of each kind is the men's index plus 30.
  for (int i = 1; i <= 28; ++i) {
    // The loop ends at 28 because slot 29 has no partner 30 further on: M Hob and W Hob sit side
    // by side at 29 and 30.
    const std::string_view men = nameOf(t, i);
    const std::string_view women = nameOf(t, i + 30);
    ASSERT_EQ(men[0], 'M') << i;
    EXPECT_EQ(women, "W" + std::string(men.substr(1))) << i;
  }
  // Built-in slots carry no age limits. The file tests rely on these zeros to recognise slots that
  // were not read.
  for (const AgeClass& c : t.slots) {
    EXPECT_EQ(c.minAge, 0);
    EXPECT_EQ(c.maxAge, 0);
  }
}

// One call of the built-in rule: the three flags go into the settings and index is the expected
// slot.
struct RuleCase {
  char sex;
  int age;
  bool junior, school, tenYears;
  int index;
};

TEST(DeriveAgeClass, BuiltInRuleAtEveryBandEdge) {
  // In five-year bands a man of 37 gets 17 + (37 - 25) / 5 = 19. In ten-year bands he falls back
  // to the start of his decade, 18, so the odd slots from 19 to 27 stay unused there. From 80 on
  // both give 28, with no upper end. Without school classes, boys up to 15 have a slot for each
  // year, age 9 giving 2 and age 10 giving 3, while 16 to 19 give the same slots either way.
  const RuleCase cases[] = {
      // adults: juniors, main class, five- and ten-year bands
      {'M', 20, true, true, false, 16},  {'M', 20, false, true, false, 17},
      {'M', 21, true, true, false, 16},  {'M', 22, true, true, false, 17},
      {'W', 20, true, true, false, 46},  {'W', 20, false, true, false, 47},
      {'W', 21, true, false, true, 46},  {'M', 29, true, true, false, 17},
      {'M', 30, true, true, false, 18},  {'M', 34, true, true, false, 18},
      {'M', 35, true, true, false, 19},  {'M', 35, true, true, true, 18},
      {'M', 37, true, true, false, 19},  {'M', 37, true, true, true, 18},
      {'M', 39, true, true, true, 18},   {'M', 40, true, true, true, 20},
      {'M', 49, true, true, true, 20},   {'M', 50, true, true, true, 22},
      {'M', 75, true, true, false, 27},  {'M', 79, true, true, true, 26},
      {'M', 80, true, true, false, 28},  {'M', 80, true, true, true, 28},
      {'M', 104, true, true, true, 28},  {'W', 45, true, true, false, 51},
      {'W', 45, true, true, true, 50},   {'W', 80, true, true, false, 58},
      // under 20: the women's bands lie one year lower
      {'M', 19, true, true, false, 15},  {'M', 18, true, false, false, 15},
      {'M', 17, true, true, false, 14},  {'M', 16, true, false, false, 14},
      {'M', 15, true, true, false, 13},  {'M', 15, true, false, false, 8},
      {'M', 14, true, true, false, 13},  {'M', 14, true, false, false, 7},
      {'M', 13, true, true, false, 12},  {'M', 12, true, true, false, 12},
      {'M', 11, true, true, false, 11},  {'M', 10, true, true, false, 11},
      {'M', 10, true, false, false, 3},  {'M', 9, true, true, false, 10},
      {'M', 9, true, false, false, 2},   {'M', 8, true, false, false, 1},
      {'M', 3, true, true, false, 10},   {'M', -1, true, false, false, 1},
      {'W', 19, true, true, false, 45},  {'W', 17, true, true, false, 45},
      {'W', 17, true, false, false, 45}, {'W', 16, true, true, false, 44},
      {'W', 15, true, true, false, 44},  {'W', 15, true, false, false, 44},
      {'W', 14, true, true, false, 43},  {'W', 14, true, false, false, 37},
      {'W', 13, true, true, false, 43},  {'W', 12, true, true, false, 42},
      {'W', 11, true, true, false, 42},  {'W', 10, true, true, false, 41},
      {'W', 9, true, true, false, 41},   {'W', 9, true, false, false, 32},
      {'W', 8, true, true, false, 40},   {'W', 8, true, false, false, 31},
      {'W', -5, true, true, false, 40},
      // any other sex letter, in every mode
      {'m', 40, true, true, false, 29},  {'w', 12, true, false, true, 29},
      {'\0', 25, false, true, false, 29}, {'X', 15, true, true, true, 29},
  };
  const AgeClassTable table = startupAgeClasses();
  for (const auto& c : cases) {
    Settings s;
    s.juniorClass = c.junior;
    s.schoolClasses = c.school;
    s.tenYearBands = c.tenYears;
    // The age is turned back into a birth year, so age -1 means born in 2025, a year after the
    // event. Such ages fall into the youngest class instead of the error slot.
    EXPECT_EQ(DeriveAgeClassIndex(c.sex, static_cast<std::int16_t>(kYear - c.age), kYear, table, s), c.index)
        << "sex '" << c.sex << "' age " << c.age << " junior " << c.junior << " school " << c.school << " ten "
        << c.tenYears;
  }
}

TEST(DeriveAgeClass, AgeIsASixteenBitDifference) {
  const AgeClassTable table = startupAgeClasses();
  const Settings s;
  // 2024 + 31000 does not fit 16 bits: the age wraps negative, the youngest class.
  EXPECT_EQ(DeriveAgeClassIndex('M', -31000, kYear, table, s), 10);
  // 2024 + 30000 is 32024, which still fits, so the age stays positive and lands in the open top
  // band.
  EXPECT_EQ(DeriveAgeClassIndex('M', -30000, kYear, table, s), 28);
}

// A custom table on top of the built-in names. Slots that are not set here keep the limits 0 to 0,
// which none of the ages asked for below falls into.
AgeClassTable customTable() {
  AgeClassTable t = startupAgeClasses();
  t.customClasses = true;
  const auto set = [&](int i, std::string_view name, int lo, int hi) {
    auto& c = t.slots[static_cast<std::size_t>(i)];
    setText(c.name, name);
    c.minAge = static_cast<std::int16_t>(lo);
    c.maxAge = static_cast<std::int16_t>(hi);
  };
  set(1, "M A", 5, 30);
  set(2, "M B", 20, 40);   // overlaps slot 1 in 20..30
  set(35, "W A", 10, 50);
  set(40, "MixW", 60, 99); // a man's name among the women's slots still counts for men
  return t;
}

TEST(DeriveAgeClass, CustomTableTakesTheFirstMatchingSlot) {
  const AgeClassTable t = customTable();
  Settings s;
  s.juniorClass = false;  // the options do not matter with a custom table
  // Both limits belong to the range: 5 and 30 still give slot 1. A man of 25 fits slots 1 and 2
  // and gets the lower one. A woman of 70 gets 0, the error slot, because the only range covering
  // her is in slot 40, whose name begins with M. An unknown sex letter gives 29 here too.
  struct Case {
    char sex;
    int age;
    int index;
  } const cases[] = {
      {'M', 25, 1}, {'M', 5, 1},  {'M', 30, 1}, {'M', 31, 2}, {'M', 40, 2},
      {'M', 41, 0}, {'M', 4, 0},  {'M', 70, 40}, {'M', -1, 0}, {'W', 10, 35},
      {'W', 50, 35}, {'W', 51, 0}, {'W', 70, 0}, {'m', 25, 29}, {'\0', 25, 29},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DeriveAgeClassIndex(c.sex, static_cast<std::int16_t>(kYear - c.age), kYear, t, s), c.index)
        << c.sex << ' ' << c.age;
  }
}

TEST(DeriveAgeClass, SetsIndexAndNameOfTheRecord) {
  const AgeClassTable t = customTable();
  ParticipantRecord r;
  setText(r.GESCHLECHT, "M");
  setText(r.KLASSE, "XXXXX");
  // A man of 45 lies above slots 1 and 2 and below slot 40, so nothing matches and the record
  // takes the name of slot 0.
  r.JG = kYear - 45;
  DeriveAgeClass(r, kYear, t, Settings{});
  EXPECT_EQ(r.KL_IDX, 0);
  EXPECT_EQ(text(r.KLASSE), "ERR!");
  // At 22 the built-in junior class, which ends at 21, no longer applies, so the main class is
  // expected.
  r.JG = kYear - 22;
  DeriveAgeClass(r, kYear, startupAgeClasses(), Settings{});
  EXPECT_EQ(r.KL_IDX, 17);
  EXPECT_EQ(text(r.KLASSE), "M HK");
}

// ---- ZRK.$$$ ----

TEST(AgeClassFile, ValidFileIsTakenOverAndWrittenBackIdentically) {
  const auto file = test::validClassFile();
  ASSERT_EQ(file.size(), kAgeClassFileSize);
  AgeClassTable t = startupAgeClasses();
  // The file has no record for slot 0, so decoding has to put the error name back itself.
  setText(t.slots[0].name, "????");
  EXPECT_EQ(decodeAgeClasses(file, t), AgeClassRead::Defined);
  EXPECT_TRUE(t.customClasses);
  EXPECT_EQ(nameOf(t, 0), "ERR!");
  EXPECT_EQ(nameOf(t, 1), "M1");
  EXPECT_EQ(nameOf(t, 58), "W58");
  EXPECT_EQ(t.slots[7].minAge, 7);
  EXPECT_EQ(t.slots[7].maxAge, 8);
  const auto again = encodeAgeClasses(t);
  // The form with four iterators also compares the lengths, so a shorter or longer result fails.
  EXPECT_TRUE(std::equal(again.begin(), again.end(), file.begin(), file.end()));
}

TEST(AgeClassFile, FiveCharacterNamesAreTerminated) {
  auto file = test::classRecord("M ABC", 1, 2);
  AgeClassTable t = startupAgeClasses();
  // The five letters fill the name field of the file and leave no room for a NUL. With Z in the
  // whole slot, a decoder that does not add the NUL itself would leave a longer name.
  t.slots[1].name.fill('Z');
  EXPECT_EQ(decodeAgeClasses(file, t), AgeClassRead::Defined);
  EXPECT_EQ(nameOf(t, 1), "M ABC");
}

TEST(AgeClassFile, OnlyTheMarkerIsABadFile) {
  // These five bytes are one whole name field, so it is the first letter that makes the file bad,
  // not its length. The refused name is replaced by dollar signs and slot 2 keeps its built-in
  // name.
  const std::vector<std::uint8_t> marker = {'E', 'R', 'R', '!', 0};
  AgeClassTable t = startupAgeClasses();
  EXPECT_EQ(decodeAgeClasses(marker, t), AgeClassRead::Bad);
  EXPECT_FALSE(t.customClasses);
  EXPECT_EQ(nameOf(t, 1), "$$$$$");
  EXPECT_EQ(nameOf(t, 2), "M 9");
}

TEST(AgeClassFile, AnAgeAbove99StopsReading) {
  struct Case {
    int slot;
    bool inMaximum;
  } const cases[] = {{7, true}, {3, false}, {58, true}};
  for (const auto& c : cases) {
    auto file = test::validClassFile();
    // A record has 9 bytes: the name in 5, the minimum in 2 and the maximum in 2. Slot 1 comes
    // first, so the maximum of slot 7 starts at 6 * 9 + 7 = 61.
    const std::size_t offset = static_cast<std::size_t>(c.slot - 1) * 9 + (c.inMaximum ? 7 : 5);
    file[offset] = 100;
    AgeClassTable t = startupAgeClasses();
    t.slots[c.slot].maxAge = 33;  // what the slot held before
    EXPECT_EQ(decodeAgeClasses(file, t), AgeClassRead::Bad) << c.slot;
    const AgeClass& bad = t.slots[static_cast<std::size_t>(c.slot)];
    // The field that fails is set to 0 and what was read before it stays. With a bad minimum the
    // maximum is never reached, so the 33 from above survives.
    if (c.inMaximum) {
      EXPECT_EQ(bad.minAge, c.slot);
      EXPECT_EQ(bad.maxAge, 0);
    } else {
      EXPECT_EQ(bad.minAge, 0);
      EXPECT_EQ(bad.maxAge, 33);  // not read
    }
    EXPECT_EQ(nameOf(t, c.slot - 1), test::nameInFile(c.slot - 1));
    EXPECT_EQ(nameOf(t, c.slot), test::nameInFile(c.slot));
    // Slots behind the bad one keep their built-in state. For slot 58 there are none and the loop
    // does not run.
    for (int i = c.slot + 1; i <= 58; ++i) {
      EXPECT_EQ(nameOf(t, i), nameOf(startupAgeClasses(), i)) << i;
      EXPECT_EQ(t.slots[static_cast<std::size_t>(i)].maxAge, 0) << i;
    }
  }
}

TEST(AgeClassFile, AWrongFirstLetterStopsReading) {
  auto file = test::validClassFile();
  file[9 * 9] = 'm';  // slot 10: only 'M' and 'W' begin a class name
  AgeClassTable t = startupAgeClasses();
  EXPECT_EQ(decodeAgeClasses(file, t), AgeClassRead::Bad);
  EXPECT_EQ(nameOf(t, 9), "M9");
  // Only the name is marked. Reading ends before the limits of this slot, and slot 9 before it
  // keeps what the file gave it.
  EXPECT_EQ(nameOf(t, 10), "$$$$$");
  EXPECT_EQ(t.slots[10].minAge, 0);
  EXPECT_EQ(nameOf(t, 11), "M SC");
}

TEST(AgeClassFile, AFileCutAnywhereIsReadUpToItsLastWholeField) {
  const auto file = test::validClassFile();
  for (std::size_t length = 0; length <= file.size(); ++length) {
    AgeClassTable t = startupAgeClasses();
    const AgeClassRead read = decodeAgeClasses(std::span(file).first(length), t);
    // A file without one whole name defines nothing; any other cut is not a fault.
    EXPECT_EQ(read, length >= 5 ? AgeClassRead::Defined : AgeClassRead::NoClasses) << length;
    EXPECT_EQ(t.customClasses, length >= 5) << length;
    EXPECT_EQ(nameOf(t, 0), "ERR!");
    // Length 16 is one whole record and a tail of 7: slot 1 is complete, slot 2 has its name and
    // minimum, but its maximum stays 0. A tail of 6 ends inside the minimum, so only the name
    // counts.
    const std::size_t wholeRecords = length / 9;
    const std::size_t tail = length % 9;
    for (std::size_t i = 1; i <= 58; ++i) {
      const AgeClass& c = t.slots[i];
      const bool nameRead = i <= wholeRecords || (i == wholeRecords + 1 && tail >= 5);
      const bool minRead = i <= wholeRecords || (i == wholeRecords + 1 && tail >= 7);
      const std::string expectedName = test::nameInFile(static_cast<int>(i));
      EXPECT_EQ(text(c.name), nameRead ? std::string_view(expectedName) : nameOf(startupAgeClasses(), static_cast<int>(i)))
          << length << " slot " << i;
      EXPECT_EQ(c.minAge, minRead ? static_cast<int>(i) : 0) << length << " slot " << i;
      EXPECT_EQ(c.maxAge, i <= wholeRecords ? static_cast<int>(i + 1) : 0) << length << " slot " << i;
    }
  }
}

}  // namespace
}  // namespace zrk
