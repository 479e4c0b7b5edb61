/*
 * Places one finisher in the store and then brings the current record, the entry screen, the
 * status line and the times list into line with the result. The outcome of PlaceRecordByNumber
 * decides which of these change.
 */
#include "finish/placing.h"

#include "app/messages.h"
#include "app/program.h"
#include "app/status_line.h"
#include "finish/left_entry_screen.h"
#include "finish/ranking.h"

namespace zrk {
namespace {

// The finisher on the entry screen beside the finish window, with the
// scroll-bar mark and the status line.
void showFinisher(Program& program, int k) {
  // Set first, because DrawStatusLine is not given the record number.
  program.store.current = static_cast<std::int16_t>(k);
  ShowRecordLeft(program, k);
  DrawStatusLine(program);
}

}  // namespace

void AdvanceTimeListCursor(Program& program) { advanceTimeListCursor(program.timeList); }

int PlaceStartNumber(Program& program, int startNumber, std::string_view time) {
  if (startNumber <= 0) return 0;
  const PlacingOutcome outcome = PlaceRecordByNumber(program.store, startNumber, time);
  switch (outcome.result) {
    case Placing::NotFound:
      MessageBox(program.messages(), msg::StartNumberMissing);
      return 0;
    case Placing::AlreadyPlaced:
      showFinisher(program, outcome.record);
      MessageBox(program.messages(), msg::AlreadyPlaced);
      return 0;
    case Placing::Placed:
      // Only this case uses up a list entry; a refused number leaves the cursor on the same time.
      AdvanceTimeListCursor(program);
      showFinisher(program, outcome.record);
      return 1;
  }
  return 0;
}

}  // namespace zrk
