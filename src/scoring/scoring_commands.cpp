#include "scoring/scoring_commands.h"

namespace zrk {
namespace {

constexpr CommandRow kRows[] = {
    {.code = cmd::Link, .need = Need::RoomForLink, .grey = MenuGrey::RoomForLink},
    {.code = cmd::Series, .need = Need::Records, .grey = MenuGrey::Placed},
    {.code = cmd::TeamResult, .need = Need::Placed, .grey = MenuGrey::Placed},
};

}  // namespace

std::span<const CommandRow> ScoringCommands() { return kRows; }

}  // namespace zrk
