#pragma once
// The race clock read for a key. A finisher's time is the race clock at the
// moment the key that places (or captures) arrived, not when the program got
// round to it: a message box, a tone or a redraw in between never moves the
// time recorded for a key already typed.

#include <chrono>
#include <optional>

#include "ui/console.h"

namespace zrk {

struct Program;

// The moment `event` arrived, as the console tells it. The console does not
// stamp its events with their arrival yet, so this is always empty for now
// and the clock is read when the event is handled; once it does, this is
// the one place that takes the stamp from the event.
std::optional<std::chrono::steady_clock::time_point> KeyArrival(const ui::Event& event);

// Reads the race clock as it stood at `arrival` (now when there is none)
// into program.timeText, in the stopwatch mode of the settings.
void ReadClockAtKey(Program& program, std::optional<std::chrono::steady_clock::time_point> arrival);

}  // namespace zrk
