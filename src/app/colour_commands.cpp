/*
 * Stores scheme numbers in the settings, then repaints the menu bar, the current record and the
 * status line.
 */
#include "app/colour_commands.h"

#include "app/colour_scheme.h"
#include "app/entry_screen.h"
#include "app/program.h"
#include "app/status_line.h"

namespace zrk {

void SetColourScheme(Program& program, int scheme) {
  program.settings.dataScheme = static_cast<std::uint8_t>(scheme);
  // Does the redrawing for both parts, so the data scheme has to be stored before it.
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
