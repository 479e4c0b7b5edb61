#pragma once
// The printer profile's file DRUCKER.INI in the current directory: read once
// at start-up, written once at program end.

namespace zrk {

struct Program;

// Reads DRUCKER.INI into the program's profile (the reader's repairs apply;
// a short file leaves what it does not hold). Without a readable file the
// profile is an empty table named "Kein Drucker!", a pending device error is
// shown, and the result is false. A file that is there but cannot be opened
// or read is marked, so that program end does not overwrite it.
bool LoadPrinterProfile(Program& program);

// Writes the profile to DRUCKER.INI, whether or not it changed; a pending
// device error is shown when that fails. A file that could not be read at
// start-up is left as it is unless the profile was edited since. True when
// the file was written.
bool SavePrinterProfile(Program& program);

}  // namespace zrk
