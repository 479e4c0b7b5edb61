#pragma once
// Results for the club website and for spreadsheets, in UTF-8 as a Linux
// machine expects them (the other exports stay DOS text in code page 437).
//
// ".HTML": one self-contained page: the title, the result list, the
// age-class lists and the men's and women's team results by time, each a
// table with a header row. Every text from the event is escaped; the page
// has no scripts and loads nothing; a print style fits it to A4.
//
// ".CSV": RFC 4180: a header row with the 15 field names of the dBase
// table, then one row per record in the order of the database files
// (placed first); commas between the fields, CR LF after each row, texts in
// double quotes with inner quotes doubled, numbers bare. KLASSE holds the
// age-class prefix and the class, as the ".SDF" does.

#include "export/export_file.h"

namespace zrk {

struct EventStore;

ExportFile ResultsPage(const EventStore& store);
ExportFile CsvFile(const EventStore& store);

}  // namespace zrk
