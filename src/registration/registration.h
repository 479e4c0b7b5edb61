#pragma once
// What registration offers the other subsystems, and the one header of
// registration they may include: the entry form's two modes (the form itself
// is in entry_form.h).

#include <span>

#include "app/command_table.h"

namespace zrk {

struct Program;

// New-entry mode from field `startField` (1..11; any other starts at 1) with
// the cursor at `startColumn`. Needs room for a record. Ends with count and
// current on the last record kept; the caller shows it and refreshes the
// menu states.
void NewEntryForm(Program& program, int startField = 1, int startColumn = 0);

// Edit mode on the current record from field `startField` (1..13) with the
// cursor at `startColumn`. A click on a field ends the mode and starts it
// anew in that field, as the main screen does with such a click; any other
// click ends the mode and is read again by the main screen.
void EditEntryForm(Program& program, int startField = 1, int startColumn = 0);

// The commands of registration: entries, finding, deleting and the event's title.
std::span<const CommandRow> RegistrationCommands();

}  // namespace zrk
