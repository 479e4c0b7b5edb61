// The program the tests of scoring run: the main screen with the commands of
// the finish, scoring and printing, started and ended as the whole program
// starts and ends them.
#include "app/main_screen_commands.h"
#include "finish/finish_program.h"
#include "scoring/scoring.h"
#include "support/test_program.h"

namespace zrk::test {

TestedProgram TheTestedProgram() {
  return LayerProgram(CommandTables(MainScreenCommands(), FinishCommands(), ScoringCommands(), PrintingCommands()),
                      StartWithFinish, EndWithFinish);
}

}  // namespace zrk::test
