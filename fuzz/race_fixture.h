#pragma once
// A race as the seed corpora hold it: `count` runners with realistic names,
// clubs and years, their age classes derived for the race year, the first
// `placed` of them at the finish with times and class ranks. The fuzz
// targets that merge another race into the one in memory build that one
// from the same runners, so that a seed file's runners are found there.

#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "core/age_classes.h"
#include "core/event_store.h"
#include "core/printer_profile.h"
#include "core/settings.h"

namespace zrk::fuzz {

inline constexpr std::string_view kNames[] = {"Mueller", "Schmidt", "Schneider", "Fischer", "Weber",
                                              "Meyer",   "Wagner",  "Becker",    "Schulz",  "Hoffmann",
                                              "Koch",    "Bauer",   "Richter",   "Klein"};
inline constexpr std::string_view kFirstNames[] = {"Anna",  "Bernd", "Carla",  "Dieter",
                                                   "Eva",   "Franz", "Gisela", "Hans"};
inline constexpr std::string_view kClubs[] = {"SC Oberhof", "TSV Hinterzarten", "", "LG Feldberg",
                                              "SV Titisee-Neustadt"};
inline constexpr int kRaceYear = 2026;

// The k-th finisher's time, from 0:35:00 on, 3.7 s apart.
inline std::string finishTime(int k) {
  const int tenths = 21000 + k * 37;
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d:%02d.%d", tenths / 36000, tenths / 600 % 60, tenths / 10 % 60,
                tenths % 10);
  return text;
}

inline std::unique_ptr<EventStore> raceOf(int count, int placed) {
  auto store = std::make_unique<EventStore>();
  setText(store->header.TITEL, "Volkslauf am Zielbogen");
  setText(store->header.JAHR, "26");
  setText(store->header.LAUFBEZ, "VL10KM");
  setText(store->header.AKVORSATZ, "VL");
  const AgeClassTable classes = startupAgeClasses();
  const Settings settings;
  for (int k = 1; k <= count; ++k) {
    ParticipantRecord& r = store->record(k);
    r.STNR = static_cast<std::int16_t>(k * 3 % 29999 + 1);
    setText(r.NAME, kNames[k % std::size(kNames)]);
    setText(r.VORNAME, kFirstNames[k % std::size(kFirstNames)]);
    setText(r.STRASSE, "Hauptstr. " + std::to_string(k));
    setText(r.ORT, "Feldberg");
    setText(r.LAND, "D");
    r.JG = static_cast<std::int16_t>(1940 + k % 75);
    setText(r.GESCHLECHT, k % 3 == 0 ? "W" : "M");
    setText(r.VEREIN, kClubs[k % std::size(kClubs)]);
    r.MA = static_cast<std::int16_t>(k % 7 == 0 ? k % 100 : 0);
    setText(r.KRIT, k % 5 == 0 ? "L" : "");
    DeriveAgeClass(r, kRaceYear, classes, settings);
    if (k <= placed) {
      r.PLATZ = static_cast<std::int16_t>(k);
      setText(r.ZEIT, finishTime(k));
      r.KLPLATZ = ++store->classRankCounters[static_cast<std::size_t>(r.KL_IDX)];
    }
  }
  store->count = static_cast<std::int16_t>(count);
  store->placed = static_cast<std::int16_t>(placed);
  store->current = static_cast<std::int16_t>(count > 0 ? 1 : 0);
  return store;
}

// A printer profile of `commands` entries, the first five the ones the lists
// send, each a short escape sequence.
inline PrinterProfile printerProfileOf(int commands) {
  PrinterProfile p;
  setNoPrinterProfile(p);
  setText(p.printerName, "Nadeldrucker 24 Nadeln");
  constexpr std::string_view kCommandNames[] = {kBoldOnCommand, kBoldOffCommand, kPageCommand, kReportCommand,
                                                kResetCommand};
  for (int k = 1; k <= commands; ++k) {
    PrinterCommand& c = p.command(k);
    setText(c.name, k <= 5 ? std::string(kCommandNames[k - 1]) : "CMD" + std::to_string(k));
    c.bytes.fill(kUnusedCommandByte);
    c.bytes[0] = 27;
    c.bytes[1] = static_cast<std::uint8_t>('@' + k % 30);
  }
  return p;
}

}  // namespace zrk::fuzz
