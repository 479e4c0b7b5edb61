#pragma once
// The printed team results: the men's table after question 12, the women's
// after question 13, each in pages of 17 teams; question 8 asks before every
// further page. A device error that comes with a page is shown, and the
// table goes on with the next-page question.

#include "scoring/team_table.h"

namespace zrk {

struct Program;

inline constexpr int kTeamsPerPage = 17;

// The caller has made sure the printer is ready.
void PrintTeamResults(Program& program, TeamMode mode);

}  // namespace zrk
