#pragma once
// The commands of the mail merge.

#include <span>

#include "app/command_table.h"

namespace zrk {

std::span<const CommandRow> MergeCommands();

}  // namespace zrk
