#include "scoring/scoring_commands.h"

#include "scoring/link_event_file.h"
#include "scoring/team_scoring_dialog.h"

namespace zrk {
namespace {

void link(Program& program, const CommandArgs&) { LinkCommand(program); }
void teamResult(Program& program, const CommandArgs&) { TeamScoringDialog(program); }

constexpr CommandRow kRows[] = {
    {.code = cmd::Link, .need = Need::RoomForLink, .grey = MenuGrey::RoomForLink, .run = link},
    {.code = cmd::Series, .need = Need::Records, .grey = MenuGrey::Placed},
    {.code = cmd::TeamResult, .need = Need::Placed, .grey = MenuGrey::Placed, .run = teamResult},
    {.code = cmd::ExportTeams, .need = Need::Placed, .grey = MenuGrey::Placed},
};

}  // namespace

std::span<const CommandRow> ScoringCommands() { return kRows; }

}  // namespace zrk
