#pragma once
// While a finish window stands on the right of the screen (the placing
// windows, the times list), the entry screen is drawn 12 columns further
// left (the values at column 23 instead of 35), so that name, class, place
// and time of the record stay visible beside the window.

#include "app/entry_screen.h"

namespace zrk {

inline constexpr int kLeftShift = 12;

inline void ShowEntryScreenLeft(Program& program, int k) { ShowEntryScreenMovedLeft(program, k, kLeftShift); }
inline void ShowRecordLeft(Program& program, int k) { ShowRecordMovedLeft(program, k, kLeftShift); }

}  // namespace zrk
