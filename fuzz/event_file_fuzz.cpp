// The event file reader on arbitrary bytes: it must bring every value into
// range, leave what the file does not hold as it was, and its result must
// survive a write and a second read unchanged.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/event_file.h"
#include "fuzz_check.h"

namespace zrk {
namespace {

using fuzz::require;

constexpr std::int16_t kUntouchedStartNumber = -7;
constexpr std::int16_t kUntouchedCounter = 0x5A5A;
constexpr std::string_view kUntouchedFileName = "BLEIBT";

// A store whose every slot carries a mark, so that a slot the reader should
// leave alone can be told from one it wrote. Built once: the stores of each
// run are copies of it.
const EventStore& markedStore() {
  static const EventStore* const marked = [] {
    auto* store = new EventStore();
    for (ParticipantRecord& record : store->records) {
      record.STNR = kUntouchedStartNumber;
      record.KL_IDX = 77;
    }
    store->classRankCounters.fill(kUntouchedCounter);
    setText(store->header.TITEL, "alt");
    setText(store->header.DATEI, kUntouchedFileName);
    store->workingDirectory = "C:\\ALT\\";
    store->current = 3;
    store->count = 5;
    store->placed = 2;
    return store;
  }();
  return *marked;
}

bool sameHeaderFields(const EventHeader& a, const EventHeader& b) {
  return a.TITEL == b.TITEL && a.JAHR == b.JAHR && a.LAUFBEZ == b.LAUFBEZ && a.AKVORSATZ == b.AKVORSATZ;
}

// What the file holds of a store: header fields, counts, counters 1..58 and
// records 1..count.
bool sameFileContent(const EventStore& a, const EventStore& b) {
  if (!sameHeaderFields(a.header, b.header) || a.count != b.count || a.placed != b.placed ||
      a.current != b.current)
    return false;
  for (int k = 1; k <= kStoredClassCounters; ++k)
    if (a.classRankCounters[static_cast<std::size_t>(k)] != b.classRankCounters[static_cast<std::size_t>(k)])
      return false;
  for (int k = 1; k <= a.count; ++k)
    if (!(a.record(k) == b.record(k))) return false;
  return true;
}

void checkRangesAfterRead(const EventStore& store, std::size_t fileSize) {
  require(store.count >= 0 && store.count <= kMaxRecords);
  require(store.placed >= 0);  // it may lie above count: a placed runner deleted
  require(store.current == (store.count > 0 ? 1 : 0));
  // Every record taken over came whole from the file.
  require(kEventHeaderSize + kRecordSize * static_cast<std::size_t>(store.count) <= fileSize ||
          store.count == 0);
  for (int k = 1; k <= store.count; ++k) {
    const ParticipantRecord& record = store.record(k);
    require(record.KL_IDX >= 0 && record.KL_IDX <= kStoredClassCounters);
    require(record.GESCHLECHT[1] == '\0');
  }
}

void checkUntouchedParts(const EventStore& store) {
  require(text(store.header.DATEI) == kUntouchedFileName);
  require(store.workingDirectory == "C:\\ALT\\");
  require(store.classRankCounters[0] == kUntouchedCounter);
  require(store.classRankCounters[kClassCounters - 1] == kUntouchedCounter);
  for (int k = store.count + 1; k <= kMaxRecords; ++k) require(store.record(k).STNR == kUntouchedStartNumber);
}

}  // namespace
}  // namespace zrk

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zrk;
  const std::span<const std::uint8_t> bytes(data, size);

  static EventStore store;
  static EventStore again;
  store = markedStore();
  const EventFileRead result = decodeEventFile(bytes, store);
  if (result == EventFileRead::BadVersion) {
    require(sameFileContent(store, markedStore()));
    checkUntouchedParts(store);
    return 0;
  }
  checkRangesAfterRead(store, size);
  checkUntouchedParts(store);

  // Written and read again, the store is the same, and so is its image.
  const std::vector<std::uint8_t> image = encodeEventFile(store);
  require(image.size() == kEventHeaderSize + kRecordSize * static_cast<std::size_t>(store.count));
  again = markedStore();
  require(decodeEventFile(image, again) == EventFileRead::Ok);
  require(sameFileContent(store, again));
  require(encodeEventFile(again) == image);
  return 0;
}
