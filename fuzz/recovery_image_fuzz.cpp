// The recovery copy's reader on arbitrary bytes: a damaged copy changes
// nothing; a copy it takes leaves every value in range, and written again it
// reads back the same.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/event_file.h"
#include "core/recovery_image.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zrk;
  using fuzz::require;
  static auto store = std::make_unique<EventStore>();
  static auto again = std::make_unique<EventStore>();
  *store = EventStore{};
  store->count = 2;
  setText(store->header.DATEI, "BLEIBT");
  TimeList times;
  appendTime(times, "1:00");

  if (decodeRecoveryImage(std::span<const std::uint8_t>(data, size), *store, times) == RecoveryRead::Damaged) {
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
  require(decodeRecoveryImage(image, *again, timesAgain) == RecoveryRead::Ok);
  require(encodeRecoveryImage(*again, timesAgain) == image);
  return 0;
}
