#pragma once
// The keys of the main screen that every program has: moving through the
// records (by store order and by place) and the colour schemes.

#include <span>

#include "app/command_table.h"

namespace zrk {

std::span<const CommandRow> MainScreenCommands();

}  // namespace zrk
