/*
 * Prints the report by joining a prompt that yields the first prefix rank, entries that turn
 * records into text through reportLine, and PagedList, which sets the pages by kReportLayout.
 * EndCondensedPrint has to follow PagedList whatever that returned, so its result is not tested.
 */
#include "printing/report_list.h"

#include <optional>

#include "app/program.h"
#include "base/cp437.h"
#include "core/event_store.h"
#include "printing/list_line.h"
#include "printing/prefix_list.h"
#include "printing/printer_control.h"

namespace zrk {

const PagedListLayout kReportLayout{
    .jobName = "Bericht",
    .width = platform::LineWidth::Columns160,
    .busyText = "Drucke Bericht!"_cp,
    .ruleLine = kRuleLine<0, 156>.view(),
    .columnHeading = " Stnr   Name                 Vorname         Straße               PLZ-Ort              "
                     "Land   JG   Kl./Rang     Verein               MA KR   Zeit       Pl. \n\r"_cp,
    .pageCommand = false,
};

std::string reportLine(const ParticipantRecord& r, const EventStore& store) {
  // The arguments must keep the order of the format. AKVORSATZ comes from the store's header and
  // is therefore the same on every line, while the class name after it is the record's own.
  return formatLine("%5d;  %-20s %-15s;%-20s;%-20s;%-6s;%4d;%-3s%-5s %3d;%-20s;%-2d;%-4s;%-10s;%3d\n\r", r.STNR,
                    cstr(r.NAME).c_str(), cstr(r.VORNAME).c_str(), cstr(r.STRASSE).c_str(), cstr(r.ORT).c_str(),
                    cstr(r.LAND).c_str(), r.JG, cstr(store.header.AKVORSATZ).c_str(), cstr(r.KLASSE).c_str(),
                    r.KLPLATZ, cstr(r.VEREIN).c_str(), r.MA, cstr(r.KRIT).c_str(), cstr(r.ZEIT).c_str(), r.PLATZ);
}

void PrintReport(Program& program) {
  const std::optional<int> firstRank = PrefixListStartPrompt(program, "Drucke Bericht"_cp, BeginCondensedPrint);
  if (!firstRank) return;
  PrefixListEntries entries(program.store, *firstRank, reportLine);
  PagedList(program, kReportLayout, entries);
  EndCondensedPrint(program);
}

}  // namespace zrk
