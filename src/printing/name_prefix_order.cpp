/*
 * Ranks names by their first two letters and lists record numbers in that order. A table built at
 * compile time maps each character to its place in the letter sequence, and two places combine
 * into one rank. The sort counts records per rank, while the prompt's field is turned into a rank
 * on the same scale, so the typed prefix can serve as the lower bound.
 */
#include "printing/name_prefix_order.h"

#include <array>

#include "core/event_store.h"

namespace zrk {
namespace {

constexpr std::uint8_t kCapitalAUmlaut = 142, kSmallAUmlaut = 132;
constexpr std::uint8_t kCapitalOUmlaut = 153, kSmallOUmlaut = 148;
constexpr std::uint8_t kSharpS = 225;
constexpr std::uint8_t kCapitalUUmlaut = 154, kSmallUUmlaut = 129;

// A letter's place here is its index, so 'a' is 0, 'b' is 3 and 'z' is 32. Reordering the entries
// reorders the lists.
constexpr std::array<std::uint8_t, kPrefixLetters> kSequence = {
    'a', kCapitalAUmlaut, kSmallAUmlaut, 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o',
    kCapitalOUmlaut, kSmallOUmlaut, 'p', 'q', 'r', 's', kSharpS, 't', 'u', kCapitalUUmlaut, kSmallUUmlaut, 'v',
    'w', 'x', 'y', 'z'};

constexpr std::array<std::int8_t, 256> letterIndexTable() {
  std::array<std::int8_t, 256> table{};
  // Index 0 is a real letter, so characters outside the sequence need -1.
  table.fill(-1);
  for (std::size_t i = 0; i < kSequence.size(); ++i) {
    table[kSequence[i]] = static_cast<std::int8_t>(i);
    if (kSequence[i] >= 'a' && kSequence[i] <= 'z') table[kSequence[i] - 'a' + 'A'] = static_cast<std::int8_t>(i);
  }
  return table;
}
constexpr std::array<std::int8_t, 256> kLetterIndex = letterIndexTable();

bool isPlainLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

int prefixLetterIndex(std::uint8_t ch) { return kLetterIndex[ch]; }

int namePrefixRank(std::string_view name) {
  if (name.size() < 2) return -1;
  const int first = prefixLetterIndex(static_cast<std::uint8_t>(name[0]));
  const int second = prefixLetterIndex(static_cast<std::uint8_t>(name[1]));
  if (first < 0 || second < 0) return -1;
  // The pair is a two-digit number in base 33: "Ba" gives 3 * 33 + 0 = 99, and "zz" gives 32 * 33
  // + 32 = 1088, the highest rank.
  return first * kPrefixLetters + second;
}

std::vector<int> recordsInPrefixOrder(const EventStore& store, int firstRank) {
  // Names without a prefix have rank -1. A negative bound would let them through the tests below
  // and into the counts.
  if (firstRank < 0) firstRank = 0;
  // A counting sort by prefix keeps store order within each prefix.
  std::array<int, kPrefixCount + 1> start{};
  std::vector<int> ranks(static_cast<std::size_t>(store.count) + 1, -1);
  for (int k = 1; k <= store.count; ++k) {
    const int rank = namePrefixRank(text(store.record(k).NAME));
    ranks[static_cast<std::size_t>(k)] = rank;
    // Counting one slot higher makes the running sum turn start[rank] into the number of records
    // with a smaller rank, which is the first position for this rank.
    if (rank >= firstRank) ++start[static_cast<std::size_t>(rank) + 1];
  }
  for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
  std::vector<int> records(static_cast<std::size_t>(start.back()));
  for (int k = 1; k <= store.count; ++k) {
    const int rank = ranks[static_cast<std::size_t>(k)];
    // Each record takes its rank's next free position. With two records of rank 0 and one of rank
    // 3, start[3] is 2, so the latter lands at index 2.
    if (rank >= firstRank) records[static_cast<std::size_t>(start[static_cast<std::size_t>(rank)]++)] = k;
  }
  return records;
}

void showPrefixField(std::span<char> field) {
  if (field.size() < 3) return;
  for (std::size_t i = 0; i < 2; ++i) {
    const char c = field[i];
    // An umlaut is no plain letter here and becomes 'A' as well.
    field[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : isPlainLetter(c) ? c : 'A';
  }
  field[2] = '\0';
}

int typedPrefixRank(std::string_view field) {
  int rank = 0;
  for (std::size_t i = 0; i < 2; ++i) {
    // A missing second letter counts as a: "B" gives 3 * 33 + 0 = 99, the start of "ba".
    const char c = i < field.size() && isPlainLetter(field[i]) ? field[i] : 'a';
    rank = rank * kPrefixLetters + prefixLetterIndex(static_cast<std::uint8_t>(c));
  }
  return rank;
}

}  // namespace zrk
