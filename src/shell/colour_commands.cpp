/*
 * SetColourScheme gives the data and the menu the same scheme number, SetMenuColours changes the
 * menu alone, and both end by redrawing the menu, the current record and the status line.
 */
#include "shell/colour_commands.h"

#include "core/colour_scheme.h"
#include "core/entry_screen.h"
#include "shell/program.h"
#include "shell/status_line.h"

namespace zrk {

void SetColourScheme(Program& program, int scheme) {
  program.settings.dataScheme = static_cast<std::uint8_t>(scheme);
  SetMenuColours(program, scheme);
}

void SetMenuColours(Program& program, int scheme) {
  program.settings.menuScheme = static_cast<std::uint8_t>(scheme);
  program.menu.setAttributes(menuAttributes(scheme, program.colourDisplay()));
  program.menu.draw();
  ShowRecord(program, program.store.current, true);
  DrawStatusLine(program);
}

}  // namespace zrk
