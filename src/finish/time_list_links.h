#pragma once
// What the times list reaches outside itself, each through one function: the
// race clock at the moment a key arrived, the printer (its readiness and the
// jobs the list prints) and the placing of a start number.

#include <chrono>
#include <optional>
#include <string_view>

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

// The printer counts as ready only with its status byte exactly 0x90.
bool TimeListPrinterReady(Program& program);
// A line printed on its own at a capture, a job of its own: a printer with a
// driver gets such lines gathered into pages. A device error is shown.
void PrintCapturedLine(Program& program, std::string_view cp437);
// The times sheet as one job; a device error is shown.
void PrintSheet(Program& program, std::string_view cp437);

// Places the participant with `startNumber` (above 0) with program.timeText
// as time: the next place, the next class rank, the record shown, and the
// times list's cursor one on. False with message 39 (no such start number)
// or 40 (placed already, the participant shown).
bool PlaceTimeListNumber(Program& program, int startNumber);

}  // namespace zrk
