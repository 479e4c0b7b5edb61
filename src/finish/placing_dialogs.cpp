#include "finish/placing_dialogs.h"

#include <span>
#include <string_view>

#include "app/entry_screen.h"
#include "app/messages.h"
#include "app/program.h"
#include "app/status_line.h"
#include "base/cp437.h"
#include "finish/finish.h"
#include "finish/key_clock.h"
#include "finish/left_entry_screen.h"
#include "finish/stopwatch.h"
#include "ui/keys.h"
#include "ui/line_editor.h"
#include "ui/window.h"

namespace zrk {
namespace {

// Both windows: the frame, a divider above the button and "< Abbruch >".
constexpr ui::Rect kWindow{45, 11, 75, 19};
constexpr ui::FrameStyle kFrame = ui::FrameStyle::DoubleHorizontal;
constexpr int kLabelColumn = 48;
constexpr int kDividerRow = 17;
constexpr int kCancelColumn = 61;
constexpr int kCancelRow = 18;

// Start numbers of five digits from 30000 on are refused.
constexpr int kLowestTooHigh = 30000;

enum Zone : int { kNumberZone, kTimeZone, kCancelZone, kStatusZone };

constexpr ui::Field kAutoNumberField{67, 14, 5, kDialogColour, ui::InputKind::Digits};
constexpr ui::Field kManualNumberField{62, 13, 5, kDialogColour, ui::InputKind::Digits};
constexpr ui::Field kManualTimeField{62, 15, 10, kDialogColour, ui::InputKind::Time};

// Empties TimeText, moves the entry screen left with the current record and
// opens the window with its divider and button.
void openPlacingWindow(Program& program) {
  ui::Console& console = program.console;
  clearText(program.timeText);
  ShowEntryScreenLeft(program, program.store.current);
  console.openWindow(kWindow, kFrame, kDialogColour, kDialogColour);
  ui::drawDivider(console.screen(), kDividerRow, kWindow.left, kWindow.right, kFrame, kDialogColour);
  console.write(kCancelColumn, kCancelRow, button::kCancel, kDialogColour);
}

// The entry screen back at its columns, with the last record placed.
void closePlacingWindow(Program& program) {
  program.console.popZones();
  program.console.closeWindow();
  ShowRecord(program, program.store.current, true);
}

ui::Rect cancelArea() { return ButtonArea(kCancelColumn, kCancelRow, button::kCancel); }

// ESC, Strg_C and "< Abbruch >" close a placing window.
bool closes(ui::Console& console, const ui::Event& e) {
  if (e.isZone(kCancelZone)) {
    ShowPressedButton(console, kCancelColumn, kCancelRow, button::kCancel, kDialogHotColour);
    return true;
  }
  return e.isKey(key::Esc) || e.isKey(key::CtrlC);
}

bool tooHigh(int number) { return number >= kLowestTooHigh; }

// ENTER in the automatic window: the clock at the moment ENTER arrived is
// the time; a number above 0 is placed with it.
void placeAtKey(Program& program, int number, const ui::Event& enter) {
  if (tooHigh(number)) {
    MessageBox(program.messages(), msg::StartNumberTooHigh);
    return;
  }
  ReadClockAtKey(program, enter);
  if (number > 0) PlaceStartNumber(program, number);
}

// The typed pair in the manual window. The typed time stays unless the
// number was placed with it.
void placePair(Program& program, int& number) {
  if (tooHigh(number))
    MessageBox(program.messages(), msg::StartNumberTooHigh);
  else if (number > 0 && PlaceStartNumber(program, number) == 1)
    clearText(program.timeText);
  number = 0;
}

void drawManualLabels(ui::Console& console) {
  console.write(kLabelColumn, kManualNumberField.row, "Startnr. :   [     ]"_cp, kDialogColour);
  console.write(kLabelColumn, kManualTimeField.row, "Zeit     :   [          ]"_cp, kDialogColour);
  console.screen().setAttr(kLabelColumn, kManualNumberField.row, kDialogHotColour);
  console.screen().setAttr(kLabelColumn, kManualTimeField.row, kDialogHotColour);
}

ui::Rect fieldArea(const ui::Field& f) { return {f.col, f.row, f.col + f.width - 1, f.row}; }

}  // namespace

void AutoPlacingDialog(Program& program) {
  ui::Console& console = program.console;
  openPlacingWindow(program);
  console.write(kLabelColumn, kAutoNumberField.row, "Startnr. :        [     ]"_cp, kDialogColour);
  console.pushZones(ui::ZoneSet().add(kCancelZone, cancelArea()).add(kStatusZone, {0, kStatusRow, 79, kStatusRow}));
  int number = 0;
  ui::EditState editing;
  for (;;) {
    const ui::Event e = ui::editNumber(console, kAutoNumberField, number, editing);
    if (closes(console, e)) break;
    if (e.isKey(key::Enter)) {
      placeAtKey(program, number, e);
      number = 0;
      ui::showNumber(console.screen(), kAutoNumberField, number);
    } else if (e.isKey(key::Tab)) {
      ShowClock(program);
    } else if (e.isZone(kStatusZone)) {
      ShowClock(program);
      console.waitForRelease();
    }
  }
  closePlacingWindow(program);
}

void ManualPlacingDialog(Program& program) {
  ui::Console& console = program.console;
  openPlacingWindow(program);
  drawManualLabels(console);
  console.pushZones(ui::ZoneSet()
                        .add(kNumberZone, fieldArea(kManualNumberField))
                        .add(kTimeZone, fieldArea(kManualTimeField))
                        .add(kCancelZone, cancelArea()));
  const std::span<char> time(program.timeText.data(), program.timeText.size());
  int number = 0;
  bool onTime = false;
  int startColumn = 0;
  ui::EditState numberEditing;
  ui::EditState timeEditing;
  for (;;) {
    const ui::Event e = onTime ? ui::editText(console, kManualTimeField, time, timeEditing, startColumn)
                               : ui::editNumber(console, kManualNumberField, number, numberEditing, startColumn);
    startColumn = 0;
    if (closes(console, e)) break;
    if (e.isZone(kNumberZone) || e.isZone(kTimeZone)) {
      onTime = e.isZone(kTimeZone);
      startColumn = e.col - (onTime ? kManualTimeField.col : kManualNumberField.col);
    } else if (e.isKey(key::Tab) || e.isKey(key::Down) || e.isKey(key::Up)) {
      onTime = !onTime;
    } else if (e.isKey(key::alt('S')) || e.isKey(key::alt('Z'))) {
      onTime = e.isKey(key::alt('Z'));
    } else if (e.isKey(key::Enter) && !onTime) {
      onTime = true;
    } else if (e.isKey(key::Enter)) {
      placePair(program, number);
      // A time kept for a corrected number is typed over as a whole.
      timeEditing.replaceOnType = !text(program.timeText).empty();
      ui::showNumber(console.screen(), kManualNumberField, number);
      ui::showText(console.screen(), kManualTimeField, text(program.timeText));
      onTime = false;
    }
  }
  closePlacingWindow(program);
}

}  // namespace zrk
