#pragma once
// The part of the program's start and end that every program has: the main
// screen built from the program's command rows, the settings file, a new
// event shown; and what a terminal that went away leaves to save.

namespace zrk {

struct Program;

// The date read, the menu bar and the main screen's zones built from
// program.commands, ZRK.INI read (message 21 when it is not), a new event
// shown.
void StartMainScreen(Program& program);

// The terminal went away (hang-up, closed window) or the program was told to
// end without a quit: nothing is written over the user's files that a quit
// would not write (a named event with autoSave on is saved); the recovery
// copy holds the rest for the next start.
void SaveOnLostTerminal(Program& program);

}  // namespace zrk
