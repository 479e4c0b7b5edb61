// The program the tests of app run: the main screen with its own keys.
#include "app/main_screen_commands.h"
#include "support/test_program.h"

namespace zrk::test {

TestedProgram TheTestedProgram() { return LayerProgram(CommandTables(MainScreenCommands())); }

}  // namespace zrk::test
