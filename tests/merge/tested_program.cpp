// The program the tests of the mail merge run: the main screen with the
// commands of printing and of the merge, started and ended as the whole
// program starts and ends them.
#include "app/main_screen_commands.h"
#include "merge/merge.h"
#include "printing/printing.h"
#include "support/test_program.h"

namespace zrk::test {
namespace {

void start(Program& program) {
  StartPrinting(program);
  StartMerge(program);
}

}  // namespace

TestedProgram TheTestedProgram() {
  return LayerProgram(CommandTables(MainScreenCommands(), PrintingCommands(), MergeCommands()), start, EndPrinting);
}

}  // namespace zrk::test
