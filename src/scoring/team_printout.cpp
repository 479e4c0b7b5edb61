/*
 * Prints the men's and then the women's team table, each after its own question. printTable ranks
 * the teams once and then loops over pages, each with a full head, a form feed and a print job of
 * its own. The text goes out already in printer form, with "\n\r" line ends.
 */
#include "scoring/team_printout.h"

#include <string>
#include <string_view>

#include "app/messages.h"
#include "app/program.h"
#include "base/cp437.h"
#include "core/printer_profile.h"
#include "printing/printing.h"
#include "scoring/team_lines.h"

namespace zrk {
namespace {

// Bold is switched on twice, for the event title and for the table title, and off after each, so
// the rules, column head and team lines print in normal weight.
void printPageHead(Program& program, TeamMode mode, TeamSex sex) {
  SendPrinterCommand(program, kPageCommand);
  SendPrinterCommand(program, kBoldOnCommand);
  PrintText(program, "   ");
  PrintText(program, text(program.store.header.TITEL));
  PrintText(program, kPrintedLineEnd);
  SendPrinterCommand(program, kBoldOffCommand);
  PrintText(program, kPrintedLineEnd);
  PrintText(program, TeamRuleLine(TeamOutput::Printer));
  PrintText(program, TeamColumnHead(mode, TeamOutput::Printer));
  PrintText(program, TeamRuleLine(TeamOutput::Printer));
  SendPrinterCommand(program, kBoldOnCommand);
  PrintText(program, kPrintedLineEnd);
  PrintText(program, sex == TeamSex::Men ? "  Mannschaftenwertung Herren:\n\r" : "  Mannschaftenwertung Damen:\n\r");
  SendPrinterCommand(program, kBoldOffCommand);
  PrintText(program, kPrintedLineEnd);
}

void printTable(Program& program, TeamMode mode, TeamSex sex) {
  SecondsTable seconds{};
  // Points scoring leaves the seconds at zero and shows no limit messages. In time scoring they
  // come once per table, so again for the women after the men.
  if (mode == TeamMode::Time)
    for (int over = ComputeAllSeconds(program.store, seconds); over > 0; --over)
      MessageBox(program.messages(), msg::TimeLimit);
  const TeamRanking ranking = RankTeams(program.store, BuildTeamTable(program.store, mode, seconds), sex);
  // The span points into ranking, which therefore has to live as long as the page loop.
  const std::span<const RankedTeam> teams = ranking.listed();
  std::size_t next = 0;
  // The test stands at the end so that a table without teams still gets one page, with the line
  // saying so. 40 teams give pages of 17, 17 and 6; exactly 34 give two pages and no question
  // after the second.
  for (;;) {
    printPageHead(program, mode, sex);
    for (int onPage = 0; onPage < kTeamsPerPage && next < teams.size(); ++onPage, ++next)
      PrintText(program, TeamLines(program.store, teams[next], mode, TeamOutput::Printer));
    if (teams.empty()) {
      SendPrinterCommand(program, kBoldOnCommand);
      PrintText(program, NoTeamLine(sex, TeamOutput::Printer));
      SendPrinterCommand(program, kBoldOffCommand);
    }
    PrintText(program, std::string_view(&kFormFeed, 1));
    EndPrintJob(program);  // a device error is shown; the table goes on
    if (next >= teams.size() || !AskYesNo(program.messages(), ask::NextPage)) return;
  }
}

}  // namespace

void PrintTeamResults(Program& program, TeamMode mode) {
  BusyNotice notice(program.console, "Drucke Mannschaftenwertung!"_cp);
  if (AskYesNo(program.messages(), ask::PrintMensTeams)) printTable(program, mode, TeamSex::Men);
  if (AskYesNo(program.messages(), ask::PrintWomensTeams)) printTable(program, mode, TeamSex::Women);
}

}  // namespace zrk
