// The program the tests of registration run: the main screen with the
// commands of registration, printing and the mail merge, started and ended
// as the whole program starts and ends them.
#include "app/main_screen_commands.h"
#include "merge/merge_program.h"
#include "registration/registration.h"
#include "support/test_program.h"

namespace zrk::test {

TestedProgram TheTestedProgram() {
  return LayerProgram(
      CommandTables(MainScreenCommands(), RegistrationCommands(), PrintingCommands(), MergeCommands()),
      StartWithMerge, EndPrinting);
}

}  // namespace zrk::test
