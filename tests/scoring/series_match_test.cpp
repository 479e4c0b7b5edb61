/*
 * Tests the rule that decides whether a record of a file and one of the store are the same runner,
 * and the pairing built on it. SeriesMatch judges two records alone; PairSeriesRecords chooses
 * among several that match and gives each store record the index of its file record or -1. Fixed
 * cases pin down the preferences, and random records then compare the indexed pairing with a plain
 * scan.
 */
#include "scoring/series_match.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "scoring/event_files.h"

namespace zrk {
namespace {

using test::recordOf;
using test::Runner;

TEST(SeriesMatch, SurnameFirstLetterClassAndBothPlacedWithATime) {
  struct Case {
    std::string_view name;
    Runner file, store;
    bool match;
  };
  const Runner anna{7, "Müller", "Anna", 31, 3, "0:45:00"};
  // The surname is compared without regard to case for A to Z only, so MUELLER meets Mueller but
  // MÜLLER misses Müller. Of the first name only the first letter counts, in exact case. The class
  // must be equal, and both sides need a place and a time; start number and club play no part.
  const Case cases[] = {
      {"same runner, other start number and club", anna, {99, "Müller", "Anna", 31, 8, "0:50:00", 0, 1970, "W", "TV Süd"}, true},
      {"Anna and Anne", anna, {8, "Müller", "Anne", 31, 4, "0:46:00"}, true},
      {"MUELLER and Mueller", {7, "MUELLER", "Anna", 31, 3, "0:45:00"}, {8, "Mueller", "Anna", 31, 4, "0:46:00"}, true},
      {"MÜLLER and Müller: ü and Ü differ", {7, "MÜLLER", "Anna", 31, 3, "0:45:00"}, anna, false},
      {"the first letter is case-sensitive", anna, {8, "Müller", "anna", 31, 4, "0:46:00"}, false},
      {"another class", anna, {8, "Müller", "Anna", 32, 4, "0:46:00"}, false},
      {"unplaced in the store", anna, {8, "Müller", "Anna", 31, 0, "0:46:00"}, false},
      {"unplaced in the file", {7, "Müller", "Anna", 31, 0, "0:45:00"}, anna, false},
      {"placed by hand without a time in the file", {7, "Müller", "Anna", 31, 3, ""}, anna, false},
      {"placed by hand without a time in the store", anna, {8, "Müller", "Anna", 31, 4, ""}, false},
      {"a longer surname", anna, {8, "Müllers", "Anna", 31, 4, "0:46:00"}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(SeriesMatch(recordOf(c.file), recordOf(c.store)), c.match) << c.name;
}

std::vector<ParticipantRecord> recordsOf(std::initializer_list<Runner> runners) {
  std::vector<ParticipantRecord> out;
  for (const Runner& r : runners) out.push_back(recordOf(r));
  return out;
}

TEST(SeriesMatch, PairsOneToOnePreferringTheFullFirstNameThenTheYearThenFileOrder) {
  // Two sisters in the same class in both races, listed in the other order.
  const auto store = recordsOf({{1, "Müller", "Anna", 31, 1, "0:40:00", 0, 1970},
                                {2, "Müller", "Andrea", 31, 2, "0:41:00", 0, 1972}});
  const auto file = recordsOf({{11, "Müller", "Andrea", 31, 1, "0:42:00", 0, 1972},
                               {12, "Müller", "Anna", 31, 2, "0:43:00", 0, 1970}});
  // Entry k belongs to store record k, and both sides count from 0. By first letter either sister
  // could take either record, and file order alone would give {0, 1}; the full first name crosses
  // them over to {1, 0}.
  EXPECT_EQ(PairSeriesRecords(file, store), (SeriesPairs{1, 0}));

  // "A." takes no Anna from the Anna of the store; of two Annas the one of the same year.
  const auto store2 = recordsOf({{1, "Berg", "A.", 31, 1, "0:40:00", 0, 1980},
                                 {2, "Berg", "Anna", 31, 2, "0:41:00", 0, 1975}});
  const auto file2 = recordsOf({{11, "Berg", "Anna", 31, 1, "0:42:00", 0, 1980},
                                {12, "Berg", "Anna", 31, 2, "0:43:00", 0, 1975},
                                {13, "Berg", "Antje", 31, 3, "0:44:00", 0, 1990}});
  // The store's Anna finds two Annas and takes the one of 1975, file index 1. "A." has no full
  // match, and of the two records left the Anna of 1980 shares its year, so it gets 0 and Antje
  // stays unpaired.
  EXPECT_EQ(PairSeriesRecords(file2, store2), (SeriesPairs{0, 1}));

  // Nobody takes two records of the file, no file record goes to two.
  const auto store3 = recordsOf({{1, "Ott", "Uwe", 31, 1, "0:40:00"}, {2, "Ott", "Ulf", 31, 2, "0:41:00"}});
  const auto file3 = recordsOf({{11, "Ott", "Udo", 31, 1, "0:42:00"}});
  // Udo fits Uwe and Ulf equally well; the earlier store record gets him and the other is left
  // with -1.
  EXPECT_EQ(PairSeriesRecords(file3, store3), (SeriesPairs{0, -1}));
}

// Random fields from small sets, so that many records share a key.
ParticipantRecord randomRecord(std::mt19937& random, int startNumber) {
  // The tables mix spellings that match with ones that must not, and add empty and unreadable
  // times.
  static constexpr std::string_view kNames[] = {"Müller", "MÜLLER", "Mueller", "MUELLER", "Berg", "berg", "Öz"};
  static constexpr std::string_view kFirst[] = {"Anna", "Anne", "Andrea", "anna", "Bernd", "", "Bea"};
  static constexpr std::string_view kTimes[] = {"0:40:00", "1:02:03,45", "", "x", "0:00:00", "58:10,8"};
  const auto pick = [&](auto& table) { return table[random() % std::size(table)]; };
  // Entries in braces are evaluated from left to right, so the random draws come in a fixed order;
  // arguments in parentheses would not promise that. Places run from 0 to 3, which leaves some of
  // the records unplaced, and classes from 30 to 32.
  return recordOf({startNumber, pick(kNames), pick(kFirst), static_cast<int>(30 + random() % 3),
                   static_cast<int>(random() % 4), pick(kTimes), 0, static_cast<int>(1970 + random() % 3)});
}

TEST(SeriesMatch, TheIndexFindsExactlyThePairsOfThePlainScan) {
  // A fixed seed, so a failing round can be repeated.
  std::mt19937 random(20261225);
  int pairs = 0;
  for (int round = 0; round < 200; ++round) {
    std::vector<ParticipantRecord> store, file;
    // Sizes from 0 to 59, so empty lists can occur on either side.
    const int storeSize = static_cast<int>(random() % 60);
    const int fileSize = static_cast<int>(random() % 60);
    for (int k = 0; k < storeSize; ++k) store.push_back(randomRecord(random, k + 1));
    for (int k = 0; k < fileSize; ++k) file.push_back(randomRecord(random, k + 100));
    const SeriesPairs indexed = PairSeriesRecords(file, store);
    // The scan serves as the reference: the index may only make the search faster, never change
    // which records are paired.
    ASSERT_EQ(indexed, PairSeriesRecordsByScan(file, store)) << "round " << round;
    // Adds one for each store record that found a partner; -1 adds nothing.
    for (const int p : indexed) pairs += p >= 0;
  }
  EXPECT_GT(pairs, 200);  // the stores share many keys: the rule was tried in earnest
}

}  // namespace
}  // namespace zrk
