#pragma once
// The entry screen moved left. While a finish window stands on the right of
// the screen (the placing windows, the times list), the entry screen is
// drawn 12 columns further left, labels and values together (the values at
// column 23 instead of 35), so that name, class, place and time of the
// record stay visible beside the window.

namespace zrk {

struct Program;

inline constexpr int kLeftShift = 12;

// The whole entry screen moved left, with record k: frame, title line,
// background, scroll bar, labels and values. Drawn before the window opens.
void ShowEntryScreenLeft(Program& program, int k);

// Record k on the moved entry screen: its labels, values and the scroll-bar
// mark. The cells right of the moved values are left as they are, so a
// window standing there stays whole.
void ShowRecordLeft(Program& program, int k);

}  // namespace zrk
