#include "finish/ranking.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <limits>

namespace zrk {
namespace {

constexpr std::int16_t kHighestNumber = std::numeric_limits<std::int16_t>::max();

// One up, but never past the largest number a field holds: a damaged file
// may bring a count or a place there, and it must not turn negative.
std::int16_t oneUp(std::int16_t value) { return value < kHighestNumber ? static_cast<std::int16_t>(value + 1) : value; }

int recordCount(const EventStore& store) { return std::clamp<int>(store.count, 0, kMaxRecords); }

// Every counter and every record's class rank back to 0.
void clearClassRanks(EventStore& store) {
  store.classRankCounters.fill(0);
  for (int k = 1; k <= recordCount(store); ++k) store.record(k).KLPLATZ = 0;
}

// Record numbers, at most one per record of the store.
struct RecordList {
  std::array<std::int16_t, kMaxRecords> numbers{};
  std::size_t size = 0;

  void add(int k) { numbers[size++] = static_cast<std::int16_t>(k); }
  std::int16_t* begin() { return numbers.data(); }
  std::int16_t* end() { return numbers.data() + size; }
};

// The records whose place lies above `below`, ordered by place, then by
// table order.
RecordList placesAbove(const EventStore& store, int below) {
  RecordList list;
  for (int k = 1; k <= recordCount(store); ++k)
    if (store.record(k).PLATZ > below) list.add(k);
  std::sort(list.begin(), list.end(), [&](std::int16_t a, std::int16_t b) {
    const int pa = store.record(a).PLATZ, pb = store.record(b).PLATZ;
    return pa != pb ? pa < pb : a < b;
  });
  return list;
}

// Moves the places from `from` upwards one up to make room for a second
// record holding `from`: of the records holding one place only the one
// latest in the table moves. Every place up to `placed` moves, and a place
// typed above `placed` by hand as well, so that nothing is left to collide.
void shiftPlacesUp(EventStore& store, int from) {
  std::bitset<kHighestNumber + 1> moved;
  int top = store.placed;
  for (int k = 1; k <= recordCount(store); ++k) top = std::max<int>(top, store.record(k).PLATZ);
  for (int k = recordCount(store); k >= 1; --k) {
    ParticipantRecord& record = store.record(k);
    const int place = record.PLATZ;
    if (place < from || place > top || moved[static_cast<std::size_t>(place)]) continue;
    moved[static_cast<std::size_t>(place)] = true;
    record.PLATZ = oneUp(record.PLATZ);
  }
  store.placed = oneUp(store.placed);
}

}  // namespace

int ClassCounterIndex(int klIdx) { return klIdx >= 0 && klIdx < kClassCounters ? klIdx : 0; }

std::int16_t NextClassRank(EventStore& store, const ParticipantRecord& record) {
  std::int16_t& counter = store.classRankCounters[static_cast<std::size_t>(ClassCounterIndex(record.KL_IDX))];
  counter = oneUp(counter);
  return counter;
}

void GiveNextPlace(EventStore& store, int k) {
  ParticipantRecord& record = store.record(k);
  store.placed = oneUp(store.placed);
  record.PLATZ = store.placed;
  record.KLPLATZ = NextClassRank(store, record);
  store.current = static_cast<std::int16_t>(k);
}

PlacingOutcome PlaceRecordByNumber(EventStore& store, int startNumber, std::string_view time) {
  for (int k = 1; k <= recordCount(store); ++k) {
    ParticipantRecord& record = store.record(k);
    if (record.STNR != startNumber) continue;
    if (record.PLATZ != 0) return {Placing::AlreadyPlaced, k};
    GiveNextPlace(store, k);
    setText(record.ZEIT, time);
    return {Placing::Placed, k};
  }
  return {Placing::NotFound, 0};
}

int RenumberStorePlaces(EventStore& store) {
  clearClassRanks(store);
  int next = 0;
  int last = 0;
  bool resolved = false;
  RecordList order = placesAbove(store, 0);
  std::size_t i = 0;
  while (i < order.size) {
    const int place = store.record(order.numbers[i]).PLATZ;
    std::size_t end = i + 1;
    while (end < order.size && store.record(order.numbers[end]).PLATZ == place) ++end;

    // The first record holding the place takes the next number.
    last = order.numbers[i];
    ParticipantRecord& first = store.record(last);
    first.PLATZ = static_cast<std::int16_t>(++next);
    first.KLPLATZ = NextClassRank(store, first);

    if (!resolved && end - i > 1) {
      // The second holder moves up with every place above; the places above
      // are then taken in their new order.
      shiftPlacesUp(store, place);
      resolved = true;
      order = placesAbove(store, place);
      i = 0;
      continue;
    }
    i = end;  // further holders of an already resolved doubled place keep it
  }
  store.placed = static_cast<std::int16_t>(next);
  if (last != 0) store.current = static_cast<std::int16_t>(last);
  return last;
}

int PlaceStoreByTimes(EventStore& store, const SecondsTable& seconds) {
  const int count = recordCount(store);
  clearClassRanks(store);
  store.placed = 0;
  store.current = static_cast<std::int16_t>(count > 0 ? 1 : 0);
  RecordList order;
  for (int k = 1; k <= count; ++k) {
    ParticipantRecord& record = store.record(k);
    record.PLATZ = 0;
    if (seconds[static_cast<std::size_t>(k)] > 0.0 && !isEmpty(record.ZEIT)) order.add(k);
  }
  // Fewest seconds first; of equal times the one latest in the table.
  std::sort(order.begin(), order.end(), [&](std::int16_t a, std::int16_t b) {
    const double sa = seconds[static_cast<std::size_t>(a)], sb = seconds[static_cast<std::size_t>(b)];
    return sa != sb ? sa < sb : a > b;
  });
  for (const std::int16_t k : order) GiveNextPlace(store, k);
  return order.size == 0 ? 0 : order.numbers[order.size - 1];
}

void UndoStorePlacing(EventStore& store) {
  const int count = recordCount(store);
  store.classRankCounters.fill(0);
  store.placed = 0;
  for (int k = 1; k <= count; ++k) {
    ParticipantRecord& record = store.record(k);
    record.KLPLATZ = 0;
    record.PLATZ = 0;
    clearText(record.ZEIT);
  }
  store.current = static_cast<std::int16_t>(count > 0 ? 1 : 0);
}

}  // namespace zrk
