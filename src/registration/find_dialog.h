#pragma once
// "Gehe zu ..." (F5): moves the record on screen to the next one with a given
// overall place, start number, part of the surname or part of any text.

namespace zrk {

struct Program;

// While the dialog is open the entry screen stands 15 columns further left
// (values from column 20), so that the window on the right leaves them in
// view. Every search leaves the dialog open: a hit makes its record current
// and shows it, a miss shows message 44. ESC, Strg_C or Abbruch close it;
// the current record is then drawn in full in its usual place.
void FindDialog(Program& program);

}  // namespace zrk
