/*
 * Gathers the command tables of eight subsystems into one CommandTables value, shell first and
 * export last; a further subsystem's table has to join this constructor call.
 */
#include "shell/command_tables.h"

#include "app/main_screen_commands.h"
#include "export/export.h"
#include "finish/finish.h"
#include "merge/merge.h"
#include "printing/printing.h"
#include "registration/registration.h"
#include "scoring/scoring.h"
#include "shell/shell_commands.h"

namespace zrk {

CommandTables ProgramCommands() {
  return CommandTables(ShellCommands(), MainScreenCommands(), RegistrationCommands(), FinishCommands(),
                       ScoringCommands(), PrintingCommands(), MergeCommands(), ExportCommands());
}

}  // namespace zrk
