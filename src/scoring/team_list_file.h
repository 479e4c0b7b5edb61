#pragma once
// The team list file (".MAL"): a text file (lines end in CR LF on disk) with
// four tables, each built and ranked afresh, in this order: men by time,
// women by time, men by points, women by points. Each table is
//   "   TITEL", a blank line, a rule of 75 "═", the column head of its mode,
//   the rule again, a blank line, its title ("  Mannschaftenwertung Herren
//   (Zeit):") and a blank line;
//   its teams (a team line and a line naming the members, then a blank
//   line), or the line saying that no team could be formed, and a blank line;
//   a closing rule of 75 "≡" and two blank lines.
// There are no page breaks and no limit of teams per table.

#include "scoring/scoring.h"

