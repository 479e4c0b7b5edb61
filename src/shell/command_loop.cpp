/*
 * Turns menu choices, keys and mouse clicks into commands and runs them until the user quits or
 * the input ends. RunCommandLoop takes one event at a time from the menu; keys pass through
 * CommandForKey and clicks through handleZone, and both can lead to Dispatch, which first asks
 * needMet whether the store allows the command. Paging, the scroll bar and the menu colours are
 * handled without Dispatch. The store's count, current and placed decide these tests, and
 * quitRequested ends the loop.
 */
#include "shell/command_loop.h"

#include <algorithm>

#include "shell/age_class_dialog.h"
#include "app/entry_screen.h"
#include "shell/event_file_commands.h"
#include "shell/save_as_dialog.h"
#include "app/menu_states.h"
#include "shell/colour_commands.h"
#include "app/menu_table.h"
#include "app/messages.h"
#include "shell/paging.h"
#include "app/program.h"
#include "app/status_line.h"
#include "finish/stopwatch.h"
#include "ui/keys.h"

namespace zrk {
namespace {

// Entry fields use the zone numbers from 0 to kEntryFieldCount - 1, so these must lie above them:
// handleZone tests these first, and a shared number would hide a field.
enum Zone { kTitleZone = 13, kIndexCardZone = 14, kMergeZone = 15, kUpZone = 16, kDownZone = 17, kBarZone = 18 };

// When a command runs at all.
enum class Need { Nothing, Records, RoomForEntry, Current, TwoRecords, Placed, RoomForLink };

struct CommandNeed {
  int code;
  Need need;
};

// A command not listed here runs at any time, so one that needs records must be entered.
constexpr CommandNeed kNeeds[] = {
    {cmd::SaveAs, Need::Records},        {cmd::Link, Need::RoomForLink},
    {cmd::Series, Need::Records},        {cmd::NewEntries, Need::RoomForEntry},
    {cmd::EditEntry, Need::Current},     {cmd::DeleteEntry, Need::TwoRecords},
    {cmd::Find, Need::Records},          {cmd::Correction, Need::Placed},
    {cmd::IndexCard, Need::Records},     {cmd::Report, Need::Records},
    {cmd::ResultList, Need::Placed},     {cmd::ClassList, Need::Placed},
    {cmd::NumberList, Need::Records},    {cmd::AlphaList, Need::Records},
    {cmd::TeamResult, Need::Placed},     {cmd::MergeEditor, Need::Records},
    {cmd::AutoPlacing, Need::Records},   {cmd::ManualPlacing, Need::Records},
    {cmd::ExportResults, Need::Placed},  {cmd::ExportClasses, Need::Placed},
    {cmd::ExportNumbers, Need::Records}, {cmd::ExportAlpha, Need::Records},
    {cmd::ExportTeams, Need::Placed},    {cmd::ExportSdf, Need::Records},
    {cmd::ExportDbf, Need::Records},     {cmd::DirectMerge, Need::Records},
    {cmd::EditFromField, Need::Current},
};

bool needMet(const EventStore& store, int code) {
  const auto it = std::find_if(std::begin(kNeeds), std::end(kNeeds), [code](const CommandNeed& n) { return n.code == code; });
  if (it == std::end(kNeeds)) return true;
  switch (it->need) {
    case Need::Nothing: return true;
    case Need::Records: return store.count > 0;
    case Need::RoomForEntry: return store.count < kMaxRecords;
    case Need::Current: return store.current >= 1;
    case Need::TwoRecords: return store.count >= 2;
    case Need::Placed: return store.placed > 0;
    case Need::RoomForLink: return store.count >= 1 && store.count <= 889;
  }
  return false;
}

void quit(Program& program) {
  // Without records there is nothing to lose and no question is asked. The loop reads the flag
  // after Dispatch has returned, so the status line is still redrawn.
  if (program.store.count == 0) {
    program.quitRequested = true;
    return;
  }
  if (MayDiscardEvent(program, 0)) program.quitRequested = true;
}

// Up or down by one record while the scroll arrow is held.
void stepWhileHeld(Program& program, int key) {
  if (program.store.count < 1) return;
  // The test comes last, so a short click whose button is already up still moves one record.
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
  // The mouse row is taken after the release, not from the event that led here.
  const int target = ScrollBarTarget(program.store, program.console.mouse().row);
  program.store.current = static_cast<std::int16_t>(target);
  ShowRecord(program, target, false);
  DrawStatusLine(program);
}

void handleZone(Program& program, const ui::AppEvent& event) {
  // The arrows go first and without waiting, as they repeat while the button is down, and the bar
  // does its own waiting. What follows starts after the release.
  if (event.code == kUpZone) return stepWhileHeld(program, key::Up);
  if (event.code == kDownZone) return stepWhileHeld(program, key::Down);
  if (event.code == kBarZone) return jumpByScrollBar(program);
  program.console.waitForRelease();
  if (event.code == kTitleZone) return Dispatch(program, cmd::Save);
  if (event.code == kIndexCardZone) return Dispatch(program, cmd::IndexCard);
  if (event.code == kMergeZone) return Dispatch(program, cmd::DirectMerge);
  if (event.code >= 0 && event.code < kEntryFieldCount) {
    if (program.store.count == 0) return Dispatch(program, cmd::NewEntries);
    const EntryFieldPlace& place = kEntryFields[static_cast<std::size_t>(event.code)];
    // Zone numbers count the fields from 0, this argument from 1. The column is relative to the
    // field: a click on column 23 in a field at column 20 gives 3.
    Dispatch(program, cmd::EditFromField, event.code + 1, event.col - place.col);
  }
}

void handleKey(Program& program, int key) {
  if (const auto command = CommandForKey(program, key)) return Dispatch(program, *command);
  if (IsPagingKey(key)) {
    Page(program, key);
  } else if (key >= key::CtrlF(6) && key <= key::CtrlF(10)) {
    // Strg_F6 to Strg_F10 give schemes 1 to 5 for the menu alone; Strg_F1 to Strg_F5 have already
    // left as commands that change the data scheme too.
    SetMenuColours(program, key - key::CtrlF(6) + 1);
  }
  DrawStatusLine(program);
}

}  // namespace

ui::ZoneSet MainScreenZones() {
  ui::ZoneSet zones;
  for (int i = 0; i < kEntryFieldCount; ++i) {
    const EntryFieldPlace& f = kEntryFields[static_cast<std::size_t>(i)];
    // Both corners belong to the zone: a field at column 10 with width 5 covers 10 to 14.
    zones.add(i, {f.col, f.row, f.col + f.width - 1, f.row});
  }
  zones.add(kTitleZone, {35, 1, 44, 1})
      .add(kIndexCardZone, {0, 24, 39, 24})
      .add(kMergeZone, {40, 24, 79, 24})
      .add(kUpZone, {79, 2, 79, 2})
      .add(kDownZone, {79, 22, 79, 22})
      .add(kBarZone, {79, 3, 79, 21});
  return zones;
}

std::optional<int> CommandForKey(const Program& program, int k) {
  const int count = program.store.count;
  switch (k) {
    case key::CtrlC: return cmd::Quit;
    case key::CtrlD: return cmd::DirectMerge;
    case key::Tab: return cmd::ClockDisplay;
    case key::CtrlX: return cmd::Correction;
    case key::CtrlQ: return cmd::PrinterSetup;
  }
  // Dispatch tests again by its own table: with one record Strg_O passes here and is turned down
  // there, as deleting needs two.
  if (k == key::CtrlO || k == key::alt('O')) return count >= 1 ? std::optional(cmd::DeleteEntry) : std::nullopt;
  if (k == key::alt('Q')) return cmd::PrinterSetup;
  if (k == key::F(1) || k == key::alt('M')) return cmd::NewEntries;
  if (k == key::F(2) || k == key::alt('E')) return count >= 1 ? std::optional(cmd::EditEntry) : std::nullopt;
  if (k == key::F(3) || k == key::alt('Z')) return cmd::TimeList;
  if (k == key::F(4)) return cmd::Settings;
  if (k == key::F(5) || k == key::alt('G')) return count > 1 ? std::optional(cmd::Find) : std::nullopt;
  if (k == key::F(6)) return program.store.placed >= 1 ? std::optional(cmd::ResultList) : std::nullopt;
  if (k == key::F(7) || k == key::alt('T')) return cmd::Title;
  if (k == key::F(8) || k == key::alt('S')) return count >= 1 ? std::optional(cmd::Save) : std::nullopt;
  if (k == key::F(9)) return cmd::Open;
  // The same command as F8 and Alt_S, which need at least one record; these two keys reach it
  // while there is none.
  if (k == key::alt('L') || k == key::ShiftF(9)) return count == 0 ? std::optional(cmd::Save) : std::nullopt;
  if (k == key::alt('K')) return cmd::IndexCard;
  if (k == key::AltF(10)) return cmd::DosShell;
  // Relies on consecutive key codes and scheme commands: Strg_F3 gives ColourScheme1 + 2, which
  // Dispatch turns into scheme 3.
  if (k >= key::CtrlF(1) && k <= key::CtrlF(5)) return cmd::ColourScheme1 + (k - key::CtrlF(1));
  return std::nullopt;
}

void Dispatch(Program& program, int code, int field, int column) {
  (void)field;
  (void)column;
  if (!needMet(program.store, code)) {
    DrawStatusLine(program);
    return;
  }
  switch (code) {
    case cmd::New: NewCommand(program); break;
    case cmd::Open: OpenCommand(program); break;
    case cmd::Save: SaveCommand(program); break;
    case cmd::SaveAs: SaveAsDialog(program); break;
    case cmd::Quit: quit(program); break;
    case cmd::StartStopwatch: StartStopwatch(program); break;
    case cmd::SetTime:
      // A result other than 1 leaves the stopwatch state as it was.
      if (TimeDialog(program) == 1) program.stopwatchRunning = false;
      break;
    case cmd::SetDate:
      DateDialog(program);
      RefreshMenuStates(program);
      break;
    case cmd::AgeClasses: AgeClassDialog(program); break;
    case cmd::ClockDisplay: ShowClock(program); break;
    case cmd::ColourScheme1:
    case cmd::ColourScheme1 + 1:
    case cmd::ColourScheme1 + 2:
    case cmd::ColourScheme1 + 3:
    case cmd::ColourScheme1 + 4: SetColourScheme(program, code - cmd::ColourScheme1 + 1); break;
    default: break;  // commands still to come do nothing
  }
  // The clock display and the stopwatch start are left out, so anything they put on that line is
  // not painted over here.
  if (code != cmd::ClockDisplay && code != cmd::StartStopwatch) DrawStatusLine(program);
}

void RunCommandLoop(Program& program) {
  while (!program.quitRequested && !program.console.inputEnded()) {
    const ui::AppEvent event = program.menu.nextEvent();
    // Tested again because the input can end during the wait; the event returned then is dropped.
    if (program.console.inputEnded()) break;
    switch (event.kind) {
      case ui::AppEvent::Kind::Command: Dispatch(program, event.code); break;
      case ui::AppEvent::Kind::Key: handleKey(program, event.code); break;
      case ui::AppEvent::Kind::Zone: handleZone(program, event); break;
    }
  }
}

}  // namespace zrk
