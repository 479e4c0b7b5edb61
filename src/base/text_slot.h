#pragma once
// Fixed-size NUL-terminated CP437 text slots, as records and files hold them.
// A slot read from a damaged file may lack its NUL: every read here stops at
// the slot's width, so such a text is bounded wherever it is shown, compared
// or copied. Bytes behind the NUL are kept as they stand.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace zrk {

template <std::size_t N>
using TextSlot = std::array<char, N>;

// The text up to the first NUL, never beyond the slot.
template <std::size_t N>
std::string_view text(const TextSlot<N>& slot) {
  const auto end = std::find(slot.begin(), slot.end(), '\0');
  return {slot.data(), static_cast<std::size_t>(end - slot.begin())};
}

// Stores `value`, cut to N - 1 characters, and its NUL; bytes behind the NUL
// stay as they are.
template <std::size_t N>
void setText(TextSlot<N>& slot, std::string_view value) {
  const std::size_t n = std::min(value.size(), N - 1);
  std::copy_n(value.begin(), n, slot.begin());
  slot[n] = '\0';
}

template <std::size_t N>
void clearText(TextSlot<N>& slot) {
  slot[0] = '\0';
}

template <std::size_t N>
bool isEmpty(const TextSlot<N>& slot) {
  return slot[0] == '\0';
}

}  // namespace zrk
