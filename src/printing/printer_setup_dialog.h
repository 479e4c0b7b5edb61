#pragma once
// The printer set-up: the printer's name and the 40 named byte sequences of
// the live profile, edited in place (every change holds at once, Abbruch
// included), with sending a command to try it and printing the table.

namespace zrk {

struct Program;

// Opens on the command that was current when the dialog was last left
// (command 1 the first time). Returns that command's number (1..40) when left
// with OK, 0 when left with Abbruch, ESC or Strg_C.
int PrinterSetupDialog(Program& program);

}  // namespace zrk
