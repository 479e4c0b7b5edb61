#include "shell/startup.h"

#include "core/age_classes.h"
#include "app/new_event.h"
#include "app/colour_scheme.h"
#include "app/entry_screen.h"
#include "shell/event_file_commands.h"
#include "core/event_store.h"
#include "app/menu_states.h"
#include "finish/stopwatch.h"
#include "shell/colour_commands.h"
#include "shell/command_loop.h"
#include "shell/command_tables.h"
#include "shell/recovery_offer.h"
#include "app/menu_table.h"
#include "app/messages.h"
#include "app/program.h"
#include "shell/settings_io.h"
#include "shell/age_class_file.h"
#include "app/status_line.h"
#include "printing/printer_profile_file.h"
#include "merge/merge.h"

namespace zrk {
namespace {

void buildMainScreen(Program& program) {
  program.commands = ProgramCommands();
  ui::MenuBar& bar = program.menu;
  bar.setHelpCallback([&program](int code) { ShowHelpLine(program, code); });
  program.settings.dataScheme = 1;
  program.settings.menuScheme = 1;
  bar.setAttributes(menuAttributes(1, program.colourDisplay()));
  buildMenuBar(bar, program.commands);
  program.console.pushZones(MainScreenZones());
}

void loadSettingsFile(Program& program) {
  if (LoadSettings(program.settings, program.messages(), program.host.files, program.currentYear)) {
    SetMenuColours(program, program.settings.menuScheme);
    DrawStatusLine(program);
    program.menu.draw();
    return;
  }
  program.menu.draw();
  NewEvent(program);
  ShowRecord(program, program.store.current, true);
  MessageBox(program.messages(), msg::SettingsNotLoaded);
}

}  // namespace

void Startup(Program& program, std::span<const std::string_view> arguments) {
  program.readDate();
  program.console.hideCursor();
  buildMainScreen(program);
  DrawStatusLine(program);
  loadSettingsFile(program);
  NewEvent(program);
  ShowRecord(program, program.store.current, true);
  LoadPrinterProfile(program);
  program.printing.continueIndexCard = ContinueIndexCardWithTemplate;
  LoadStartupMergeTemplate(program);
  if (LoadAgeClasses(program.ageClasses, program.messages(), program.host.files)) ShowRecord(program, program.store.current, false);
  OfferRecoveryCopy(program);
  if (!arguments.empty()) OpenFromCommandLine(program, arguments.front());
  DrawStatusLine(program);
  // A machine whose clock lost its date: ask for the date before anything
  // is derived from it.
  if (program.currentYear < 1993) {
    DateDialog(program);
    RefreshMenuStates(program);
    DrawStatusLine(program);
  }
}

void Shutdown(Program& program) {
  // The race clock still counts race time: offer to set the time of day back.
  if (program.finish.stopwatchRunning) TimeDialog(program);
  SavePrinterProfile(program);
  SaveSettingsAtEnd(program.settings, program.messages(), program.host);
}

// The terminal went away (hang-up, closed window) or the program was told to
// end without a quit: nothing is written over the user's files that a quit
// would not write (a named event with autoSave on is saved); the recovery
// copy holds the rest for the next start.
void SaveOnLostTerminal(Program& program) {
  if (program.quitRequested || !program.console.inputEnded()) return;
  if (program.settings.autoSave && program.store.count > 0 && !isEmpty(program.store.header.DATEI))
    SaveEventFile(program);
}

void RunProgram(Program& program, std::span<const std::string_view> arguments) {
  Startup(program, arguments);
  RunCommandLoop(program);
  SaveOnLostTerminal(program);
  Shutdown(program);
  if (program.quitRequested) {
    EndRecoveryCopy(program);
  } else if (program.recovery) {
    UpdateRecoveryCopy(program);
    program.recovery->flush();
    program.console.setIdleHandler(nullptr);
  }
}

}  // namespace zrk
