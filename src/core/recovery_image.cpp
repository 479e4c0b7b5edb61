#include "core/recovery_image.h"

#include <algorithm>
#include <memory>

#include "base/byte_cursor.h"
#include "core/event_file.h"

namespace zrk {
std::vector<std::uint8_t> encodeRecoveryImage(const EventStore& store, const TimeList& times) {
  std::vector<std::uint8_t> out;
  ByteWriter w(out);
  for (const char c : kRecoveryMark) w.u8(static_cast<std::uint8_t>(c));
  const std::string_view directory =
      std::string_view(store.workingDirectory).substr(0, kRecoveryDirectoryMaxLength);
  w.u16(static_cast<std::uint16_t>(directory.size()));
  for (const char c : directory) w.u8(static_cast<std::uint8_t>(c));
  w.slot(store.header.DATEI);
  w.i16(store.current);
  for (const std::int16_t counter : store.classRankCounters) w.i16(counter);
  const std::vector<std::uint8_t> event = encodeEventFile(store);
  w.u32(static_cast<std::uint32_t>(event.size()));
  w.bytes(event);
  const std::vector<std::uint8_t> list = encodeTimeList(times);
  w.u32(static_cast<std::uint32_t>(list.size()));
  w.bytes(list);
  return out;
}

RecoveryRead decodeRecoveryImage(std::span<const std::uint8_t> bytes, EventStore& store, TimeList& times) {
  ByteReader in(bytes);
  const std::span<const std::uint8_t> mark = in.take(kRecoveryMark.size());
  if (mark.empty() || !std::equal(mark.begin(), mark.end(), kRecoveryMark.begin())) return RecoveryRead::Damaged;

  std::uint16_t directoryLength = 0;
  if (!in.u16(directoryLength) || directoryLength > kRecoveryDirectoryMaxLength) return RecoveryRead::Damaged;
  const std::span<const std::uint8_t> directory = in.take(directoryLength);
  if (directory.size() != directoryLength) return RecoveryRead::Damaged;

  // Everything is read into a copy first, so a damaged image changes nothing.
  auto restored = std::make_unique<EventStore>(store);
  TimeList restoredTimes;
  std::int16_t current = 0;
  if (!in.slot(restored->header.DATEI) || !in.i16(current)) return RecoveryRead::Damaged;
  std::array<std::int16_t, kClassCounters> counters{};
  for (std::int16_t& counter : counters)
    if (!in.i16(counter)) return RecoveryRead::Damaged;

  std::uint32_t eventLength = 0;
  if (!in.u32(eventLength) || eventLength > kEventFileMaxSize) return RecoveryRead::Damaged;
  const std::span<const std::uint8_t> event = in.take(eventLength);
  if (event.size() != eventLength || decodeEventFile(event, *restored) != EventFileRead::Ok)
    return RecoveryRead::Damaged;

  std::uint32_t listLength = 0;
  if (!in.u32(listLength) || listLength > kTimeListFileMaxSize) return RecoveryRead::Damaged;
  const std::span<const std::uint8_t> list = in.take(listLength);
  if (list.size() != listLength || decodeTimeList(list, restoredTimes) != TimeListRead::Ok)
    return RecoveryRead::Damaged;
  if (in.remaining() != 0) return RecoveryRead::Damaged;

  restored->workingDirectory.assign(directory.begin(), directory.end());
  restored->classRankCounters = counters;
  const int count = restored->count;
  restored->current = static_cast<std::int16_t>(count == 0 ? 0 : std::clamp<int>(current, 1, count));
  store = *restored;
  times = restoredTimes;
  return RecoveryRead::Ok;
}

}  // namespace zrk
