/*
 * Prints the participants in alphabetical order. The prompt yields the rank of the first prefix,
 * the entries walk the store from there, and the paged list calls for them page by page, each
 * record being formatted by the line function here.
 */
#include "printing/alpha_list.h"

#include <optional>

#include "app/program.h"
#include "base/cp437.h"
#include "core/event_store.h"
#include "printing/list_line.h"
#include "printing/prefix_list.h"

namespace zrk {

const PagedListLayout kAlphaListLayout{
    .jobName = "Alphabetische Liste",
    .busyText = "Drucke alphabet. Liste!"_cp,
    .ruleLine = kRuleLine<1, 78>.view(),
    .columnHeading = "  Name, Vorname                 Stnr    Verein               Jg    Klasse      \n\r"_cp,
};

std::string alphaListLine(const ParticipantRecord& r, const EventStore& store) {
  return formatLine("  %-28s%6d    %-20s %-4d  %s%-5s %-4s\n\r", joinedName(r, 28).c_str(), r.STNR,
                    cstr(r.VEREIN).c_str(), r.JG, cstr(store.header.AKVORSATZ).c_str(), cstr(r.KLASSE).c_str(),
                    cstr(r.KRIT).c_str());
}

// Without a rank from the prompt the command ends before any entries are built or printed.
void PrintAlphaList(Program& program) {
  const std::optional<int> firstRank = PrefixListStartPrompt(program, "Drucke alphabetische Liste"_cp);
  if (!firstRank) return;
  PrefixListEntries entries(program.store, *firstRank, alphaListLine);
  PagedList(program, kAlphaListLayout, entries);
}

}  // namespace zrk
