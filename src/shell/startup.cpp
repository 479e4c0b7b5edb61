/*
 * Brings the program up step by step, runs the command loop and takes everything down again, with
 * the finish part started last and ended first. How the loop ended then decides whether the
 * recovery copy is closed or kept up to date.
 */
#include "shell/startup.h"

#include "app/command_loop.h"
#include "app/entry_screen.h"
#include "app/main_screen_start.h"
#include "app/program.h"
#include "app/settings_io.h"
#include "app/status_line.h"
#include "finish/finish.h"
#include "merge/merge.h"
#include "printing/printing.h"
#include "shell/age_class_file.h"
#include "shell/command_tables.h"
#include "shell/event_file_commands.h"
#include "shell/recovery_offer.h"

namespace zrk {

void Startup(Program& program, std::span<const std::string_view> arguments) {
  program.commands = ProgramCommands();
  StartMainScreen(program);
  StartPrinting(program);
  StartMerge(program);
  // The main screen is already up, so the current record is shown again when loading reports true.
  if (LoadAgeClasses(program.ageClasses, program.messages(), program.host.files)) ShowRecord(program, program.store.current, false);
  OfferRecoveryCopy(program);
  if (!arguments.empty()) OpenFromCommandLine(program, arguments.front());
  DrawStatusLine(program);
  StartFinish(program);
}

void Shutdown(Program& program) {
  EndFinish(program);
  EndPrinting(program);
  SaveSettingsAtEnd(program.settings, program.messages(), program.host);
}

void RunProgram(Program& program, std::span<const std::string_view> arguments) {
  Startup(program, arguments);
  RunCommandLoop(program);
  SaveOnLostTerminal(program);
  Shutdown(program);
  // Without a requested quit the copy gets the latest state and is flushed, and the idle handler
  // is removed.
  if (program.quitRequested) {
    EndRecoveryCopy(program);
  } else if (program.recovery) {
    UpdateRecoveryCopy(program);
    program.recovery->flush();
    program.console.setIdleHandler(nullptr);
  }
}

}  // namespace zrk
