/*
 * Prints the card of the store's current participant on one page. The body is put together field
 * by field, leaving out results the participant does not have yet, and goes with the event title
 * to the shared single-page printing, which also receives the continuation that may take the place
 * of the card's end.
 */
#include "printing/index_card.h"

#include "app/program.h"
#include "base/cp437.h"
#include "core/event_store.h"
#include "printing/list_line.h"
#include "printing/single_page_print.h"

namespace zrk {

std::string indexCardBody(const ParticipantRecord& r, const EventStore& store) {
  std::string card;
  card += formatLine("              Name           :    %-20s\n\r", cstr(r.NAME).c_str());
  card += formatLine("              Vorname        :    %-15s\n\r", cstr(r.VORNAME).c_str());
  // This label holds a character outside ASCII, so it is added as a code page literal and only the
  // value goes through the formatter.
  card += "              Straße         :    "_cp;
  card += formatLine("%-20s\n\r", cstr(r.STRASSE).c_str());
  card += formatLine("              Wohnort        :    %-20s\n\r", cstr(r.ORT).c_str());
  card += formatLine("              Land           :    %-6s\n\r\n\r", cstr(r.LAND).c_str());
  card += formatLine("              Startnummer    :    %-5d\n\r\n\r", r.STNR);
  card += formatLine("              Jahrgang       :    %-4d\n\r", r.JG);
  // No line end here: the class rank may follow on the same line.
  card += formatLine("              Altersklasse   :    %s%-5s", cstr(store.header.AKVORSATZ).c_str(),
                     cstr(r.KLASSE).c_str());
  // Both branches close the class line and add a blank one, so the club stands at the same height
  // with or without a rank.
  card += r.KLPLATZ != 0 ? formatLine("  Pl.: %-4d\n\r\n\r", r.KLPLATZ) : "\n\r\n\r";
  card += formatLine("              Verein         :    %-20s\n\r", cstr(r.VEREIN).c_str());
  // Team number, time and overall place are left out when zero or empty, and the lines below move
  // up.
  if (r.MA != 0) card += formatLine("              Mannschaft Nr. :    %-3d\n\r", r.MA);
  card += formatLine("              Kriterium      :    %-4s\n\r\n\r", cstr(r.KRIT).c_str());
  if (!isEmpty(r.ZEIT)) card += formatLine("              Zeit           :    %-8s\n\r", cstr(r.ZEIT).c_str());
  if (r.PLATZ != 0) card += formatLine("              Gesamtplatz    :    %-4d\n\r", r.PLATZ);
  return card;
}

void PrintIndexCard(Program& program) {
  const EventStore& store = program.store;
  // Records run from 1 to count; with none selected, or an empty store, nothing is printed and no
  // message appears.
  if (store.current < 1 || store.current > store.count) return;
  const std::string heading = formatLine("   %s\n\r", cstr(store.header.TITEL).c_str());
  const std::string body = indexCardBody(store.record(store.current), store);
  // A merge template tied to the card carries it on in place of its end.
  PrintSinglePage(program, {.busyText = "Drucke Karteikarte!"_cp,
                            .heading = heading,
                            .body = body,
                            .end = "\n\r\f",
                            .continuation = program.printing.continueIndexCard});
}

}  // namespace zrk
