#pragma once
// Finish times: the text forms of the race clock, the conversion of a time
// text into seconds and back, and the table of seconds of all participants.
//
// A time lives in the record as text (ZEIT) and is stored as produced; it is
// converted to seconds only to compare or add times. Converted values are
// limited to 3 500 000 seconds: beyond that message 54 is shown and 61 is
// used instead; the caller shows the message.

#include <array>
#include <string>
#include <string_view>

#include "core/event_store.h"
#include "base/text_slot.h"
#include "platform/clock.h"

namespace zrk {

// A finish time as text: ZEIT of the record, and the shared TimeText buffer
// (10 characters and the NUL).
using RaceTime = TextSlot<11>;
using TimeText = TextSlot<11>;

inline constexpr double kTimeLimitSeconds = 3'500'000.0;
inline constexpr double kOverLimitSeconds = 61.0;

// The clock reading in the form of stopwatch mode 0..3 (another mode is
// taken as 0):
//   0  H:MM:SS below 10 hours, HH:MM:SS from 10 hours
//   1  MM:SS in the first 100 minutes (1:05:30 as 65:30), then H:MM:SS with
//      only the last digit of the hour
//   2  MM:SS,t in the first hour, H:MM:SS,t below 10 hours, HH:MM:SS,t
//   3  MM:SS,hh, minutes plus 60 in the first 100 minutes; the hour is never
//      shown
// t is the tenth cut from the hundredths, not rounded.
std::string FormatClock(const platform::DateTime& time, int stopwatchMode);

// Reads the race clock into `timeText` in the form of `stopwatchMode`.
void ReadClock(const platform::RaceClock& clock, int stopwatchMode, TimeText& timeText);

// The seconds of a time text, read from its end: the fraction behind the last
// ',' or '.' (one digit tenths, else the first two digits hundredths), then
// seconds, minutes and hours separated by ':'. Text that is not a time gives
// 0. No limit applied; not finite for absurd exponents.
double TimeToSecondsUnchecked(std::string_view text);

// Seconds of a time text, limited: a total at or above 3 500 000 seconds (or
// one that is not a number at all) gives 61 and marks the time as over the
// limit, for which the caller shows message 54.
struct LimitedSeconds {
  double value = 0.0;
  bool overLimit = false;
};
LimitedSeconds TimeToSeconds(std::string_view text);

// Writes H:MM:SS (hours without leading zeros) into `timeText`, the fraction
// cut towards zero. The buffer holds totals below 10 000 hours; a larger
// total is written as 9999:59:59, a negative one or NaN as 0:00:00.
void SecondsToTimeText(double seconds, TimeText& timeText);

// The seconds of every record by record number; 0 for a record without time
// and for the unused slot 0 and the slots past `count`.
using SecondsTable = std::array<double, kMaxRecords + 1>;

// Fills `table` from the ZEIT of records 1..count; a time over the limit
// counts as 61 seconds. Returns how many were over the limit: message 54 is
// shown once for each.
int ComputeAllSeconds(const EventStore& store, SecondsTable& table);

}  // namespace zrk
