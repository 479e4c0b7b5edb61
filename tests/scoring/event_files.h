/*
 * Builds participant records and whole events in memory and turns them into the bytes of an event
 * file. A test lists its runners, recordOf converts each into a record, and eventOf numbers them
 * into a store, which imageOf encodes and writeEvent puts into the temporary directory. Names and
 * clubs are given in UTF-8 and stored in CP437.
 */
#pragma once
// Event files built by hand for the linking and series tests.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "base/cp437.h"
#include "core/event_file.h"
#include "core/event_store.h"
#include "support/fake_host.h"

namespace zrk::test {

// Tests fill this by position and leave out the tail, as in {201, "B"}, so the order of the fields
// matters. The texts are only views and must outlive the runner.
struct Runner {
  int startNumber;
  std::string_view name;
  std::string_view firstName = "Anna";
  int classIndex = 31;         // "W 20" and the like; any index will do
  int place = 0;
  std::string_view time = "";
  int team = 0;
  int birthYear = 1970;
  std::string_view sex = "W";
  std::string_view club = "LG Nord";
};

inline ParticipantRecord recordOf(const Runner& r) {
  ParticipantRecord record;
  record.STNR = static_cast<std::int16_t>(r.startNumber);
  setText(record.NAME, cp437::fromUtf8(r.name));
  setText(record.VORNAME, cp437::fromUtf8(r.firstName));
  record.KL_IDX = static_cast<std::int16_t>(r.classIndex);
  // A fixed text that follows neither classIndex nor birthYear.
  setText(record.KLASSE, "W 30");
  // One place serves for both the overall and the class ranking.
  record.PLATZ = static_cast<std::int16_t>(r.place);
  record.KLPLATZ = static_cast<std::int16_t>(r.place);
  setText(record.ZEIT, r.time);
  record.MA = static_cast<std::int16_t>(r.team);
  record.JG = static_cast<std::int16_t>(r.birthYear);
  setText(record.GESCHLECHT, r.sex);
  setText(record.VEREIN, cp437::fromUtf8(r.club));
  return record;
}

// An event of the runners; placed is the highest place among them.
inline std::unique_ptr<EventStore> eventOf(std::initializer_list<Runner> runners, std::string_view year = "95") {
  auto store = std::make_unique<EventStore>();
  setText(store->header.TITEL, "Stadtlauf");
  setText(store->header.JAHR, year);
  setText(store->header.LAUFBEZ, "LAUF");
  setText(store->header.AKVORSATZ, "AK ");
  for (const Runner& r : runners) {
    // Records count from 1, so count is raised before it is used as the index.
    store->record(++store->count) = recordOf(r);
    if (r.place > store->placed) store->placed = static_cast<std::int16_t>(r.place);
  }
  // An empty event has no current record, which is written as 0.
  store->current = store->count > 0 ? 1 : 0;
  return store;
}

inline std::string imageOf(const EventStore& store) {
  const std::vector<std::uint8_t> bytes = encodeEventFile(store);
  return std::string(bytes.begin(), bytes.end());
}

inline void writeEvent(const TempWorkDir& dir, std::string_view file, const EventStore& store) {
  dir.writeFile(std::string(file), imageOf(store));
}

}  // namespace zrk::test
