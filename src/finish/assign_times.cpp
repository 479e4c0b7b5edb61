#include "finish/assign_times.h"

#include <optional>
#include <span>

#include "app/messages.h"
#include "app/program.h"
#include "app/status_line.h"
#include "core/time_list.h"
#include "finish/finish.h"
#include "finish/left_entry_screen.h"
#include "finish/stopwatch.h"
#include "finish/time_list_screen.h"
#include "ui/keys.h"
#include "ui/line_editor.h"

namespace zrk {
namespace {

using namespace timelist;

constexpr int kScrollRepeatMs = 100;

enum Zone {
  kInsertZone,
  kDeleteZone,
  kClockZone,
  kCancelZone,
  kNumberZone,
  kArrowUpZone,
  kArrowDownZone,
  kEntryZone,                  // + row offset 0..9
  kBarZone = kEntryZone + kRows,  // + row offset 0..9
};

ui::ZoneSet assignZones() {
  ui::ZoneSet zones;
  zones.add(kInsertZone, {0, 0, 39, 0})
      .add(kDeleteZone, {40, 0, 79, 0})
      .add(kClockZone, {0, kStatusRow, 79, kStatusRow})
      .add(kCancelZone, ButtonArea(kCancelColumn, kCancelRow, button::kCancel))
      .add(kNumberZone, {kNumberFieldColumn, kNumberFieldRow, kNumberFieldColumn + kNumberFieldWidth - 1,
                         kNumberFieldRow})
      .add(kArrowUpZone, {kScrollColumn, kBoxTop, kScrollColumn, kBoxTop})
      .add(kArrowDownZone, {kScrollColumn, kBoxBottom, kScrollColumn, kBoxBottom});
  for (int r = 0; r < kRows; ++r) {
    const int row = kFirstRow + r;
    zones.add(kEntryZone + r, {kEntryColumn, row, kEntryColumn + kEntryWidth - 1, row});
    zones.add(kBarZone + r, {kScrollColumn, row, kScrollColumn, row});
  }
  return zones;
}

bool isEntryZone(const ui::Event& e) {
  return e.type == ui::Event::Type::Zone && e.zone >= kEntryZone && e.zone < kEntryZone + kRows;
}
bool isBarZone(const ui::Event& e) {
  return e.type == ui::Event::Type::Zone && e.zone >= kBarZone && e.zone < kBarZone + kRows;
}

struct AssignState {
  explicit AssignState(Program& p) : program(p) {}

