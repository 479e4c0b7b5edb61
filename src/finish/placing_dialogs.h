#pragma once
// The two placing windows at the finish. Both stand on the right of the
// entry screen, which moves 12 columns left meanwhile so that the finisher
// just placed stays visible, and both hand each number to PlaceStartNumber.
// TimeText is emptied when a window opens. On closing, the entry screen
// returns to its columns with the current record (the last one placed).

namespace zrk {

struct Program;

// Start numbers only: ENTER reads the race clock at the moment it arrived
// and places the number typed with that time. An empty field reads the clock
// but places nobody; 30000 and more show message 33. The field is emptied
// after every ENTER. TAB or a click on the status line shows the clock; ESC,
// Strg_C or "< Abbruch >" close the window.
void AutoPlacingDialog(Program& program);

// Start number and time typed (the time field edits TimeText: digits, ":"
// and ","). ENTER in the number field goes to the time field; ENTER in the
// time field places the pair and returns to the number field. After a
// successful placing both fields are emptied; after a refused number (0,
// 30000 and more, messages 39 and 40) only the number field, so the typed
// time serves the corrected number.
void ManualPlacingDialog(Program& program);

}  // namespace zrk
