// The program the tests of registration run: the main screen with the
// commands of registration, printing and the mail merge, started and ended
// as the whole program starts and ends them.
#include "app/main_screen_commands.h"
#include "merge/merge.h"
#include "printing/printing.h"
#include "registration/registration.h"
#include "support/test_program.h"

namespace zrk::test {
namespace {

void start(Program& program) {
  StartPrinting(program);
  StartMerge(program);
}

}  // namespace

TestedProgram TheTestedProgram() {
  return LayerProgram(
      CommandTables(MainScreenCommands(), RegistrationCommands(), PrintingCommands(), MergeCommands()), start,
      EndPrinting);
}

}  // namespace zrk::test
