#pragma once
// The commands of the application shell: the file commands, quitting, the
// settings and the age classes.

#include <span>

#include "app/command_table.h"

namespace zrk {

std::span<const CommandRow> ShellCommands();

}  // namespace zrk
