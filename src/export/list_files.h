#pragma once
// The four list files: result list (".EGL"), age-class list (".AKL"),
// start-number list (".STL") and alphabetical list (".APL"), for a word
// processor or a club newsletter.
//
// Each is a DOS text file (CR LF, code page 437): the head "   TITEL", a
// blank line, a rule of 78 "═", the list's column head and the rule again
// (".STL" and ".APL" one blank line more), then one line per entry:
//   .EGL  places 1 up to the highest place, each place's records in store
//         order; unplaced records are left out.
//   .AKL  classes 1..58; in a class the ranks 1 up to its rank counter, each
//         rank's records in store order; a class heading "      AKVORSATZ
//         KLASSE:" (after a blank line) before every record of rank 1, so a
//         class without its rank 1 runs on without a heading.
//   .STL  every record, by start number (compared as unsigned 16 bits),
//         records of one number in store order.
//   .APL  the two-letter prefix order of the lists by name; a surname in no
//         prefix is left out.
// The name text of a line is NAME, ", " and VORNAME, cut to the line's width.

#include "export/export_file.h"

namespace zrk {

struct EventStore;

ExportFile ResultListFile(const EventStore& store);
ExportFile ClassListFile(const EventStore& store);
ExportFile NumberListFile(const EventStore& store);
ExportFile AlphaListFile(const EventStore& store);

}  // namespace zrk
