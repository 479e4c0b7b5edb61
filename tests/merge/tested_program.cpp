// The program the tests of the mail merge run: the main screen with the
// commands of printing and of the merge, started and ended as the whole
// program starts and ends them.
#include "app/main_screen_commands.h"
#include "merge/merge_program.h"
#include "support/test_program.h"

namespace zrk::test {

TestedProgram TheTestedProgram() {
  return LayerProgram(CommandTables(MainScreenCommands(), PrintingCommands(), MergeCommands()), StartWithMerge,
                      EndPrinting);
}

}  // namespace zrk::test
