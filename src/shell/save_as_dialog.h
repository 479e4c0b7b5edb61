#pragma once
// The Save-as dialog: saves the event into a directory of the user's choice,
// either as the new working directory or as a backup copy that leaves the
// working directory and the settings pointing where they were.

namespace zrk {

struct Program;

// Shows the dialog until a save succeeds or the user cancels. A save into the
// working-directory field makes it the working directory (also when no save
// follows); one into the backup field keeps it as backupDirectory only.
void SaveAsDialog(Program& program);

}  // namespace zrk
