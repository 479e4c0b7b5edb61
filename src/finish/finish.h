#pragma once
// What the finish offers the other subsystems.

#include <span>
#include <string_view>

#include "app/command_table.h"

namespace zrk {

struct Program;

// Places the first record in table order whose start number is
// `startNumber` (above 0) with `time` as its time: the next
// overall place, the next rank in the record's class, ZEIT an exact copy of
// the time text. 1 when placed: the record becomes current and is shown on
// the entry screen moved left beside the finish window, the status line
// redrawn, and the times list's cursor moves on by one. 0 otherwise:
// message 39 when no record has the number; message 40 after showing the
// participant when it is placed already (place, rank and time stay). A
// number of 0 or below places nobody and shows nothing.
int PlaceStartNumber(Program& program, int startNumber, std::string_view time);

// Places everybody anew by their times, fewest seconds first (of equal
// times the record latest in the table first); records without a time or
// with 0 seconds stay unplaced, ZEIT is not changed. Class ranks are counted
// afresh. Message 54 once for every time over the limit, which counts as 61
// seconds. The status line says what runs; the current record (the last one
// placed) is shown at the normal columns afterwards.
void PlaceByTimes(Program& program);

// The finish's part of the program's start, its last step: a machine whose
// clock lost its date is asked for the date before anything is derived from
// it. And of its end: while the race clock still counts race time, the
// operator is offered to set the time of day back.
void StartFinish(Program& program);
void EndFinish(Program& program);

// The commands of the finish: the race clock, placing, the times list and the correction.
std::span<const CommandRow> FinishCommands();

}  // namespace zrk
