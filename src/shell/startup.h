#pragma once
// Start-up in its fixed order, the command loop, and the orderly shutdown.

#include <span>
#include <string_view>

namespace zrk {

struct Program;

void Startup(Program& program, std::span<const std::string_view> arguments);
void Shutdown(Program& program);
// Startup, the command loop, Shutdown.
void RunProgram(Program& program, std::span<const std::string_view> arguments);

}  // namespace zrk
