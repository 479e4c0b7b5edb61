/*
 * Turns a start number into a placing and reads the race clock into program.timeText. That text is
 * the link between the two: whatever it holds when PlaceTimeListNumber runs becomes the record's
 * time, so it must be filled beforehand. A refused number returns before any place, counter or
 * cursor changes.
 */
#include "finish/time_list_links.h"

#include <string>

#include "app/entry_screen.h"
#include "app/messages.h"
#include "app/program.h"
#include "app/status_line.h"
#include "core/race_time.h"
#include "core/time_list.h"

namespace zrk {
namespace {

// The first record with the start number, in table order; 0 when none.
int recordWithStartNumber(const EventStore& store, int startNumber) {
  // The second bound keeps a count above the table's size from leading past the last record.
  for (int k = 1; k <= store.count && k <= kMaxRecords; ++k)
    if (store.record(k).STNR == startNumber) return k;
  return 0;
}

// Also used for a number already placed, so even that refusal makes k the current record.
void showPlacedRecord(Program& program, int k) {
  program.store.current = static_cast<std::int16_t>(k);
  ShowRecord(program, k, false);
  DrawStatusLine(program);
}

}  // namespace

std::optional<std::chrono::steady_clock::time_point> KeyArrival(const ui::Event&) { return std::nullopt; }

void ReadClockAtKey(Program& program, const ui::Event& key) {
  const std::optional<std::chrono::steady_clock::time_point> arrival = KeyArrival(key);
  const platform::DateTime reading = arrival ? program.host.clock.readAt(*arrival) : program.host.clock.now();
  setText(program.timeText, FormatClock(reading, program.settings.stopwatchMode));
}

bool PlaceTimeListNumber(Program& program, int startNumber) {
  EventStore& store = program.store;
  const int k = recordWithStartNumber(store, startNumber);
  if (k == 0) {
    MessageBox(program.messages(), msg::StartNumberMissing);
    return false;
  }
  ParticipantRecord& record = store.record(k);
  if (record.PLATZ != 0) {
    showPlacedRecord(program, k);
    MessageBox(program.messages(), msg::AlreadyPlaced);
    return false;
  }
  advanceTimeListCursor(program.timeList);
  // Raised before use, since it holds the last place given: with 41 placed, this record gets 42.
  ++store.placed;
  record.PLATZ = store.placed;
  // A class index outside the counters (a damaged file only) gets no rank.
  if (record.KL_IDX >= 0 && record.KL_IDX < kClassCounters) {
    std::int16_t& counter = store.classRankCounters[static_cast<std::size_t>(record.KL_IDX)];
    ++counter;
    record.KLPLATZ = counter;
  }
  record.ZEIT = program.timeText;
  showPlacedRecord(program, k);
  return true;
}

}  // namespace zrk
