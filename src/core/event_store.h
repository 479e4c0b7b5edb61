#pragma once
// The one race in memory: up to 900 records numbered from 1, the record on
// screen, the counts, the class-rank counters and the event header.

#include <array>
#include <cstdint>
#include <string>

#include "core/participant_record.h"

namespace zrk {

inline constexpr int kMaxRecords = 900;
inline constexpr int kClassCounters = 60;

struct EventHeader {
  TextSlot<73> TITEL{};      // title of the race, 72 characters
  TextSlot<3> JAHR{};        // year of the race, 2 digits
  TextSlot<9> LAUFBEZ{};     // run code, 6 file-name characters
  TextSlot<5> AKVORSATZ{};   // age-class prefix, 3 characters
  TextSlot<9> DATEI{};       // event file name without extension; empty = "namenlos"
};

struct EventStore {
  std::array<ParticipantRecord, kMaxRecords + 1> records{};  // slot 0 unused
  std::int16_t current = 0;  // record on screen; 0 only while empty
  std::int16_t count = 0;
  std::int16_t placed = 0;   // highest overall place given
  std::array<std::int16_t, kClassCounters> classRankCounters{};
  EventHeader header;
  std::string workingDirectory;  // drive and directory of the event file, up to 79

  ParticipantRecord& record(int k) { return records[static_cast<std::size_t>(k)]; }
  const ParticipantRecord& record(int k) const { return records[static_cast<std::size_t>(k)]; }
};

}  // namespace zrk

namespace zrk {

struct Settings;

// JAHR of a new event: the year minus 2000 (plus 100 before 2000), no leading zero.
std::string DefaultYearText(int year);
// Prepares slot k for a new entry: numbers 0, texts empty, the defaults for
// sex and year of birth.
void NewBlankRecord(EventStore& store, int k, const Settings& settings);
// Empties the store and its header; record slots are not cleared.
void ResetEventStore(EventStore& store, const Settings& settings, int currentYear);

}  // namespace zrk
