// The program of the shell's tests, the end-to-end tests and the
// benchmarks: the whole program, started and ended as the real one.
#include "shell/command_tables.h"
#include "shell/startup.h"
#include "support/test_program.h"

namespace zrk::test {

TestedProgram TheTestedProgram() {
  return {.commands = ProgramCommands(), .startUp = Startup, .run = RunProgram, .shutDown = Shutdown};
}

}  // namespace zrk::test
