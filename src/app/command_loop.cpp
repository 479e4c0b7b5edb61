/*
 * Turns menu commands, keys and clicks into command codes and carries them out, until a command
 * asks to quit or the input ends. A key is looked up with the store's state, a click by its zone
 * number, and both meet in Dispatch, which checks the command's need, runs it and updates menus
 * and status line as its row says. The scroll arrows and the scroll bar bypass the table and
 * change the shown record directly.
 */
#include "app/command_loop.h"

#include <algorithm>

#include "app/command_table.h"
#include "app/entry_screen.h"
#include "app/menu_states.h"
#include "app/messages.h"
#include "app/paging.h"
#include "app/program.h"
#include "app/status_line.h"
#include "ui/keys.h"

namespace zrk {
namespace {

// These ids come after the field zones, whose ids double as indexes into kEntryFields.
enum Zone { kTitleZone = 13, kIndexCardZone = 14, kMergeZone = 15, kUpZone = 16, kDownZone = 17, kBarZone = 18 };

// Up or down by one record while the scroll arrow is held.
void stepWhileHeld(Program& program, int key) {
  if (program.store.count < 1) return;
  // The body runs before the button is tested, so even a short click pages once.
  do {
    Page(program, key);
    DrawStatusLine(program);
    program.console.pause(100);
  } while (program.console.buttonHeld());
}

void jumpByScrollBar(Program& program) {
  if (program.store.count < 1) {
    program.console.waitForRelease();
    return;
  }
  ShowScrollBar(program);
  program.console.waitForRelease();
  // The row is read after the release, so the place where the button comes up decides, not where
  // it went down.
  const int target = ScrollBarTarget(program.store, program.console.mouse().row);
  program.store.current = static_cast<std::int16_t>(target);
  ShowRecord(program, target, false);
  DrawStatusLine(program);
}

void handleZone(Program& program, const ui::AppEvent& event) {
  if (event.code == kUpZone) return stepWhileHeld(program, key::Up);
  if (event.code == kDownZone) return stepWhileHeld(program, key::Down);
  if (event.code == kBarZone) return jumpByScrollBar(program);
  // The arrows repeat while the button is down, so they have to be handled before this wait.
  program.console.waitForRelease();
  if (event.code == kTitleZone) return Dispatch(program, cmd::Save);
  if (event.code == kIndexCardZone) return Dispatch(program, cmd::IndexCard);
  if (event.code == kMergeZone) return Dispatch(program, cmd::DirectMerge);
  if (event.code >= 0 && event.code < kEntryFieldCount) {
    const EntryFieldPlace& place = kEntryFields[static_cast<std::size_t>(event.code)];
    const int command = program.store.count == 0 ? cmd::NewEntries : cmd::EditFromField;
    // Commands count fields from 1, zones from 0. A click at column 12 in field 0 starting at
    // column 10 passes field 1, column 2.
    Dispatch(program, command, event.code + 1, event.col - place.col);
  }
}

void handleKey(Program& program, int key) {
  if (const auto command = CommandForKey(program, key)) return Dispatch(program, *command);
  DrawStatusLine(program);
}

}  // namespace

ui::ZoneSet MainScreenZones() {
  ui::ZoneSet zones;
  for (int i = 0; i < kEntryFieldCount; ++i) {
    const EntryFieldPlace& f = kEntryFields[static_cast<std::size_t>(i)];
    // The right edge is inclusive: column 10 with width 5 covers 10 to 14.
    zones.add(i, {f.col, f.row, f.col + f.width - 1, f.row});
  }
  zones.add(kTitleZone, {35, 1, 44, 1})
      .add(kIndexCardZone, {0, 24, 39, 24})
      .add(kMergeZone, {40, 24, 79, 24})
      .add(kUpZone, {kScrollBarColumn, kScrollUpRow, kScrollBarColumn, kScrollUpRow})
      .add(kDownZone, {kScrollBarColumn, kScrollDownRow, kScrollBarColumn, kScrollDownRow})
      .add(kBarZone, {kScrollBarColumn, kScrollBarTop, kScrollBarColumn, kScrollBarBottom});
  return zones;
}

std::optional<int> CommandForKey(const Program& program, int key) {
  const CommandRow* row = program.commands.forKey(key, program.store);
  return row ? std::optional<int>(row->code) : std::nullopt;
}

void Dispatch(Program& program, int code, int field, int column) {
  const CommandRow* row = program.commands.find(code);
  // An unknown code and an unmet need end alike: nothing runs, and only the status line is
  // redrawn.
  if (!row || !NeedMet(program.store, row->need)) {
    DrawStatusLine(program);
    return;
  }
  // A command still to come does nothing.
  if (row->run) row->run(program, {field, column});
  if (row->refreshMenus) RefreshMenuStates(program);
  if (!row->ownsStatusLine) DrawStatusLine(program);
}

void RunCommandLoop(Program& program) {
  while (!program.quitRequested && !program.console.inputEnded()) {
    program.waitingForCommand = true;
    const ui::AppEvent event = program.menu.nextEvent();
    program.waitingForCommand = false;
    // The input can end during the wait; whatever nextEvent returned is then dropped.
    if (program.console.inputEnded()) break;
    switch (event.kind) {
      case ui::AppEvent::Kind::Command: Dispatch(program, event.code); break;
      case ui::AppEvent::Kind::Key: handleKey(program, event.code); break;
      case ui::AppEvent::Kind::Zone: handleZone(program, event); break;
    }
  }
}

}  // namespace zrk
