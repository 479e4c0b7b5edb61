#pragma once
// The commands of registration: entries, finding, deleting and the event's title.

#include <span>

#include "app/command_table.h"

namespace zrk {

std::span<const CommandRow> RegistrationCommands();

}  // namespace zrk
