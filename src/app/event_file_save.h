#pragma once
// Saving the event file (working directory + DATEI + ".ZRK"), and the rule
// every command follows before it gives up or turns the race in memory into
// something else: save it with autoSave on, else ask.

namespace zrk {

struct Program;

// Writes the store to workingDirectory + DATEI + ".ZRK" through a temporary
// file: the previous file stays as it was unless everything was written.
// No space check and no overwrite question of its own. Shows DATEI in the
// title line and sets lastFileName and lastSaveDirectory. True only when the
// whole file is in place; every failure has shown its message.
bool SaveEventFile(Program& program);

// Before the store is emptied, the program left or the race turned into a
// series: with autoSave on and a named event, saves it (true only when that
// worked); otherwise asks `question` (true for OK), with autoSave on for an
// unnamed event in the wording that says it was never saved.
bool MayDiscardEvent(Program& program, int question);

}  // namespace zrk
