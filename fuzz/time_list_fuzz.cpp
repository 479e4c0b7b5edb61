// The times-list reader on arbitrary bytes, then the list operations driven
// by the same bytes: count and cursor stay in range, the entries past the
// count stay blank, and the list survives a write and a second read.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/time_list.h"
#include "fuzz_check.h"

namespace zrk {
namespace {

using fuzz::require;

// Count, cursor and scroll mark; the entries themselves only when `entries`
// is set, as checking all 999 after every step would make the target slow.
void checkInvariants(const TimeList& list, bool entries) {
  require(list.timeListCount >= 0 && list.timeListCount <= kTimeListCapacity);
  require(list.timeListCursor >= 1 && list.timeListCursor <= list.timeListCount + 1);
  const int mark = scrollMarkPosition(list);
  require(mark >= 0 && mark < kScrollPositions);
  if (!entries) return;
  for (int k = 1; k <= list.timeListCount; ++k) require(text(list.entry(k)).size() <= kTimeListEntryWidth);
  for (int k = list.timeListCount + 1; k <= kTimeListCapacity; ++k) require(text(list.entry(k)) == kBlankEntry);
}

bool sameList(const TimeList& a, const TimeList& b) {
  if (a.timeListCount != b.timeListCount || a.timeListCursor != b.timeListCursor) return false;
  for (int k = 1; k <= a.timeListCount; ++k)
    if (text(a.entry(k)) != text(b.entry(k))) return false;
  return true;
}

void applyOperation(TimeList& list, std::uint8_t op) {
  switch (op % 16) {
    case 0: appendTime(list, "0:01:02"); break;
    case 1: appendSeparator(list); break;
    case 2: insertPlaceholder(list); break;
    case 3: deleteAtCursor(list); break;
    case 4: cursorUp(list); break;
    case 5: cursorDown(list); break;
    case 6: cursorPageUp(list); break;
    case 7: cursorPageDown(list); break;
    case 8: cursorToStart(list); break;
    case 9: cursorToEnd(list); break;
    case 10: cursorToScrollPosition(list, op / 16 - 3); break;
    case 11: skipSeparatorsAtCursor(list); break;
    case 12: advanceTimeListCursor(list); break;
    case 13: setTimeListEntry(list, op / 16, op & 32 ? "-" : "NEUE ZEIT ZU LANG"); break;
    case 14: {
      const AssignCheck check = checkAssignAtCursor(list);
      require(check != AssignCheck::PastEnd || list.timeListCursor == list.timeListCount + 1);
      break;
    }
    default: {
      const SheetStart start = checkSheetStart(list, op / 16);
      if (!start.tooHigh) require(timeSheetLine(list, start.first).size() <= 3 * 25 + 4);
      break;
    }
  }
}

void reassignOnce(TimeList& list, std::span<const std::uint8_t> places) {
  static EventStore store;
  store = EventStore{};
  const int n = static_cast<int>(std::min<std::size_t>(places.size(), 40));
  for (int k = 1; k <= n; ++k) store.record(k).PLATZ = static_cast<std::int16_t>(places[static_cast<std::size_t>(k - 1)] % 50);
  store.count = static_cast<std::int16_t>(n);
  store.placed = static_cast<std::int16_t>(n / 2);
  const Reassignment r = reassignTimes(list, store);
  require(r.recordsGiven >= 0 && r.recordsGiven <= n);
  require(r.lastRecord >= 0 && r.lastRecord <= n);
}

}  // namespace
}  // namespace zrk

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zrk;
  const std::span<const std::uint8_t> bytes(data, size);

  static TimeList list;
  static TimeList again;
  decodeTimeList(bytes, list);
  checkInvariants(list, true);
  require(kTimeListHeadSize + kTimeListEntrySize * static_cast<std::size_t>(list.timeListCount) <= size ||
          list.timeListCount == 0);

  const std::vector<std::uint8_t> image = encodeTimeList(list);
  require(decodeTimeList(image, again) == TimeListRead::Ok);
  require(sameList(list, again));
  require(encodeTimeList(again) == image);

  // The bytes again, now as a script of operations on the list just read.
  for (const std::uint8_t op : bytes.first(std::min<std::size_t>(size, 1024))) {
    applyOperation(list, op);
    checkInvariants(list, false);
  }
  checkInvariants(list, true);
  reassignOnce(list, bytes);
  checkInvariants(list, true);
  return 0;
}
