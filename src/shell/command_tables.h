#pragma once
// Every subsystem's command table, gathered for the program.

#include "app/command_table.h"

namespace zrk {

CommandTables ProgramCommands();

}  // namespace zrk
