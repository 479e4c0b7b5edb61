// The two-letter prefix order: the letter sequence with the umlauts, which
// names belong to a prefix, and the records in that order from a start.
#include "printing/name_prefix_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp437.h"
#include "core/event_store.h"

namespace zrk {
namespace {

int rankOf(std::string_view utf8) { return namePrefixRank(cp437::fromUtf8(utf8)); }

// Records are numbered from 1, so the count is raised first and then names the new record.
EventStore storeOf(const std::vector<std::string>& names) {
  EventStore store;
  for (const std::string& name : names) {
    ++store.count;
    setText(store.record(store.count).NAME, cp437::fromUtf8(name));
  }
  return store;
}

// The order comes back as record numbers, which are looked up again for their names. The typed
// prefix is passed on unconverted, so it should be plain ASCII.
std::vector<std::string> namesInOrder(const EventStore& store, std::string_view typed) {
  std::vector<std::string> names;
  for (const int k : recordsInPrefixOrder(store, typedPrefixRank(typed)))
    names.push_back(cp437::toUtf8(text(store.record(k).NAME)));
  return names;
}

TEST(NamePrefixOrder, TheLetterSequence) {
  const std::string sequence = cp437::fromUtf8("aÄäbcdefghijklmnoÖöpqrsßtuÜüvwxyz");
  // Each letter is one byte in CP437, so the size counts letters: 26 plain ones, six umlauts and ß
  // make 33.
  ASSERT_EQ(sequence.size(), static_cast<std::size_t>(kPrefixLetters));
  for (std::size_t i = 0; i < sequence.size(); ++i)
    EXPECT_EQ(prefixLetterIndex(static_cast<std::uint8_t>(sequence[i])), static_cast<int>(i)) << i;
  // Plain letters share one place for both cases, unlike the umlauts, whose capital and small
  // forms have places of their own.
  EXPECT_EQ(prefixLetterIndex('M'), prefixLetterIndex('m'));
  for (const char* other : {" ", "-", "'", "0", "é", "É", "ñ", "@", "["})
    EXPECT_EQ(prefixLetterIndex(static_cast<std::uint8_t>(cp437::fromUtf8(other)[0])), -1) << other;
}

TEST(NamePrefixOrder, WhichNamesBelongToAPrefix) {
  struct Case {
    const char* name;
    int rank;  // -1: no prefix
  };
  // A rank is the first letter's place times kPrefixLetters plus the second's. With m at 14 and ü
  // at 27, Müller gets 14 * 33 + 27 = 489, and zz gets 32 * 33 + 32 = 1088, the last one. Mueller
  // is taken as written, with u at 25.
  const Case cases[] = {
      {"aa", 0},
      {"AAron", 0},
      {"Ab", 3},
      {"zz", kPrefixCount - 1},
      {"Ärmel", kPrefixLetters * 1 + 21},  // capital Ä second in the sequence
      {"ärmel", kPrefixLetters * 2 + 21},  // small ä third
      {"MÜller", 14 * kPrefixLetters + 26},
      {"Müller", 14 * kPrefixLetters + 27},
      {"Mueller", 14 * kPrefixLetters + 25},
      {"Straß", 22 * kPrefixLetters + 24},
      {"ßa", 23 * kPrefixLetters},
      {"M", -1},  // one character
      {"", -1},
      {"O'Neill", -1},
      {"M-Bauer", -1},
      {" Maier", -1},
      {"4you", -1},
      {"Émile", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(rankOf(c.name), c.rank) << c.name;
}

TEST(NamePrefixOrder, MaierAndMahlerThenMeyerThenMuellerAndLangLeftOut) {
  const EventStore store = storeOf({"Maier", "Lang", "Mahler", "Müller", "Meyer"});
  EXPECT_EQ(namesInOrder(store, "MA"), (std::vector<std::string>{"Maier", "Mahler", "Meyer", "Müller"}));
  // The start prefix need not occur: mf is 469, so Meyer at 468 is left out and Müller at 489 is
  // the first to follow.
  EXPECT_EQ(namesInOrder(store, "mf"), (std::vector<std::string>{"Müller"}));
  EXPECT_EQ(namesInOrder(store, "AA"), (std::vector<std::string>{"Lang", "Maier", "Mahler", "Meyer", "Müller"}));
}

TEST(NamePrefixOrder, CapitalAndSmallUmlautBetweenAAndB) {
  const EventStore store = storeOf({"Bauer", "ärger", "Zabel", "Ärmel", "Azur", "Abel", "Öztürk", "Ozon", "Pohl"});
  // Öztürk follows Ozon because Ö comes directly after o, ahead of p.
  EXPECT_EQ(namesInOrder(store, "AA"), (std::vector<std::string>{"Abel", "Azur", "Ärmel", "ärger", "Bauer", "Ozon",
                                                                  "Öztürk", "Pohl", "Zabel"}));
}

TEST(NamePrefixOrder, NamesOfNoPrefixAreNeverInTheOrder) {
  const EventStore store = storeOf({"A", "O'Neill", "Ab", "-x", "É"});
  // Even aa, the lowest start, does not bring in names that are too short or have a sign among
  // their first two characters.
  EXPECT_EQ(namesInOrder(store, "AA"), (std::vector<std::string>{"Ab"}));
}

TEST(NamePrefixOrder, ThePromptFieldShowsUpperCaseAndReadsLowerCase) {
  struct Case {
    const char* typed;
    const char* shown;
    const char* prefix;  // the prefix it names
  };
  // A missing place or one without a letter counts as a, so "m" names ma, " z" names az and "1b"
  // names ab.
  const Case cases[] = {
      {"ma", "MA", "ma"}, {"MA", "MA", "ma"}, {"m", "MA", "ma"}, {"", "AA", "aa"},
      {" z", "AZ", "az"}, {"1b", "AB", "ab"}, {"zZ", "ZZ", "zz"},
  };
  for (const Case& c : cases) {
    // Two letters and the closing NUL; showPrefixField rewrites them in place.
    std::array<char, 3> field{};
    setText(field, c.typed);
    showPrefixField(field);
    EXPECT_EQ(std::string(text(field)), c.shown) << c.typed;
    EXPECT_EQ(typedPrefixRank(c.typed), namePrefixRank(c.prefix)) << c.typed;
    // Reading back the displayed text must give the same rank, so the display can replace what was
    // typed without moving the start of the list.
    EXPECT_EQ(typedPrefixRank(c.shown), namePrefixRank(c.prefix)) << c.typed;
  }
}

}  // namespace
}  // namespace zrk
