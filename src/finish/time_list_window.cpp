/*
 * Runs the window in which race times are captured at the finish. Keys and mouse zones are first
 * reduced to one Action, which a single function carries out and which alone decides whether the
 * window closes. The entries live in the program's time list, shared with the assigning mode, the
 * sheet print and the list file, so each of them sees a capture at once. Opening empties that list
 * before the file is loaded into it. Closing undoes the zones and the window, then sends the
 * printer lines still gathered.
 */
#include "finish/time_list_window.h"

#include <string>

#include "app/entry_screen.h"
#include "app/messages.h"
#include "app/program.h"
#include "app/status_line.h"
#include "core/time_list.h"
#include "finish/assign_times.h"
#include "finish/key_clock.h"
#include "finish/left_entry_screen.h"
#include "finish/stopwatch.h"
#include "finish/time_list_file.h"
#include "finish/time_list_screen.h"
#include "finish/time_sheet_print.h"
#include "printing/printing.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using namespace timelist;

enum Zone { kTopRowZone, kStatusLeftZone, kStatusRightZone, kCancelZone, kListZone };

// What a key or a click asks for, whatever device it came from. Capture and Separator are reached
// by keys only; no zone leads to them.
enum class Action { None, Capture, Separator, Assign, Print, Save, Clock, Close, EmergencyExit };

ui::ZoneSet captureZones() {
  ui::ZoneSet zones;
  // The zone corners are inclusive columns and rows: the status row is split into 0..39 and
  // 40..79, so no column belongs to both halves.
  zones.add(kTopRowZone, {0, 0, 79, 0})
      .add(kStatusLeftZone, {0, kStatusRow, 39, kStatusRow})
      .add(kStatusRightZone, {40, kStatusRow, 79, kStatusRow})
      .add(kCancelZone, ButtonArea(kCancelColumn, kCancelRow, button::kCancel))
      .add(kListZone, {kBoxColumn, kBoxTop, kMarkColumn + 1, kBoxBottom});
  return zones;
}

Action actionOfKey(int k) {
  switch (k) {
    case key::Enter: return Action::Capture;
    case key::Tab: return Action::Clock;
    case key::Esc: return Action::Close;
    case key::CtrlC: return Action::EmergencyExit;
    default: break;
  }
  if (k == key::alt('T')) return Action::Separator;
  if (k == key::alt('Z')) return Action::Assign;
  if (k == key::alt('D')) return Action::Print;
  if (k == key::alt('S')) return Action::Save;
  return Action::None;
}

// Events that are neither a key nor a zone become None, which leaves the window open and only
// leads to another redraw.
Action actionOf(Program& program, const ui::Event& e) {
  if (e.type == ui::Event::Type::Key) return actionOfKey(e.key);
  if (e.type != ui::Event::Type::Zone) return Action::None;
  if (e.zone == kCancelZone) {
    ShowPressedButton(program.console, kCancelColumn, kCancelRow, button::kCancel, kDialogHotColour);
    // Closing is turned down when the list cannot be saved, so the button is drawn released again
    // before the outcome is known.
    program.console.write(kCancelColumn, kCancelRow, button::kCancel, kDialogColour);
    return Action::Close;
  }
  // The button is let go before the action starts, so a dialog opened by the click does not begin
  // with the mouse still pressed.
  program.console.waitForRelease();
  switch (e.zone) {
    case kTopRowZone: return Action::Save;
    case kStatusLeftZone: return Action::Print;
    case kStatusRightZone: return Action::Clock;
    case kListZone: return Action::Assign;
    default: return Action::None;
  }
}

// The line printed at once for a new entry, when the printer is ready: a
// job of its own, which a printer with a driver gets gathered into pages.
void printCaptured(Program& program, const std::string& line) {
  // A printer that is not ready is passed over without a message, so a capture is not held up by
  // it; the entry is in the list already.
  if (!PrinterReady(program)) return;
  PrintText(program, line);
  EndLinePrintJob(program);
}

