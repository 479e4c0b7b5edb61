#pragma once
// The times sheet: the list printed three entries a line, with room beside
// each to write the start number by hand.

namespace zrk {

struct Program;

// Asks from which entry number on ("ab Zeitennummer", preset 1). A number
// above the list's count shows message 61 and the field returns to 1; a
// printer that is not ready shows message 38; both keep the dialog open.
// ESC, Strg_C and "< Abbruch >" close it without printing.
void PrintTimeSheetDialog(Program& program);

// Prints, under the notice "Drucke Zeitenliste!" and as one job, the
// event's title in bold ("FETT", "   TITEL", "FETT!") and a blank line,
// entries `first`..count three a line, then a line end and a form feed.
void PrintTimeSheet(Program& program, int first);

}  // namespace zrk
