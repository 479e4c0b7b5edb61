#include "core/event_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/byte_cursor.h"
#include "core/file_bytes.h"
#include "platform/dos_path.h"

namespace zrk {
namespace {

constexpr int kHighestClassIndex = 58;
constexpr std::string_view kErrorClassName = "ERR!";

// A class index is used to index the age-class table and the counters, so a
// damaged one must not survive reading; the class name then says what the
// record now carries, the error class of index 0.
void bringClassIndexIntoRange(ParticipantRecord& record) {
  if (record.KL_IDX >= 0 && record.KL_IDX <= kHighestClassIndex) return;
  record.KL_IDX = 0;
  setText(record.KLASSE, kErrorClassName);
}

}  // namespace

std::vector<std::uint8_t> encodeEventFile(const EventStore& store) {
  const int count = std::clamp<int>(store.count, 0, kMaxRecords);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kEventHeaderSize + kRecordSize * static_cast<std::size_t>(count));
  ByteWriter out(bytes);
  out.u8(kEventFileVersion);
  out.slot(store.header.TITEL);
  out.slot(store.header.JAHR);
  out.slot(store.header.LAUFBEZ);
  out.slot(store.header.AKVORSATZ);
  out.i16(static_cast<std::int16_t>(count));
  out.i16(store.placed);
  for (int k = 1; k <= kStoredClassCounters; ++k) out.i16(store.classRankCounters[static_cast<std::size_t>(k)]);
  RecordBytes image{};
  for (int k = 1; k <= count; ++k) {
    encodeRecord(store.record(k), image);
    out.bytes(image);
  }
  return bytes;
}

EventFileRead decodeEventFile(std::span<const std::uint8_t> bytes, EventStore& store) {
  ByteReader in(bytes);
  std::uint8_t version = 0;
  if (!in.u8(version) || version != kEventFileVersion) return EventFileRead::BadVersion;

  // Each header field is taken only when the file holds all of its bytes.
  const bool headerComplete = bytes.size() >= kEventHeaderSize;
  in.slot(store.header.TITEL);
  in.slot(store.header.JAHR);
  in.slot(store.header.LAUFBEZ);
  in.slot(store.header.AKVORSATZ);
  std::int16_t claimed = 0;
  std::int16_t placed = 0;
  in.i16(claimed);
  in.i16(placed);
  for (int k = 1; k <= kStoredClassCounters; ++k) in.i16(store.classRankCounters[static_cast<std::size_t>(k)]);

  const int present = headerComplete ? static_cast<int>(std::min<std::size_t>(in.remaining() / kRecordSize,
                                                                              kMaxRecords))
                                     : 0;
  // A count that reads as negative (65535) with records behind it is a
  // damaged head, not an empty event: taking it as empty would let the next
  // save replace every record in the file.
  const bool damaged = claimed < 0 && present > 0;
  const int wanted = damaged ? 0 : std::clamp<int>(claimed, 0, kMaxRecords);
  const int count = std::min(wanted, present);
  for (int k = 1; k <= count; ++k) {
    ParticipantRecord& record = store.record(k);
    record = decodeRecord(in.take(kRecordSize).first<kRecordSize>());
    bringClassIndexIntoRange(record);
  }
  store.count = static_cast<std::int16_t>(count);
  // placed may lie above count (a placed runner deleted): the next place
  // follows the highest given, so it is kept as the file says.
  store.placed = std::max<std::int16_t>(placed, 0);
  store.current = static_cast<std::int16_t>(count > 0 ? 1 : 0);
  if (damaged) return EventFileRead::Damaged;
  return headerComplete && count == wanted ? EventFileRead::Ok : EventFileRead::Truncated;
}

}  // namespace zrk
