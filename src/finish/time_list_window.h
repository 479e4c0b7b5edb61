#pragma once
// The times list window (F3, Alt_Z): at the finish line one ENTER per runner
// stores the race clock as it stood when the key arrived; Alt_T stores a
// separator. From here the start numbers are assigned to the times
// (assign_times.h), the list is printed as a sheet (time_sheet_print.h) and
// written to ZRK.LST.
//
// Opening empties the list, shows the entry screen 12 columns further left
// and loads ZRK.LST. ESC writes the list and closes only when that worked, so
// no captured time is lost to a full disk; Strg_C closes without writing
// after question 11. Each capture prints its line at once when the printer is
// ready; the printed lines are the paper copy.

#include "ui/console.h"

namespace zrk {

struct Program;

void TimeListWindow(Program& program);

// ENTER in the window: a new last entry with the race clock as it stood when
// `key` arrived, the 650 Hz tone when the beep is on, and the entry's line
// printed when the printer is ready. A full list shows message 41.
void CaptureTime(Program& program, const ui::Event& key);

}  // namespace zrk