void separate(Program& program) {
  TimeList& list = program.timeList;
  // appendSeparator itself reports a full list, so the message comes from its result and nothing
  // is printed in that case.
  if (appendSeparator(list) == TimeListChange::Full) {
    MessageBox(program.messages(), msg::TimeListFull);
    return;
  }
  // After the append the count is also the number of the new entry, because entries are numbered
  // from 1.
  printCaptured(program, capturedSeparatorLine(list.timeListCount));
}

void assign(Program& program) {
  if (program.timeList.timeListCount == 0) {
    MessageBox(program.messages(), msg::NothingToPlaceByTimes);
    return;
  }
  AssignTimesMode(program);
}

void print(Program& program) {
  // With nothing to print this only beeps, whereas assigning an empty list shows a message.
  if (program.timeList.timeListCount == 0) return RefusalBeep(program);
  PrintTimeSheetDialog(program);
}

// An empty list is not written: there is nothing to keep.
bool saveIfAny(Program& program) { return program.timeList.timeListCount == 0 || SaveTimeList(program); }

// Carries out one action; true when the window closes.
bool perform(Program& program, Action action, const ui::Event& e) {
  // Close returns the result of the save, so a failed write keeps the window open. Save drops that
  // result and stays open either way, and EmergencyExit closes on a yes without writing.
  switch (action) {
    case Action::None: return false;
    case Action::Capture: CaptureTime(program, e); return false;
    case Action::Separator: separate(program); return false;
    case Action::Assign: assign(program); return false;
    case Action::Print: print(program); return false;
    case Action::Save: saveIfAny(program); return false;
    case Action::Clock: ShowClock(program); return false;
    case Action::Close: return saveIfAny(program);
    case Action::EmergencyExit: return AskYesNo(program.messages(), ask::EmergencyExit);
  }
  return false;
}

void openWindow(Program& program) {
  // The list has to be empty before LoadTimeList runs at the end, or entries of an earlier visit
  // would still be in it.
  clearTimeList(program.timeList);
  ShowEntryScreenLeft(program, program.store.current);
  OpenTimeListWindow(program);
  program.console.pushZones(captureZones());
  LoadTimeList(program);
}

void closeWindow(Program& program) {
  program.console.popZones();
  program.console.closeWindow();
  ShowRecord(program, program.store.current, true);
  // Lines gathered for a page that never filled up are sent now. The error check comes after it,
  // so a fault raised by this sending is picked up as well.
  program.host.printer.sendGatheredLines();
  TakeCriticalError(program.messages());
}

}  // namespace

void CaptureTime(Program& program, const ui::Event& key) {
  TimeList& list = program.timeList;
  // The capacity is tested before the clock is read, so a full list changes neither the stored
  // reading nor the printout.
  if (list.timeListCount >= kTimeListCapacity) {
    MessageBox(program.messages(), msg::TimeListFull);
    return;
  }
  // The reading comes first: it stands for the moment the key arrived.
  ReadClockAtKey(program, key);
  // The tone follows the reading, so its length cannot shift the captured time.
  if (program.settings.beepOn) program.console.tone(650, 80);
  // ReadClockAtKey leaves its reading in finish.timeText; the entry and the printed line both take
  // it from there and so agree.
  appendTime(list, text(program.finish.timeText));
  printCaptured(program, capturedTimeLine(list.timeListCount, text(program.finish.timeText)));
}

void TimeListWindow(Program& program) {
  openWindow(program);
  bool closing = false;
  while (!closing) {
    // The view is drawn anew before each event, because the last action may have added entries or
    // covered the window with a dialog.
    ShowCaptureView(program);
    const ui::Event e = program.console.nextEvent();
    closing = perform(program, actionOf(program, e), e);
    // Without input nothing more can happen; the list stays in memory.
    if (program.console.inputEnded()) closing = true;
  }
  closeWindow(program);
}

}  // namespace zrk
