#pragma once
// The information box: the program's name, release and credits, in the
// frame and colours of the colour scheme in use.

namespace zrk {

struct Program;

// Closes on ENTER, ESC, Strg_C or a click anywhere inside it; every other
// key and a click outside are ignored.
void AboutBox(Program& program);

}  // namespace zrk
