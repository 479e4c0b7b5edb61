/*
 * Prints the clubs assigned to the function keys on one page, building the body as text and
 * passing it to the shared single-page printing.
 */
#include "printing/club_list.h"

#include "app/program.h"
#include "core/settings.h"
#include "printing/list_line.h"
#include "printing/single_page_print.h"

namespace zrk {

std::string clubListBody(const Settings& settings) {
  std::string body;
  // Keys count from 1 and the array from 0, so F1 shows entry 0. Each line is followed by a blank
  // one.
  for (int n = 1; n <= static_cast<int>(settings.clubKeys.size()); ++n)
    body += formatLine("                  F%-2d :    %s\n\r\n\r", n,
                       cstr(settings.clubKeys[static_cast<std::size_t>(n - 1)]).c_str());
  return body;
}

void PrintClubList(Program& program) {
  const std::string body = clubListBody(program.settings);
  PrintSinglePage(program, {.jobName = "Vereine", .busyText = "Drucke Vereine!",
                            .heading = "   Vereine auf F-Tasten\n\r",
                            .body = body,
                            .end = "\n\r\f"});
}

}  // namespace zrk
