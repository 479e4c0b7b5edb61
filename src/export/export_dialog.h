#pragma once
// The export dialog: the directory a list or database file is written to,
// the target's check, and the writing.

#include <cstdint>
#include <string_view>

#include "export/export_kinds.h"

namespace zrk {

struct Program;

// Asks for the directory (it starts as the working directory), and on OK
// appends the separator, checks the target (ConfirmTargetFile) and writes
// the file working directory + DATEI + extension. Stays open on every
// failure; the working directory is what it was when the dialog ends.
void ExportDialog(Program& program, ExportKind kind);

// Before a file is written: true when it may be. A device error (shown
// already) is no; an existing file asks question 2; too little space shows
// message 29 and is no.
bool ConfirmTargetFile(Program& program, std::string_view dosPath, std::uint32_t needed);

// Writes the kind's file to the working directory + DATEI + extension,
// through the program-file writer; every failure shows its message (the
// device error, or message 10 once the file was created). True when the
// whole file is in place.
bool WriteExport(Program& program, ExportKind kind);

}  // namespace zrk
