#pragma once
// The commands of the list and database exports.

#include <span>

#include "app/command_table.h"

namespace zrk {

std::span<const CommandRow> ExportCommands();

}  // namespace zrk
