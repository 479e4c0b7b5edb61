// The program the tests of the finish run: the main screen with the commands
// of the finish and of printing, started and ended as the whole program
// starts and ends them.
#include "app/main_screen_commands.h"
#include "app/status_line.h"
#include "finish/finish.h"
#include "printing/printing.h"
#include "support/test_program.h"

namespace zrk::test {
namespace {

void start(Program& program) {
  StartPrinting(program);
  DrawStatusLine(program);
  StartFinish(program);
}

void end(Program& program) {
  EndFinish(program);
  EndPrinting(program);
}

}  // namespace

TestedProgram TheTestedProgram() {
  return LayerProgram(CommandTables(MainScreenCommands(), FinishCommands(), PrintingCommands()), start, end);
}

}  // namespace zrk::test
