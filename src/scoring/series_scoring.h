#pragma once
// Series scoring: the participants of the event in memory who also ran in
// another, placed race get that race's time added to theirs, everybody else
// drops out, and the event becomes the series (JAHR + "SERIE"). The caller
// places everybody anew by the summed times. Repeated with further race
// files, the series runs on over several races.

#include <span>
#include <string_view>

#include "core/event_store.h"

namespace zrk {

struct Program;

struct SeriesApplied {
  int pairs = 0;      // how many participants were matched
  int overLimit = 0;  // times or sums over 3 500 000 s, each counted as 61 s (message 54 each)
};

// Applies the other race's records to the store (see series_match.h for who
// matches whom). Without a pair nothing changes. Otherwise every matched
// record takes the other race's start number, its time summed with the
// other's (H:MM:SS, the fraction cut) and its team number only where both
// races carry the same one; every other record drops out (no start number,
// no time, team number, class rank or place). The event is renamed: JAHR
// becomes the other year when that is one or two digits (else it stays),
// LAUFBEZ "SERIE", DATEI JAHR + "SERIE", TITEL "SERIE '" + JAHR.
SeriesApplied ApplySeries(EventStore& store, std::span<const ParticipantRecord> other, std::string_view otherYear);

// Reads directory + name + ".ZRK" whole and applies it: message 53 when it
// is not placed, 46 for a wrong version or a file cut short or with a
// negative count, 55 when nobody matched or the file
// cannot be opened, 54 for each time over the limit; a device error shows
// its own message and applies nothing. True when the series was applied;
// the caller then places by times.
bool SeriesScoring(Program& program, std::string_view directory, std::string_view name);

// The menu command, once the race is saved (autoSave) or question 4 was
// answered: the file dialog "  »Serienwertung«" in the working directory,
// SeriesScoring and PlaceByTimes; DATEI is restored when it failed, the
// working directory always.
void SeriesDialogAndScoring(Program& program);

}  // namespace zrk
