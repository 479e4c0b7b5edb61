#pragma once
// The stopwatch and the race clock's dialogs.
//
// The race clock is the program's time of day. Starting the stopwatch sets
// it to 00:00:00,00 at the start shot, so every later reading is the race
// time; setting the real time of day again in the time dialog ends it. The
// date dialog sets the date that gives the current year for age classes and
// the date printed in lists. The clock is virtual (platform::RaceClock): none
// of this touches the host's clock, and the clock keeps its own setting
// across a restart.

namespace zrk {

struct Program;

// Asks question 6; on yes sets the race clock to 00:00:00,00, marks the
// stopwatch running and shows the clock. On no nothing changes. Starting
// again while it runs restarts it from zero.
void StartStopwatch(Program& program);

// Reads the race clock into program.finish.timeText and writes it as "[%s]" at
// column 58 of the status line in the status colour. Nothing refreshes it
// by itself.
void ShowClock(Program& program);

// Hours, minutes and seconds (empty fields are 0). 1 when the race clock was
// set, 0 when left with ESC, Strg_C or "< Abbruch >". Values the clock
// refuses show message 36 and return to the hours field.
int TimeDialog(Program& program);

// Day, month and year. 1 when the date was set, 0 when left. Values the
// clock refuses show message 37 and return to the day field.
int DateDialog(Program& program);

}  // namespace zrk
