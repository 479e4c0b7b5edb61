#pragma once
// Stores to export and ways to read the files back.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "core/event_store.h"
#include "export/export_file.h"

namespace zrk::test {

// An entrant; texts in UTF-8, stored as CP437.
struct Entrant {
  int STNR = 0;
  std::string_view NAME{}, VORNAME{};
  int PLATZ = 0;
  int KL_IDX = 0, KLPLATZ = 0;
  std::string_view KLASSE{};
  std::string_view VEREIN{};
  std::string_view ZEIT{};
  int JG = 1970;
  int MA = 0;
  std::string_view KRIT{};
  std::string_view STRASSE{}, ORT{}, LAND{};
  std::string_view GESCHLECHT = "M";
};

inline ParticipantRecord recordOf(const Entrant& e) {
  ParticipantRecord r;
  r.STNR = static_cast<std::int16_t>(e.STNR);
  setText(r.NAME, cp437::fromUtf8(e.NAME));
  setText(r.VORNAME, cp437::fromUtf8(e.VORNAME));
  setText(r.STRASSE, cp437::fromUtf8(e.STRASSE));
  setText(r.ORT, cp437::fromUtf8(e.ORT));
  setText(r.LAND, cp437::fromUtf8(e.LAND));
  r.JG = static_cast<std::int16_t>(e.JG);
  setText(r.GESCHLECHT, e.GESCHLECHT);
  setText(r.KLASSE, cp437::fromUtf8(e.KLASSE));
  r.KLPLATZ = static_cast<std::int16_t>(e.KLPLATZ);
  setText(r.VEREIN, cp437::fromUtf8(e.VEREIN));
  r.MA = static_cast<std::int16_t>(e.MA);
  setText(r.KRIT, cp437::fromUtf8(e.KRIT));
  setText(r.ZEIT, cp437::fromUtf8(e.ZEIT));
  r.PLATZ = static_cast<std::int16_t>(e.PLATZ);
  r.KL_IDX = static_cast<std::int16_t>(e.KL_IDX);
  return r;
}

// A titled store holding the entrants in this order, the class-rank counters
// raised to the ranks given and `placed` to the highest place.
inline std::unique_ptr<EventStore> storeOf(const std::vector<Entrant>& entrants, std::string_view prefix = "AK") {
  auto store = std::make_unique<EventStore>();
  setText(store->header.TITEL, cp437::fromUtf8("Silvesterlauf Obertal"));
  setText(store->header.AKVORSATZ, cp437::fromUtf8(prefix));
  setText(store->header.DATEI, "26SILV");
  for (const Entrant& e : entrants) {
    ++store->count;
    store->record(store->count) = recordOf(e);
    if (e.KL_IDX >= 1 && e.KL_IDX <= 58) {
      auto& counter = store->classRankCounters[static_cast<std::size_t>(e.KL_IDX)];
      counter = std::max<std::int16_t>(counter, static_cast<std::int16_t>(e.KLPLATZ));
    }
    store->placed = std::max<std::int16_t>(store->placed, static_cast<std::int16_t>(e.PLATZ));
  }
  store->current = store->count > 0 ? 1 : 0;
  return store;
}

inline std::string asString(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The lines of a DOS text file (each must end in CR LF), as UTF-8.
inline std::vector<std::string> dosLines(const ExportFile& file, std::size_t from = 0) {
  const std::string s = asString(file.bytes).substr(from);
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < s.size()) {
    const std::size_t end = s.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back("<no CR LF>" + cp437::toUtf8(s.substr(at)));
      break;
    }
    lines.push_back(cp437::toUtf8(s.substr(at, end - at)));
    at = end + 2;
  }
  return lines;
}

}  // namespace zrk::test
