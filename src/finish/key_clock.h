#pragma once
// The race clock read for a key. A finisher's time is the race clock at the
// moment the key that places (or captures) arrived, not when the program got
// round to it: a message box, a tone or a redraw in between never moves the
// time recorded for a key already typed.

#include "ui/console.h"

namespace zrk {

struct Program;

// Reads the race clock as it stood when `key` arrived into program.finish.timeText,
// in the stopwatch mode of the settings.
void ReadClockAtKey(Program& program, const ui::Event& key);

}  // namespace zrk
