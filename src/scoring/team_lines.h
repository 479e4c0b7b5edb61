#pragma once
// The lines of a team table, as the printer gets them (ending in "\n\r") and
// as the team list file holds them (ending in "\n"). The printed team line of
// time scoring keeps a blank before its line end that the file leaves out.

#include <string>
#include <string_view>

#include "core/event_store.h"
#include "scoring/team_table.h"

namespace zrk {

enum class TeamOutput { Printer, File };

// " " + 75 × "═" and the line end.
std::string TeamRuleLine(TeamOutput output);
// "  Platz  Verein ... Gesamtzeit" or "... Gesamtpunkte" and the line end.
std::string TeamColumnHead(TeamMode mode, TeamOutput output);
// The team line and the line naming its three members, with the blank line
// after them.
std::string TeamLines(const EventStore& store, const RankedTeam& team, TeamMode mode, TeamOutput output);
// "  Es konnte keine Herren-Mannschaft zugeordnet werden!" and the line end.
std::string NoTeamLine(TeamSex sex, TeamOutput output);

}  // namespace zrk
