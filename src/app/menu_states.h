#pragma once
// Which menu items are available, from the number of records and placings.

namespace zrk {

struct Program;

// Enables and greys items by count and placed, reads the program's date for
// the status line and redraws the menu bar.
void RefreshMenuStates(Program& program);
// Greys the items that need records (an empty, new event).
void GreyForNewEvent(Program& program);

}  // namespace zrk
