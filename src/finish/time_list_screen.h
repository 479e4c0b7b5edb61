#pragma once
// The times list window: its frame, the box of ten entries with their
// numbers and the selection mark ◄, the scroll bar in the right frame, and
// the two views drawn into it: the capture view (the last ten entries, the
// newest at the bottom) and the assignment view (ten entries from the cursor
// on, the start-number field below).

#include <string_view>

#include "base/cp437.h"
#include "ui/line_editor.h"
#include "ui/screen.h"

namespace zrk {

struct Program;

namespace timelist {

inline constexpr ui::Rect kWindow{52, 4, 75, 20};
inline constexpr int kBoxColumn = 59;
inline constexpr int kBoxTop = 5;
inline constexpr int kBoxBottom = 16;
inline constexpr int kFirstRow = 6;   // the list's ten rows
inline constexpr int kLastRow = 15;
inline constexpr int kRows = kLastRow - kFirstRow + 1;
inline constexpr int kEntryColumn = 60;
inline constexpr int kEntryWidth = 10;
inline constexpr int kMarkColumn = 71;
inline constexpr int kNumberColumn = 54;  // "%d." of the entry at the mark
inline constexpr int kScrollColumn = 75;  // the window's right frame
inline constexpr int kNumberFieldRow = 17;
inline constexpr int kNumberFieldColumn = 67;
inline constexpr int kNumberFieldWidth = 5;
inline constexpr int kDividerRow = 18;
inline constexpr int kCancelColumn = 61;
inline constexpr int kCancelRow = 19;

inline constexpr std::string_view kEmptyList = "»»»ZEIT«««"_cp;
inline constexpr std::string_view kPastEnd = "»»»ENDE«««"_cp;
inline constexpr std::uint8_t kMark = 17;  // ◄
static_assert(cp437::kGlyphs[kMark] == U'◄');

// The start-number field of the assignment view, and the entry on list row
// `offset` (0..9) as edited in place.
ui::Field NumberField();
ui::Field ListEntryField(int offset);

// 150 Hz for 75 ms when the beep setting is on: a key that cannot act.
void RefusalBeep(Program& program);

// Opens the window over the shifted entry screen and draws what stays: the
// box, the scroll bar without a mark, the divider and "< Abbruch >".
void OpenTimeListWindow(Program& program);

// The last ten entries, the newest on the bottom row with its number and the
// mark; "»»»ZEIT«««" there for an empty list. The start-number row is blank
// and the scroll bar has no mark.
void ShowCaptureView(Program& program);

// Ten entries from the cursor on, the cursor's on the top row with its
// number and the mark, or "»»»ENDE«««" when the cursor lies after the last
// entry; the scroll-bar mark; the start-number label and field (`number`,
// blank when 0).
void ShowAssignView(Program& program, int number);

}  // namespace timelist
}  // namespace zrk
