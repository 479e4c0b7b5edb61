#include "shell/command_tables.h"

#include "export/export_commands.h"
#include "finish/finish_commands.h"
#include "merge/merge_commands.h"
#include "printing/printing_commands.h"
#include "registration/registration_commands.h"
#include "scoring/scoring_commands.h"
#include "shell/shell_commands.h"

namespace zrk {

CommandTables ProgramCommands() {
  return CommandTables(ShellCommands(), RegistrationCommands(), FinishCommands(), ScoringCommands(),
                       PrintingCommands(), MergeCommands(), ExportCommands());
}

}  // namespace zrk
