#pragma once
// The one event loop: menu commands, keys and clicks on the main screen
// become command codes and go to the part that carries them out.

#include <optional>

#include "ui/zones.h"

namespace zrk {

struct Program;

// Zones of the main screen: 0..12 the value fields, 13 the file name in the
// title line, 14 and 15 the halves of the status line, 16 and 17 the scroll
// arrows, 18 the scroll bar.
ui::ZoneSet MainScreenZones();

// The command a key stands for on the main screen, given the store's state.
std::optional<int> CommandForKey(const Program& program, int key);

// Carries out command `code`. `field` and `column` say where an edit from a
// clicked field starts (commands 21 and 201).
void Dispatch(Program& program, int code, int field = 1, int column = 0);

// Runs until a command asks to quit.
void RunCommandLoop(Program& program);

}  // namespace zrk
