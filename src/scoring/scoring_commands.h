#pragma once
// The commands of team and series scoring.

#include <span>

#include "app/command_table.h"

namespace zrk {

std::span<const CommandRow> ScoringCommands();

}  // namespace zrk
