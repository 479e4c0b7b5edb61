/*
 * Puts the one race in memory back to a starting state, either one record slot for a new entry or
 * the counts, counters and header for a new event.
 */
#include "core/event_store.h"

#include "core/settings.h"

namespace zrk {

std::string DefaultYearText(int year) {
  int shortYear = year - 2000;
  // 1999 gives -1 + 100 = 99, while 2007 gives the single digit 7.
  if (year < 2000) shortYear += 100;
  return std::to_string(shortYear);
}

void NewBlankRecord(EventStore& store, int k, const Settings& settings) {
  ParticipantRecord& r = store.record(k);
  r.STNR = r.KLPLATZ = r.MA = r.PLATZ = r.KL_IDX = 0;
  for (auto* slot : {r.NAME.data(), r.VORNAME.data(), r.STRASSE.data(), r.ORT.data(), r.LAND.data(),
                     r.KLASSE.data(), r.VEREIN.data(), r.KRIT.data(), r.ZEIT.data()})
    slot[0] = '\0';
  r.GESCHLECHT[0] = settings.sexDefault;
  r.GESCHLECHT[1] = '\0';
  r.JG = settings.birthYearDefault;
}

void ResetEventStore(EventStore& store, const Settings& settings, int currentYear) {
  // With count at 0, encodeEventFile writes none of the records still standing in their slots.
  store.count = store.placed = store.current = 0;
  store.classRankCounters.fill(0);
  EventHeader& h = store.header;
  clearText(h.TITEL);
  clearText(h.LAUFBEZ);
  clearText(h.AKVORSATZ);
  clearText(h.DATEI);
  setText(h.JAHR, DefaultYearText(currentYear));
  store.workingDirectory = std::string(text(settings.lastSaveDirectory));
}

}  // namespace zrk
