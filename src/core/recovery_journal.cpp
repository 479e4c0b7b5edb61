#include "core/recovery_journal.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/byte_cursor.h"
#include "base/crc32.h"

namespace zrk {
namespace {

constexpr std::array<std::uint8_t, 4> kEntryMark = {'Z', 'R', 'K', 'J'};
constexpr std::size_t kEditHead = 12;

struct Edit {
  std::size_t offset = 0;
  std::size_t removed = 0;
  std::span<const std::uint8_t> inserted;
};

// Edits that turn `from` into `to`: the common end is left alone, the rest
// is compared byte by byte where both have bytes, runs that differ become
// replacements (close runs taken as one, as an edit's head costs more than
// a few equal bytes), and what one side has more becomes one insertion or
// removal. A new time or a new entrant costs a few small edits; a change
// that shifts bytes in the middle and changes some before costs more, up
// to a whole new image.
std::vector<Edit> editsBetween(std::span<const std::uint8_t> from, std::span<const std::uint8_t> to) {
  const std::size_t shorter = std::min(from.size(), to.size());
  std::size_t same = 0;  // the common end
  while (same < shorter && from[from.size() - 1 - same] == to[to.size() - 1 - same]) ++same;
  const std::size_t fromHead = from.size() - same;
  const std::size_t toHead = to.size() - same;
  const std::size_t both = std::min(fromHead, toHead);

  std::vector<Edit> edits;
  for (std::size_t i = 0; i < both;) {
    if (from[i] == to[i]) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    std::size_t end = i + 1;  // one past the last differing byte of the run
    for (std::size_t j = end; j < both && j - end < kEditHead; ++j)
      if (from[j] != to[j]) end = j + 1;
    edits.push_back({start, end - start, to.subspan(start, end - start)});
    i = end;
  }
  if (fromHead > both) edits.push_back({both, fromHead - both, {}});
  if (toHead > both) edits.push_back({both, 0, to.subspan(both, toHead - both)});
  return edits;
}

bool applyEdit(std::vector<std::uint8_t>& image, std::size_t offset, std::size_t removed,
               std::span<const std::uint8_t> inserted) {
  if (offset > image.size() || removed > image.size() - offset) return false;
  if (image.size() - removed + inserted.size() > kRecoveryImageMaxSize) return false;
  const auto at = image.begin() + static_cast<std::ptrdiff_t>(offset);
  const std::size_t common = std::min(removed, inserted.size());
  std::copy_n(inserted.begin(), common, at);
  if (removed > common) {
    image.erase(at + static_cast<std::ptrdiff_t>(common), at + static_cast<std::ptrdiff_t>(removed));
  } else {
    image.insert(at + static_cast<std::ptrdiff_t>(common), inserted.begin() + static_cast<std::ptrdiff_t>(common),
                 inserted.end());
  }
  return true;
}

enum class EntryRead { Applied, Ends, Damaged };

// Reads the entry at the start of `in` and applies it to `image`. Ends: it
// is cut off, out of order or fails its check, and so is no entry at all.
EntryRead applyEntry(ByteReader& in, std::uint32_t expectedNumber, std::vector<std::uint8_t>& image) {
  const std::span<const std::uint8_t> head = in.take(kJournalEntryHead);
  if (head.empty() || !std::equal(kEntryMark.begin(), kEntryMark.end(), head.begin())) return EntryRead::Ends;
  ByteReader headFields(head.subspan(kEntryMark.size()));
  std::uint32_t number = 0, length = 0;
  headFields.u32(number);
  headFields.u32(length);
  if (number != expectedNumber || length > kJournalEntryMaxEdits) return EntryRead::Ends;
  const std::span<const std::uint8_t> edits = in.take(length);
  std::uint32_t check = 0;
  if (edits.size() != length || !in.u32(check)) return EntryRead::Ends;
  std::vector<std::uint8_t> checked(head.begin(), head.end());
  checked.insert(checked.end(), edits.begin(), edits.end());
  if (crc32(checked) != check) return EntryRead::Ends;

  // A whole entry that checks was written as it stands: edits that do not
  // fit the image mean the copy is not what this program wrote.
  ByteReader editFields(edits);
  while (editFields.remaining() > 0) {
    std::uint32_t offset = 0, removed = 0, insertedLength = 0;
    if (!editFields.u32(offset) || !editFields.u32(removed) || !editFields.u32(insertedLength))
      return EntryRead::Damaged;
    const std::span<const std::uint8_t> inserted = editFields.take(insertedLength);
    if (inserted.size() != insertedLength) return EntryRead::Damaged;
    if (!applyEdit(image, offset, removed, inserted)) return EntryRead::Damaged;
  }
  return EntryRead::Applied;
}

}  // namespace

std::vector<std::uint8_t> encodeJournalEntry(std::span<const std::uint8_t> from, std::span<const std::uint8_t> to,
                                             std::uint32_t number) {
  const std::vector<Edit> edits = editsBetween(from, to);
  std::size_t length = 0;
  for (const Edit& e : edits) length += kEditHead + e.inserted.size();
  if (edits.empty() || length > kJournalEntryMaxEdits) return {};
  std::vector<std::uint8_t> out;
  out.reserve(kJournalEntryHead + length + kJournalEntryCheck);
  ByteWriter w(out);
  w.bytes(kEntryMark);
  w.u32(number);
  w.u32(static_cast<std::uint32_t>(length));
  for (const Edit& e : edits) {
    w.u32(static_cast<std::uint32_t>(e.offset));
    w.u32(static_cast<std::uint32_t>(e.removed));
    w.u32(static_cast<std::uint32_t>(e.inserted.size()));
    w.bytes(e.inserted);
  }
  w.u32(crc32(out));
  return out;
}

std::size_t recoveryImageLength(std::span<const std::uint8_t> bytes) {
  ByteReader in(bytes);
  const std::span<const std::uint8_t> mark = in.take(kRecoveryMark.size());
  if (mark.empty() || !std::equal(mark.begin(), mark.end(), kRecoveryMark.begin())) return 0;
  std::uint16_t directoryLength = 0;
  if (!in.u16(directoryLength) || directoryLength > kRecoveryDirectoryMaxLength) return 0;
  constexpr std::size_t kFixedFields = 9 + 2 + 120;  // DATEI, current record, counters
  if (in.take(directoryLength + kFixedFields).empty()) return 0;
  for (const std::size_t limit : {kEventFileMaxSize, kTimeListFileMaxSize}) {
    std::uint32_t length = 0;
    if (!in.u32(length) || length > limit) return 0;
    if (length > 0 && in.take(length).empty()) return 0;
  }
  const std::size_t withoutTemplate = bytes.size() - in.remaining();
  return withoutTemplate + recoveryTemplateSectionLength(bytes.subspan(withoutTemplate));
}

ReplayResult replayRecoveryCopy(std::span<const std::uint8_t> copy, JournalReplay& out) {
  out = JournalReplay{};
  if (copy.size() > kRecoveryCopyMaxSize) return ReplayResult::Damaged;
  const std::size_t imageLength = recoveryImageLength(copy);
  if (imageLength == 0) return ReplayResult::Damaged;
  out.image.assign(copy.begin(), copy.begin() + static_cast<std::ptrdiff_t>(imageLength));
  ByteReader in(copy.subspan(imageLength));
  while (in.remaining() > 0) {
    switch (applyEntry(in, static_cast<std::uint32_t>(out.entries + 1), out.image)) {
      case EntryRead::Applied:
        ++out.entries;
        break;
      case EntryRead::Damaged:
        return ReplayResult::Damaged;
      case EntryRead::Ends:
        out.endedEarly = true;
        return ReplayResult::Ok;
    }
  }
  return ReplayResult::Ok;
}

RecoveryRead decodeRecoveryCopy(std::span<const std::uint8_t> copy, EventStore& store, TimeList& times,
                                MergeTemplate* unsavedTemplate, bool* templateRestored) {
  JournalReplay replay;
  if (replayRecoveryCopy(copy, replay) != ReplayResult::Ok) return RecoveryRead::Damaged;
  return decodeRecoveryImage(replay.image, store, times, unsavedTemplate, templateRestored);
}

}  // namespace zrk
