/*
 * Builds event stores for the team tests without going through a race. storeOf starts an empty
 * store with a title and hands each line to appendFinisher, which can also extend an existing
 * store.
 */
#pragma once
// Stores of placed runners for the team tests: one line per finisher.

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "base/cp437.h"
#include "core/event_store.h"

namespace zrk::test {

struct Finisher {
  int place;
  int team;
  std::string_view sex;   // "M" or "W"
  std::string_view time;  // ZEIT
  int classRank = 1;
  std::string_view name = "Läufer";
  std::string_view club = "LG Nord";
};

inline ParticipantRecord& appendFinisher(EventStore& store, const Finisher& f) {
  // The count goes up first because records start at 1; the start number then equals the record's
  // position.
  ParticipantRecord& r = store.record(++store.count);
  r = ParticipantRecord{};
  r.STNR = static_cast<std::int16_t>(store.count);
  r.PLATZ = static_cast<std::int16_t>(f.place);
  r.MA = static_cast<std::int16_t>(f.team);
  r.KLPLATZ = static_cast<std::int16_t>(f.classRank);
  setText(r.GESCHLECHT, f.sex);
  setText(r.ZEIT, f.time);
  setText(r.NAME, cp437::fromUtf8(f.name));
  setText(r.VEREIN, cp437::fromUtf8(f.club));
  // Holds the highest place given, so finishers may come in any order and place 0 changes nothing.
  if (f.place > store.placed) store.placed = static_cast<std::int16_t>(f.place);
  store.current = 1;
  return r;
}

inline EventStore storeOf(std::initializer_list<Finisher> finishers) {
  EventStore store;
  setText(store.header.TITEL, cp437::fromUtf8("Silvesterlauf 1995"));
  for (const Finisher& f : finishers) appendFinisher(store, f);
  return store;
}

}  // namespace zrk::test
