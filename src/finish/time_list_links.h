#pragma once
// What the times list reaches outside itself, each through one function: the
// race clock at the moment a key arrived and the placing of a start number.

#include <chrono>
#include <optional>

#include "ui/console.h"

namespace zrk {

struct Program;

// When `key` arrived, by the host's steady clock; none while keys carry no
// moment of their own, and the clock is then read when the key is handled.
std::optional<std::chrono::steady_clock::time_point> KeyArrival(const ui::Event& key);

// Reads the race clock into program.timeText, in the stopwatch mode of the
// settings, as it stood when `key` arrived: a tone, a redraw or a printed
// line after the key never moves its time.
void ReadClockAtKey(Program& program, const ui::Event& key);


// Places the participant with `startNumber` (above 0) with program.timeText
// as time: the next place, the next class rank, the record shown, and the
// times list's cursor one on. False with message 39 (no such start number)
// or 40 (placed already, the participant shown).
bool PlaceTimeListNumber(Program& program, int startNumber);

}  // namespace zrk
