// The program the tests of printing run: the main screen with printing's
// commands, the printer profile read at the start and written at the end.
#include "app/main_screen_commands.h"
#include "printing/printing.h"
#include "support/test_program.h"

namespace zrk::test {

TestedProgram TheTestedProgram() {
  return LayerProgram(CommandTables(MainScreenCommands(), PrintingCommands()), StartPrinting, EndPrinting);
}

}  // namespace zrk::test
