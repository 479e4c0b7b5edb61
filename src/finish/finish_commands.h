#pragma once
// The commands of the finish: the race clock, placing, the times list and the correction.

#include <span>

#include "app/command_table.h"

namespace zrk {

std::span<const CommandRow> FinishCommands();

}  // namespace zrk
