#include "scoring/scoring.h"

#include "app/event_file_save.h"
#include "app/messages.h"
#include "app/program.h"
#include "scoring/link_event_file.h"
#include "scoring/series_scoring.h"
#include "scoring/team_scoring_dialog.h"

namespace zrk {
namespace {

void link(Program& program, const CommandArgs&) { LinkCommand(program); }
// The race is on disk (autoSave) or the operator said so (question 4)
// before it is turned into a series.
void series(Program& program, const CommandArgs&) {
  if (!MayDiscardEvent(program, ask::SeriesScoring)) return;
  SeriesDialogAndScoring(program);
}

void teamResult(Program& program, const CommandArgs&) { TeamScoringDialog(program); }

constexpr CommandRow kRows[] = {
    {.code = cmd::Link, .need = Need::RoomForLink, .grey = MenuGrey::RoomForLink, .run = link},
    {.code = cmd::Series, .need = Need::Records, .grey = MenuGrey::Placed, .run = series},
    {.code = cmd::TeamResult, .need = Need::Placed, .grey = MenuGrey::Placed, .run = teamResult},
};

}  // namespace

std::span<const CommandRow> ScoringCommands() { return kRows; }

}  // namespace zrk
