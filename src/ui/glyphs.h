#pragma once
// The code page 437 glyphs of scroll bars and their arrows.

#include <cstdint>

#include "base/cp437.h"

namespace zrk::ui::glyph {

inline constexpr std::uint8_t kShade = 0xB1;     // ▒ the bar
inline constexpr std::uint8_t kBlock = 0xDB;     // █ the mark on the bar
inline constexpr std::uint8_t kArrowUp = 24;     // ↑
inline constexpr std::uint8_t kArrowDown = 25;   // ↓
inline constexpr std::uint8_t kArrowRight = 26;  // →
inline constexpr std::uint8_t kArrowLeft = 27;   // ←

static_assert(cp437::kGlyphs[kShade] == U'▒' && cp437::kGlyphs[kBlock] == U'█');
static_assert(cp437::kGlyphs[kArrowUp] == U'↑' && cp437::kGlyphs[kArrowDown] == U'↓');
static_assert(cp437::kGlyphs[kArrowRight] == U'→' && cp437::kGlyphs[kArrowLeft] == U'←');

}  // namespace zrk::ui::glyph
