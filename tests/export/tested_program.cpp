// The program the tests of the exports run: the main screen with the
// commands of scoring, printing and the exports, the printer profile read at
// the start and written at the end.
#include "app/main_screen_commands.h"
#include "export/export.h"
#include "printing/printing.h"
#include "scoring/scoring.h"
#include "support/test_program.h"

namespace zrk::test {

TestedProgram TheTestedProgram() {
  return LayerProgram(CommandTables(MainScreenCommands(), ScoringCommands(), PrintingCommands(), ExportCommands()),
                      StartPrinting, EndPrinting);
}

}  // namespace zrk::test
