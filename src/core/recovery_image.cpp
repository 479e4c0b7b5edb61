/*
 * Packs the event store, the times list and, when given, an unsaved merge template into one byte
 * string, and unpacks it again. Fields carry no tags, so the decoder has to read them in exactly
 * the order the encoder writes them; parts of varying size are preceded by their length. The
 * decoder holds each length against its limit before taking the bytes, and hands its results to
 * the caller only after the last check.
 */
#include "core/recovery_image.h"

#include <algorithm>
#include <memory>

#include "base/byte_cursor.h"
#include "core/event_file.h"

namespace zrk {
namespace {

bool startsWithMark(std::span<const std::uint8_t> bytes, std::string_view mark) {
  return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
}

}  // namespace

std::size_t recoveryTemplateSectionLength(std::span<const std::uint8_t> bytes) {
  if (!startsWithMark(bytes, kRecoveryTemplateMark)) return 0;
  ByteReader in(bytes.subspan(kRecoveryTemplateMark.size()));
  TextSlot<6> slot{};
  std::uint32_t length = 0;
  // A section cut off at any point counts as none, and a length over the limit is refused before
  // its bytes are taken.
  if (!in.slot(slot) || !in.u32(length) || length > kTemplateFileMaxSize || in.take(length).size() != length) return 0;
  // Mark, slot, length field and template: 100 template bytes give 4 + 6 + 4 + 100 = 114.
  return kRecoveryTemplateMark.size() + slot.size() + 4 + length;
}

std::vector<std::uint8_t> encodeRecoveryImage(const EventStore& store, const TimeList& times,
                                              const MergeTemplate* unsavedTemplate) {
  std::vector<std::uint8_t> out;
  ByteWriter w(out);
  for (const char c : kRecoveryMark) w.u8(static_cast<std::uint8_t>(c));
  // Cut because the decoder refuses the whole image when this length is above 255.
  const std::string_view directory =
      std::string_view(store.workingDirectory).substr(0, kRecoveryDirectoryMaxLength);
  w.u16(static_cast<std::uint16_t>(directory.size()));
  for (const char c : directory) w.u8(static_cast<std::uint8_t>(c));
  w.slot(store.header.DATEI);
  w.i16(store.current);
  for (const std::int16_t counter : store.classRankCounters) w.i16(counter);
  // Encoded into a buffer of its own first, since its length has to stand before its bytes.
  const std::vector<std::uint8_t> event = encodeEventFile(store);
  w.u32(static_cast<std::uint32_t>(event.size()));
  w.bytes(event);
  const std::vector<std::uint8_t> list = encodeTimeList(times);
  w.u32(static_cast<std::uint32_t>(list.size()));
  w.bytes(list);
  // Without a template not even the mark is written; the decoder tells the two cases apart by
  // whether bytes are left.
  if (unsavedTemplate) {
    for (const char c : kRecoveryTemplateMark) w.u8(static_cast<std::uint8_t>(c));
    TextSlot<6> slot{};
    setText(slot, text(unsavedTemplate->slotName));
    w.slot(slot);
    const std::vector<std::uint8_t> sds = encodeMergeTemplate(*unsavedTemplate);
    w.u32(static_cast<std::uint32_t>(sds.size()));
    w.bytes(sds);
  }
  return out;
}

RecoveryRead decodeRecoveryImage(std::span<const std::uint8_t> bytes, EventStore& store, TimeList& times,
                                 MergeTemplate* unsavedTemplate, bool* templateRestored) {
  ByteReader in(bytes);
  const std::span<const std::uint8_t> mark = in.take(kRecoveryMark.size());
  // The test for empty is needed because std::equal over an empty range is true.
  if (mark.empty() || !std::equal(mark.begin(), mark.end(), kRecoveryMark.begin())) return RecoveryRead::Damaged;

  std::uint16_t directoryLength = 0;
  if (!in.u16(directoryLength) || directoryLength > kRecoveryDirectoryMaxLength) return RecoveryRead::Damaged;
  const std::span<const std::uint8_t> directory = in.take(directoryLength);
  if (directory.size() != directoryLength) return RecoveryRead::Damaged;

  // Everything is read into a copy first, so a damaged image changes nothing.
  auto restored = std::make_unique<EventStore>(store);
  TimeList restoredTimes;
  std::int16_t current = 0;
  // The record number waits in a local until the event image has supplied the count that bounds
  // it.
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
  // Behind the times list only a whole template section may follow.
  MergeTemplate restoredTemplate;
  bool withTemplate = false;
  if (in.remaining() != 0) {
    const std::span<const std::uint8_t> rest = in.take(in.remaining());
    // A broken section gives 0 and surplus bytes give less than the rest, so one comparison
    // refuses both.
    if (recoveryTemplateSectionLength(rest) != rest.size()) return RecoveryRead::Damaged;
    ByteReader section(rest.subspan(kRecoveryTemplateMark.size()));
    TextSlot<6> slot{};
    std::uint32_t length = 0;
    // These reads need no test: the length check above has already read the same fields.
    section.slot(slot);
    section.u32(length);
    if (decodeMergeTemplate(section.take(length), restoredTemplate) != TemplateRead::Ok) return RecoveryRead::Damaged;
    // The six bytes come from the image and may lack a NUL, which text() looks for.
    slot[slot.size() - 1] = '\0';
    setText(restoredTemplate.slotName, text(slot));
    withTemplate = true;
  }

  restored->workingDirectory.assign(directory.begin(), directory.end());
  // Set after the event image is decoded, so that the image's own 60 counters are the ones that
  // stay.
  restored->classRankCounters = counters;
  const int count = restored->count;
  // With 12 records, 40 becomes 12 and 0 becomes 1. No records give 0, as clamp must not get an
  // upper bound below its lower one.
  restored->current = static_cast<std::int16_t>(count == 0 ? 0 : std::clamp<int>(current, 1, count));
  store = *restored;
  times = restoredTimes;
  // A template the caller gave no place for is still checked, but dropped and reported as not
  // restored.
  if (templateRestored) *templateRestored = withTemplate && unsavedTemplate;
  if (withTemplate && unsavedTemplate) *unsavedTemplate = restoredTemplate;
  return RecoveryRead::Ok;
}

}  // namespace zrk
