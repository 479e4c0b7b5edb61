// The program the tests of the finish run: the main screen with the commands
// of the finish and of printing, started and ended as the whole program
// starts and ends them.
#include "app/main_screen_commands.h"
#include "finish/finish_program.h"
#include "support/test_program.h"

namespace zrk::test {

TestedProgram TheTestedProgram() {
  return LayerProgram(CommandTables(MainScreenCommands(), FinishCommands(), PrintingCommands()), StartWithFinish,
                      EndWithFinish);
}

}  // namespace zrk::test
