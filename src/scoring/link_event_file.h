#pragma once
// Linking another, not yet placed event file: its records are appended to
// the store (entries typed on two computers, say). Start numbers that now
// occur twice are reported on the printer and stay in the store, to be
// corrected by hand.

#include <string_view>

namespace zrk {

struct Program;

// Appends the records of directory + name + ".ZRK" behind the store's, each
// with its age class derived afresh; at most up to 900 records (message 34).
// The file is read whole first and taken over only when it was read without
// a fault: message 23 when it cannot be opened, 46 for a wrong version, 35
// when it was placed already; a device error shows its own message. A file
// cut short or with a negative count is refused as of a wrong version. Each new
// record whose start number (not 0) a record held before linking is
// reported with the first such record: message 50 once, then the pairs on
// the printer. Only count, current and the appended slots change. True when
// the records were appended.
bool LinkEventFile(Program& program, std::string_view directory, std::string_view name);

// The menu command: the file dialog "  »Verknüpfung«" in the working
// directory, then LinkEventFile; DATEI and the working directory stay as
// they were; the current record and the menu states are shown afterwards.
void LinkCommand(Program& program);

}  // namespace zrk
