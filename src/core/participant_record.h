#pragma once
// One entrant: 144 bytes, the record of the event file and of the archive.
//
// Layout (little-endian 16-bit integers, NUL-terminated CP437 texts):
//   0 STNR i16 | 2 NAME 21 | 23 VORNAME 16 | 39 STRASSE 21 | 60 ORT 21 |
//  81 LAND 7 | 88 JG i16 | 90 GESCHLECHT 2 | 92 KLASSE 6 | 98 KLPLATZ i16 |
// 100 VEREIN 22 | 122 MA i16 | 124 KRIT 5 | 129 ZEIT 11 | 140 PLATZ i16 |
// 142 KL-IDX i16
// Bytes behind a text's NUL are kept exactly, so a record read and written
// again is byte-identical.

#include <array>
#include <cstdint>
#include <span>

#include "base/text_slot.h"

namespace zrk {

inline constexpr std::size_t kRecordSize = 144;

// The rules on a record's numbers that entries, the finish, the lists and
// the settings share.
inline constexpr int kHighestStartNumber = 29999;
inline constexpr int kEarliestBirthYear = 1900;

struct ParticipantRecord {
  std::int16_t STNR = 0;          // start number 1..29999, 0 none
  TextSlot<21> NAME{};
  TextSlot<16> VORNAME{};
  TextSlot<21> STRASSE{};
  TextSlot<21> ORT{};
  TextSlot<7> LAND{};
  std::int16_t JG = 0;            // year of birth
  TextSlot<2> GESCHLECHT{};       // "M" or "W"
  TextSlot<6> KLASSE{};           // class name belonging to KL_IDX
  std::int16_t KLPLATZ = 0;       // place within the class, 0 none
  TextSlot<22> VEREIN{};          // club; byte 21 never used
  std::int16_t MA = 0;            // team number 0..99
  TextSlot<5> KRIT{};             // free criterion
  TextSlot<11> ZEIT{};            // finish time as text
  std::int16_t PLATZ = 0;         // overall place, 0 not placed
  std::int16_t KL_IDX = 0;        // age-class index 1..58, 0 none

  friend bool operator==(const ParticipantRecord&, const ParticipantRecord&) = default;
};

using RecordBytes = std::array<std::uint8_t, kRecordSize>;

void encodeRecord(const ParticipantRecord& record, std::span<std::uint8_t, kRecordSize> out);
ParticipantRecord decodeRecord(std::span<const std::uint8_t, kRecordSize> in);

}  // namespace zrk
