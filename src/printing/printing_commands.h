#pragma once
// The commands of printing: the printer set-up and the printed lists.

#include <span>

#include "app/command_table.h"

namespace zrk {

std::span<const CommandRow> PrintingCommands();

}  // namespace zrk
