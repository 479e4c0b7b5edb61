#pragma once
// Saving and opening the event file (working directory + DATEI + ".ZRK"),
// and the file commands that use them: New, Open, Save, re-opening the last
// saved event and opening the file named on the command line.
//
// Each command leaves the screen as the command loop expects it back: the
// entry screen, the file name in the title line and the menu states are
// redrawn where the store changed; only the status line is the caller's.

#include <string>
#include <string_view>

#include "app/event_file_save.h"
#include "app/event_path.h"

namespace zrk {

struct Program;

// Reads directory + DATEI + ".ZRK" into the (empty) store. A file that cannot
// be opened clears DATEI (message 23 or the device error); a wrong version or
// a file shorter than its header claims empties the store (message 46).
// Shows DATEI in the title line; does not draw the entry screen.
bool OpenEventFile(Program& program, std::string_view directory);

// Opens lastSaveDirectory + lastFileName; on success the menu states and the
// first record are shown.
bool ReloadLastEvent(Program& program);

// Menu command "Neu": saves (autoSave) or asks (question 1), then empties the
// store and shows the empty record.
void NewCommand(Program& program);
// Menu command "Vorhandene Datei öffnen" (F9): saves or asks (question 3),
// empties the store, lets the user pick a file in the working directory and
// opens it; the working directory is kept for the next save. Redraws the
// entry screen and the menu states.
void OpenCommand(Program& program);
// Menu command "Speichern" (F8, Alt_S, Alt_L, Shift_F9, the title-line file
// name): with records, the space check (message 29) and SaveEventFile; with
// an empty unnamed store, ReloadLastEvent. True when a file was written or
// opened.
bool SaveCommand(Program& program);
// The event file named on the command line (its host text, UTF-8): upper-
// cased, opened when it names a ".ZRK" file, else message 26 and an empty
// event. Records already in the store (a race taken over from a recovery
// copy) are given up only as Open gives them up: saved with autoSave on, else
// after question 3; kept otherwise, and kept after message 26. The working
// directory stays as it was. Redraws the entry screen and the menu states
// when the store changed.
bool OpenFromCommandLine(Program& program, std::string_view argument);

}  // namespace zrk
