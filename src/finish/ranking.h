#pragma once
// Overall places and class ranks of the store, as pure operations on the
// records: giving one place, closing gaps, placing by times and taking the
// whole placing back. No screen and no message here; the callers show and
// report.
//
// Rules kept by every operation:
// - A record is placed when its PLATZ is not 0; `placed` is the highest
//   place given. It may lie above `count` (a placed runner was deleted), so
//   it is never used as an index.
// - A record's class rank (KLPLATZ) counts the placed records of the same
//   class index (KL-IDX) up to and including it, given in ascending order of
//   place; the counter of each class index ends at the size of the class
//   among the placed.
// - The class index chooses the counter: 0 (the error class "ERR!") to 59.
//   A record whose index lies outside that range, which only a damaged file
//   can bring, is ranked in the error class's counter 0, as a reader of the
//   event file takes such an index; its KL-IDX itself is left as it is.

#include <cstdint>
#include <string_view>

#include "core/event_store.h"
#include "core/race_time.h"

namespace zrk {

// The counter of classRankCounters that ranks a record of class index klIdx.
int ClassCounterIndex(int klIdx);

// Counts one more ranked record in the class of `record` and returns its rank.
std::int16_t NextClassRank(EventStore& store, const ParticipantRecord& record);

// Gives record k the next overall place and the next rank of its class.
void GiveNextPlace(EventStore& store, int k);

// --- Placing one start number ---

enum class Placing {
  Placed,         // the record got the next place, its class rank and the time
  NotFound,       // no record holds the number: message 39
  AlreadyPlaced,  // the first record with the number is placed already: message 40
};

struct PlacingOutcome {
  Placing result = Placing::NotFound;
  int record = 0;  // the first record in table order with the number; 0 when none
};

// Looks for the first record in table order whose STNR is `startNumber`. An
// unplaced one gets the next place, the next rank of its class and `time` as
// ZEIT (copied exactly, an empty text too). A placed one stays as it was.
PlacingOutcome PlaceRecordByNumber(EventStore& store, int startNumber, std::string_view time);

// --- Corrections; each returns the record last given a place (0: none) ---

// Closes the gaps in the places, keeping their order; of records sharing a
// place the one earlier in the table comes first. The first doubled place
// found is resolved by moving every place from it upwards one up (for each
// place the record latest in the table that holds it), so the second of the
// pair follows the first; later doubled places keep their old number, and
// the next run resolves the next one. Unplaced records stay unplaced. All
// class ranks are counted afresh; `placed` becomes the number of places
// given. A place typed above `placed` by hand is renumbered like the others.
int RenumberStorePlaces(EventStore& store);

// Places every record anew by its seconds (in `seconds`, by record number):
// fewest seconds first, among equal seconds the record latest in the table
// first. Records without a time, or whose time gives 0 seconds or less, end
// up unplaced. ZEIT stays as it is. `current` becomes the last record placed,
// or record 1 when nobody was.
int PlaceStoreByTimes(EventStore& store, const SecondsTable& seconds);

// Takes every place, class rank and time back: PLATZ, KLPLATZ 0 and ZEIT
// empty for every record, every counter and `placed` 0, `current` record 1.
void UndoStorePlacing(EventStore& store);

}  // namespace zrk
