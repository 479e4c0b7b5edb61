// The recovery copy's reader on arbitrary bytes: a damaged copy changes
// nothing; a copy it takes leaves every value in range, and written again it
// reads back the same. The first byte chooses what the rest is: a whole
// copy as it stands on disk, or a journal behind a small image of a race,
// so that the journal's reader is reached as often as the image's.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/event_file.h"
#include "core/recovery_image.h"
#include "core/recovery_journal.h"
#include "fuzz_check.h"

namespace {

using namespace zrk;

// A race of two entrants and three times, as the image of a copy.
const std::vector<std::uint8_t>& smallImage() {
  static const std::vector<std::uint8_t> image = [] {
    auto store = std::make_unique<EventStore>();
    store->count = 2;
    store->record(1).STNR = 1;
    store->record(2).STNR = 2;
    setText(store->header.DATEI, "95LAUF");
    TimeList times;
    for (int i = 0; i < 3; ++i) appendTime(times, "0:10:00");
    return encodeRecoveryImage(*store, times);
  }();
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzz::require;
  static auto store = std::make_unique<EventStore>();
  static auto again = std::make_unique<EventStore>();
  *store = EventStore{};
  store->count = 2;
  setText(store->header.DATEI, "BLEIBT");
  TimeList times;
  appendTime(times, "1:00");

  std::vector<std::uint8_t> copy;
  if (size > 0 && (data[0] & 1) != 0) copy = smallImage();
  if (size > 0) copy.insert(copy.end(), data + 1, data + size);

  JournalReplay replay;
  if (replayRecoveryCopy(copy, replay) == ReplayResult::Ok) {
    require(replay.image.size() <= kRecoveryImageMaxSize);
    require(recoveryImageLength(replay.image) > 0 || replay.image.empty());
  }
  if (decodeRecoveryCopy(copy, *store, times) == RecoveryRead::Damaged) {
    require(store->count == 2 && text(store->header.DATEI) == "BLEIBT" && times.timeListCount == 1);
    return 0;
  }
  require(store->count >= 0 && store->count <= kMaxRecords);
  require(store->current >= (store->count > 0 ? 1 : 0) && store->current <= store->count);
  require(store->placed >= 0);
  require(times.timeListCount >= 0 && times.timeListCount <= kTimeListCapacity);
  require(times.timeListCursor >= 1 && times.timeListCursor <= times.timeListCount + 1);
  for (int k = 1; k <= store->count; ++k) require(store->record(k).KL_IDX >= 0 && store->record(k).KL_IDX <= 58);

  const std::vector<std::uint8_t> image = encodeRecoveryImage(*store, times);
  TimeList timesAgain;
  *again = EventStore{};
  require(decodeRecoveryCopy(image, *again, timesAgain) == RecoveryRead::Ok);
  require(encodeRecoveryImage(*again, timesAgain) == image);
  // The journal the writer would append for the change back to the small
  // image replays to it exactly.
  const std::vector<std::uint8_t> entry = encodeJournalEntry(image, smallImage(), 1);
  if (!entry.empty()) {
    std::vector<std::uint8_t> journalled = image;
    journalled.insert(journalled.end(), entry.begin(), entry.end());
    require(replayRecoveryCopy(journalled, replay) == ReplayResult::Ok && replay.image == smallImage());
  }
  return 0;
}
