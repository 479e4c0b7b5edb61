/*
 * Binds the program to its console and host; one clock reading sets both date and year, so they
 * agree.
 */
#include "app/program.h"

#include "app/colour_scheme.h"

namespace zrk {

Program::Program(ui::Console& c, platform::Host& h) : console(c), host(h), menu(c) { readDate(); }

ui::Attr Program::statusColour() const { return zrk::statusColour(settings.menuScheme, colourDisplay()); }

void Program::readDate() {
  statusDate = host.clock.now();
  currentYear = statusDate.year;
}

}  // namespace zrk