  Program& program;
  int number = 0;       // the start-number field, 0 shown blank
  int startColumn = 0;  // where its editing resumes
  ui::EditState numberEditing;
  // A listed entry is a reading of fixed form: its characters are typed over.
  ui::EditState entryEditing{ui::EditMode::Overwrite};
  // An input that ended the edit mode and is still to be handled.
  std::optional<ui::Event> pending;
  bool leaving = false;
};

TimeList& listOf(AssignState& s) { return s.program.timeList; }

// ENTER: the time at the cursor to the start number typed.
void assign(AssignState& s) {
  TimeList& list = listOf(s);
  const AssignCheck check = checkAssignAtCursor(list);
  if (check == AssignCheck::Separator) {
    MessageBox(s.program.messages(), msg::SeparatorNotAssignable);
    // The number stays for the next time; typing starts a new one.
    s.numberEditing.replaceOnType = s.number != 0;
  } else {
    if (s.number > kHighestStartNumber) {
      MessageBox(s.program.messages(), msg::StartNumberTooHigh);
    } else if (check == AssignCheck::Ok) {
      s.program.finish.timeText = list.entry(list.timeListCursor);
      if (s.number > 0) PlaceStartNumber(s.program, s.number, text(s.program.finish.timeText));
    }
    s.number = 0;
  }
  skipSeparatorsAtCursor(list);
}

void insertPlaceholderAtMark(AssignState& s) {
  if (!canInsertPlaceholder(listOf(s))) return RefusalBeep(s.program);
  if (AskYesNo(s.program.messages(), ask::InsertPlaceholder)) insertPlaceholder(listOf(s));
}

void deleteAtMark(AssignState& s) {
  if (!canDeleteAtCursor(listOf(s))) return RefusalBeep(s.program);
  if (AskYesNo(s.program.messages(), ask::DeleteTime)) deleteAtCursor(listOf(s));
}

// The cursor keys; false for any other key.
bool moveCursor(TimeList& list, int k) {
  switch (k) {
    case key::Up: cursorUp(list); return true;
    case key::Down: cursorDown(list); return true;
    case key::PgUp: cursorPageUp(list); return true;
    case key::PgDn: cursorPageDown(list); return true;
    case key::CtrlHome: cursorToStart(list); return true;
    case key::CtrlEnd: cursorToEnd(list); return true;
    default: return false;
  }
}

// Edits the entry on list row `offset` in place, Up and Down moving the row
// edited (the cursor scrolling at the edges of the view). Any key the editor
// does not take but Up, Down, ENTER, ESC and Strg_C ends it and is handed
// back to the view.
void editEntries(AssignState& s, int offset, int startColumn) {
  TimeList& list = listOf(s);
  ui::Console& console = s.program.console;
  for (;;) {
    const int k = list.timeListCursor + offset;
    TimeListEntry edited = list.entry(k);
    const ui::Event e =
        ui::editText(console, ListEntryField(offset), std::span<char>(edited), s.entryEditing, startColumn);
    setTimeListEntry(list, k, text(edited));
    startColumn = 0;
    if (e.isKey(key::Enter) || e.isKey(key::Esc) || e.isKey(key::CtrlC)) return;
    if (e.isKey(key::Up)) {
      if (offset > 0) --offset;
      else cursorUp(list);
    } else if (e.isKey(key::Down)) {
      if (k < list.timeListCount) {
        if (offset < kRows - 1) ++offset;
        else cursorDown(list);
      }
    } else {
      s.pending = e;
      return;
    }
    ShowAssignView(s.program, s.number);
  }
}

// Alt_E or a click on row `offset`: only an entry of the list is edited.
void startEditing(AssignState& s, int offset, int startColumn) {
  if (!canEditEntry(listOf(s), listOf(s).timeListCursor + offset)) return;
  editEntries(s, offset, startColumn);
}

// Up or Down while the scroll arrow is held.
void stepWhileHeld(AssignState& s, int k) {
  do {
    moveCursor(listOf(s), k);
    ShowAssignView(s.program, s.number);
    s.program.console.pause(kScrollRepeatMs);
  } while (s.program.console.buttonHeld());
}

void handleKey(AssignState& s, int k) {
  if (moveCursor(listOf(s), k)) return;
  switch (k) {
    case key::Enter: return assign(s);
    case key::Tab: return ShowClock(s.program);
    case key::Esc:
    case key::CtrlC: s.leaving = true; return;
    default: break;
  }
  if (k == key::ctrl('E')) return insertPlaceholderAtMark(s);
  if (k == key::CtrlO) return deleteAtMark(s);
  if (k == key::CtrlX) return ReassignTimes(s.program);
  if (k == key::alt('E')) return startEditing(s, 0, 0);
}

void handleZone(AssignState& s, const ui::Event& e) {
  ui::Console& console = s.program.console;
  if (e.zone == kCancelZone) {
    ShowPressedButton(console, kCancelColumn, kCancelRow, button::kCancel, kDialogHotColour);
    console.write(kCancelColumn, kCancelRow, button::kCancel, kDialogColour);
    s.leaving = true;
    return;
  }
  if (e.zone == kNumberZone) {
    s.startColumn = e.col - kNumberFieldColumn;
    return;
  }
  if (e.zone == kArrowUpZone) return stepWhileHeld(s, key::Up);
  if (e.zone == kArrowDownZone) return stepWhileHeld(s, key::Down);
  console.waitForRelease();
  if (isBarZone(e)) return cursorToScrollPosition(listOf(s), e.zone - kBarZone);
  if (isEntryZone(e)) return startEditing(s, e.zone - kEntryZone, e.col - kEntryColumn);
  if (e.zone == kInsertZone) return insertPlaceholderAtMark(s);
  if (e.zone == kDeleteZone) return deleteAtMark(s);
  if (e.zone == kClockZone) return ShowClock(s.program);
}

void handle(AssignState& s, const ui::Event& e) {
  if (e.type == ui::Event::Type::Key) return handleKey(s, e.key);
  if (e.type == ui::Event::Type::Zone) return handleZone(s, e);
}

}  // namespace

void AssignTimesMode(Program& program) {
  ui::Console& console = program.console;
  console.pushZones(assignZones());
  AssignState s(program);
  while (!s.leaving && !console.inputEnded()) {
    ShowAssignView(program, s.number);
    ui::Event e;
    if (s.pending) {
      e = *s.pending;
      s.pending.reset();
    } else {
      const int at = s.startColumn;
      s.startColumn = 0;
      e = ui::editNumber(console, NumberField(), s.number, s.numberEditing, at);
    }
    handle(s, e);
  }
  console.popZones();
}

void ReassignTimes(Program& program) {
  if (!canReassignTimes(program.store)) {
    MessageBox(program.messages(), msg::ReassignNeedsPlacedFile);
    return;
  }
  if (!AskYesNo(program.messages(), ask::ReassignTimes)) return;
  const Reassignment given = reassignTimes(program.timeList, program.store);
  if (given.lastRecord == 0) return;
  ShowRecordLeft(program, given.lastRecord);
  DrawStatusLine(program);
}

}  // namespace zrk
