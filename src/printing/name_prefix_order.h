#pragma once
// The two-letter prefix order of the lists by name (the report, the
// alphabetical list and its list file).
//
// The letters run a, Ä, ä, b, c, ..., o, Ö, ö, p, ..., s, ß, t, u, Ü, ü, v,
// ..., z: each umlaut after its vowel, the capital first, ß after s. A prefix
// is a pair of these letters, the second running fastest (aa, aÄ, aä, ab,
// ..., az, Äa, ...). A name belongs to the prefix of its first two
// characters, A-Z counting as a-z; every other character must be the very
// letter of the sequence, so a capital and a small umlaut are two prefixes.
// A name of one character, or one whose first or second character is not in
// the sequence (a blank, hyphen, apostrophe, digit, another accented
// letter), belongs to no prefix and is left out. Within a prefix the records
// keep store order: the order looks no further than two characters.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "printing/printing.h"

namespace zrk {

struct EventStore;

inline constexpr int kPrefixLetters = 33;
inline constexpr int kPrefixCount = kPrefixLetters * kPrefixLetters;  // aa .. zz

// The position 0..32 of a CP437 character in the letter sequence (A-Z at the
// place of a-z), or -1 when it is none of them.
int prefixLetterIndex(std::uint8_t ch);

// The start prompt's two-letter field. Shown: two letters in upper case, a
// position that holds no letter a-z or A-Z (an empty one) shows "A".
// Applied after every edit.
void showPrefixField(std::span<char> field);
// The prefix a field names: its letters taken in lower case, a position
// without a letter a-z or A-Z taken as a.
int typedPrefixRank(std::string_view field);

}  // namespace zrk
