/*
 * Brings the main screen up in a fixed order: date, hidden cursor, menu bar and zones, status
 * line, settings, then a new event and its record. Scheme 1 goes in before the settings are read,
 * so the menu has colours even when loading fails.
 */
#include "app/main_screen_start.h"

#include "app/colour_commands.h"
#include "app/colour_scheme.h"
#include "app/command_loop.h"
#include "app/entry_screen.h"
#include "app/event_file_save.h"
#include "app/menu_table.h"
#include "app/messages.h"
#include "app/new_event.h"
#include "app/program.h"
#include "app/settings_io.h"
#include "app/status_line.h"

namespace zrk {
namespace {

void buildMainScreen(Program& program) {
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
  // After a failed load the screen is drawn first, so the message box opens over a finished
  // picture.
  program.menu.draw();
  NewEvent(program);
  ShowRecord(program, program.store.current, true);
  MessageBox(program.messages(), msg::SettingsNotLoaded);
}

}  // namespace

void StartMainScreen(Program& program) {
  program.readDate();
  program.console.hideCursor();
  buildMainScreen(program);
  DrawStatusLine(program);
  loadSettingsFile(program);
  NewEvent(program);
  ShowRecord(program, program.store.current, true);
}

void SaveOnLostTerminal(Program& program) {
  if (program.quitRequested || !program.console.inputEnded()) return;
  // Reached only when input has ended without a quit; an empty store or an empty DATEI field saves
  // nothing.
  if (program.settings.autoSave && program.store.count > 0 && !isEmpty(program.store.header.DATEI))
    SaveEventFile(program);
}

}  // namespace zrk
