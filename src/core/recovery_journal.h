#pragma once
// The journal behind a recovery image: each change to the race is written
// as a small entry appended to the copy instead of a whole new image, and a
// new image replaces image and journal once the input pauses. An entry
// holds the edits that turn the image as it stood before into the image as
// it stands after.
//
// Entry layout (little-endian):
//     0   4  "ZRKJ"
//     4   4  number, u32: 1 for the first entry behind an image, then +1
//     8   4  length B of the edits, at most kJournalEntryMaxEdits
//    12   B  edits, one after another:
//              0  4  offset, u32, into the image as the edits before left it
//              4  4  bytes removed there, u32
//              8  4  length L of the bytes put in their place, u32
//             12  L  those bytes
//   12+B  4  CRC-32 of bytes 0 .. 12+B-1
//
// Appending is the last thing a killed program or a power cut may leave
// half done, so the journal ends at the first entry that is cut off, out of
// order or does not check: the entries before it stand. Edits that reach
// outside the image or grow it past its largest size make the copy damaged.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/event_store.h"
#include "core/recovery_image.h"
#include "core/time_list.h"

namespace zrk {

inline constexpr std::size_t kJournalEntryHead = 12;
inline constexpr std::size_t kJournalEntryCheck = 4;
inline constexpr std::size_t kJournalEntryMaxEdits = 4096;
// The writer folds the journal into a new image before it grows past this.
inline constexpr std::size_t kJournalMaxSize = 256 * 1024;
inline constexpr std::size_t kRecoveryCopyMaxSize = kRecoveryImageMaxSize + kJournalMaxSize;

// The entry numbered `number` that turns image `from` into image `to`; empty
// when the edits would take more than kJournalEntryMaxEdits bytes (a new
// image is the better write then) or when nothing changed.
std::vector<std::uint8_t> encodeJournalEntry(std::span<const std::uint8_t> from, std::span<const std::uint8_t> to,
                                             std::uint32_t number);

// The length of the image a copy starts with, by its length fields; 0 when
// the bytes do not start with a whole image of this layout.
std::size_t recoveryImageLength(std::span<const std::uint8_t> bytes);

struct JournalReplay {
  std::vector<std::uint8_t> image;  // the image with every standing entry applied
  int entries = 0;                  // entries applied
  bool endedEarly = false;          // bytes behind the last standing entry were left
};

enum class ReplayResult { Ok, Damaged };

// The image a whole copy (image, then journal) stands for.
ReplayResult replayRecoveryCopy(std::span<const std::uint8_t> copy, JournalReplay& out);

// A whole copy read into `store` and `times` as decodeRecoveryImage does;
// on Damaged both are left as they were.
RecoveryRead decodeRecoveryCopy(std::span<const std::uint8_t> copy, EventStore& store, TimeList& times,
                                MergeTemplate* unsavedTemplate = nullptr, bool* templateRestored = nullptr);

}  // namespace zrk
