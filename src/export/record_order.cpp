/*
 * Selects and sorts the record numbers for the export files. Each public function gives ordered()
 * a test for the records to keep and a sort key, and ordered() does the rest.
 */
#include "export/record_order.h"

#include <algorithm>
#include <cstdint>

#include "core/event_store.h"

namespace zrk {
namespace {

// Records are numbered from 1 and collected in ascending order; the stable sort keeps that order
// among equal keys, which a plain sort would not promise. A negative count reserves nothing and
// skips the loop.
template <typename Keep, typename Key>
std::vector<int> ordered(const EventStore& store, Keep keep, Key key) {
  std::vector<int> records;
  records.reserve(static_cast<std::size_t>(std::max<int>(store.count, 0)));
  for (int k = 1; k <= store.count; ++k)
    if (keep(store.record(k))) records.push_back(k);
  std::stable_sort(records.begin(), records.end(),
                   [&](int a, int b) { return key(store.record(a)) < key(store.record(b)); });
  return records;
}

std::uint16_t unsigned16(std::int16_t value) { return static_cast<std::uint16_t>(value); }

}  // namespace

std::vector<int> RecordsByPlace(const EventStore& store) {
  return ordered(store, [](const ParticipantRecord& r) { return r.PLATZ >= 1; },
                 [](const ParticipantRecord& r) { return r.PLATZ; });
}

std::vector<int> RecordsByClassRank(const EventStore& store) {
  const auto ranked = [&store](const ParticipantRecord& r) {
    // This test must come first, as KL_IDX is the index into the rank counters below.
    if (r.KL_IDX < 1 || r.KL_IDX > 58) return false;
    return r.KLPLATZ >= 1 && r.KLPLATZ <= store.classRankCounters[static_cast<std::size_t>(r.KL_IDX)];
  };
  // Class and rank in one key: class 3, rank 2 gives 3 * 65536 + 2 = 196610. Classes stay apart as
  // long as a rank is below 65536.
  return ordered(store, ranked, [](const ParticipantRecord& r) { return r.KL_IDX * 65536 + r.KLPLATZ; });
}

std::vector<int> RecordsByStartNumber(const EventStore& store) {
  return ordered(store, [](const ParticipantRecord&) { return true; },
                 [](const ParticipantRecord& r) { return unsigned16(r.STNR); });
}

std::vector<int> RecordsPlacedFirst(const EventStore& store) {
  // Place 0 sorts last: one past the highest unsigned place.
  return ordered(store, [](const ParticipantRecord&) { return true; }, [](const ParticipantRecord& r) {
    // A negative place counts as a high one here, -1 as 65535, and so still comes before the
    // unplaced records.
    return r.PLATZ == 0 ? 65536 : static_cast<int>(unsigned16(r.PLATZ));
  });
}

}  // namespace zrk
