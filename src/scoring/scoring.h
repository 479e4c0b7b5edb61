#pragma once
// What team and series scoring offer the other subsystems:
// - RankTeams, BuildTeamTable and HasPlacedTeamMembers: the men's and
//   women's team rankings by time or by points, for any list of them;
// - WriteTeamListFile, TeamListFileBytes and TeamListSpaceNeeded: the team
//   list file (".MAL") with its four tables, for the export dialog.

#include "scoring/team_list_file.h"
#include "scoring/team_table.h"
