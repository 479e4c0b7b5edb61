#pragma once
// The event file (DATEI + ".ZRK"; also ARCHIV.ZRK and linked files).
//
// Layout (little-endian, no padding), 211 + 144 x N bytes:
//     0   1    format version, 1
//     1  73    TITEL      NUL-terminated slots, written as they stand in
//    74   3    JAHR       memory (bytes behind the NUL included)
//    77   9    LAUFBEZ
//    86   5    AKVORSATZ
//    91   2    count N, i16
//    93   2    placed, i16
//    95 116    classRankCounters of the class indices 1..58, i16 each
//   211 144xN  records 1..N, each a ParticipantRecord image
// Only a wrong version is refused. Out-of-range values are brought into
// range: N at most 900 and not negative, placed not negative (it may lie
// above N), a record's class index outside 0..58 as 0 with the class name
// "ERR!" of index 0. A file shorter than its header claims
// yields the whole records it holds.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/event_store.h"

namespace zrk {

inline constexpr std::uint8_t kEventFileVersion = 1;
inline constexpr std::size_t kEventHeaderSize = 211;
inline constexpr int kStoredClassCounters = 58;  // indices 1..58
inline constexpr std::size_t kEventFileMaxSize = kEventHeaderSize + kRecordSize * kMaxRecords;

// The size estimate of the free-space check before saving N records.
constexpr std::uint32_t eventFileSpaceEstimate(int count) {
  return 145u * static_cast<std::uint32_t>(count < 0 ? 0 : count) + 210u;
}

// The file image of the store: header and records 1..count.
std::vector<std::uint8_t> encodeEventFile(const EventStore& store);

enum class EventFileRead {
  Ok,
  BadVersion,  // first byte not 1 (or no byte at all): nothing taken over
  Truncated,   // shorter than its header claims: the whole records present were taken
  Damaged,     // a negative count with records behind it: no record taken
};

// Takes the header fields, counts, counters 1..58 and records of a file image
// into `store` (DATEI, workingDirectory and counters 0 and 59 are left as
// they are); sets current to 1, or 0 without records. Record slots past the
// new count are not touched. On BadVersion the store is unchanged.
EventFileRead decodeEventFile(std::span<const std::uint8_t> bytes, EventStore& store);

}  // namespace zrk
