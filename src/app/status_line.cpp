/*
 * Draws the status row in one of two forms; each blanks all 80 columns first, so a shorter text
 * leaves nothing of the longer one behind.
 */
#include "app/status_line.h"

#include <cstdio>
#include <string>

#include "app/menu_table.h"
#include "app/program.h"
#include "base/cp437.h"

namespace zrk {

void DrawStatusLine(Program& program) {
  ui::Screen& screen = program.console.screen();
  const ui::Attr colour = program.statusColour();
  screen.fill({0, kStatusRow, 79, kStatusRow}, ' ', colour);
  screen.write(36, kStatusRow, "Datum :"_cp, colour);
  char text[40];
  const platform::DateTime& d = program.statusDate;
  std::snprintf(text, sizeof text, "%d.%d.%d", d.day, d.month, d.year);
  screen.write(44, kStatusRow, text, colour);
  // "\a" is byte 7, a bullet in code page 437: record 3 of 120 is meant to read 3•120.
  std::snprintf(text, sizeof text, "%d\a%d", program.store.current, program.store.count);
  screen.write(72, kStatusRow, text, colour);
}

void ShowHelpLine(Program& program, int code) {
  // Every negative code, not only -1, restores the date and counter.
  if (code < 0) {
    DrawStatusLine(program);
    return;
  }
  ui::Screen& screen = program.console.screen();
  const ui::Attr colour = program.statusColour();
  screen.fill({0, kStatusRow, 79, kStatusRow}, ' ', colour);
  screen.write(1, kStatusRow, helpLine(code), colour);
}

}  // namespace zrk
