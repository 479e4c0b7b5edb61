#pragma once
// What the printed lists build their lines from: the lines are given as
// printf formats over the records' fixed text slots, and most lists show the
// surname and first name joined.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/text_slot.h"

namespace zrk {

struct ParticipantRecord;

// printf into a string of whatever length the line takes.
std::string formatLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A slot's text, NUL-terminated for a "%s": never longer than the slot, even
// when a damaged slot lacks its NUL.
template <std::size_t N>
struct SlotText {
  std::array<char, N + 1> chars{};
  const char* c_str() const { return chars.data(); }
};

template <std::size_t N>
SlotText<N> cstr(const TextSlot<N>& slot) {
  SlotText<N> out;
  const std::string_view t = text(slot);
  std::copy(t.begin(), t.end(), out.chars.begin());
  return out;
}

// A rule line: `indent` blanks, `width` double lines "═" and "\n\r".
template <std::size_t Indent, std::size_t Width>
struct RuleLine {
  std::array<char, Indent + Width + 2> chars{};
  constexpr RuleLine() {
    for (std::size_t i = 0; i < Indent; ++i) chars[i] = ' ';
    for (std::size_t i = Indent; i < Indent + Width; ++i) chars[i] = '\xCD';  // "═" in code page 437
    chars[Indent + Width] = '\n';
    chars[Indent + Width + 1] = '\r';
  }
  constexpr std::string_view view() const { return {chars.data(), chars.size()}; }
};
template <std::size_t Indent, std::size_t Width>
inline constexpr RuleLine<Indent, Width> kRuleLine{};

// NAME, ", " and VORNAME joined, then cut to its first `width` characters.
std::string joinedName(const ParticipantRecord& record, std::size_t width);

}  // namespace zrk
