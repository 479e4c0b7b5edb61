#pragma once
// The team results dialog of the print menu: time or points scoring, then
// the printed men's and women's tables.

namespace zrk {

struct Program;

// Time scoring is preselected; Alt_Z, Alt_P, a click on a box or TAB
// choose. OK: message 52 without a placed team member (the dialog closes),
// message 38 while the printer is not ready (it stays open), else the
// dialog closes and the tables are printed.
void TeamScoringDialog(Program& program);

}  // namespace zrk
