#include "finish/time_sheet_print.h"

#include <algorithm>
#include <string>

#include "app/messages.h"
#include "app/program.h"
#include "base/cp437.h"
#include "core/time_list.h"
#include "core/printer_profile.h"
#include "printing/printing.h"
#include "ui/keys.h"
#include "ui/line_editor.h"
#include "ui/window.h"

namespace zrk {
namespace {

constexpr ui::Rect kWindow{22, 8, 58, 16};
constexpr ui::FrameStyle kFrame = ui::FrameStyle::DoubleHorizontal;
constexpr int kTextColumn = 24;
constexpr int kFieldColumn = 43;
constexpr int kFieldRow = 12;
constexpr int kFieldWidth = 3;
constexpr int kDividerRow = 14;
constexpr int kButtonRow = 15;
constexpr int kOkColumn = 33;
constexpr int kCancelColumn = kOkColumn + button::kCancelOffset;
constexpr int kEntriesPerLine = 3;

enum Zone { kFieldZone, kOkZone, kCancelZone };

constexpr ui::Field kField{kFieldColumn, kFieldRow, kFieldWidth, kDialogColour, ui::InputKind::Digits};

void drawButtons(ui::Console& console) { console.write(kOkColumn, kButtonRow, button::kOkCancel, kDialogColour); }

void drawDialog(ui::Console& console) {
  console.openWindow(kWindow, kFrame, kDialogColour, kDialogColour);
  console.write(kTextColumn, 10, "Drucke Zeitenliste"_cp, kDialogColour);
  console.write(kTextColumn, kFieldRow, "ab Zeitennummer : [   ]"_cp, kDialogColour);
  ui::drawDivider(console.screen(), kDividerRow, kWindow.left, kWindow.right, kFrame, kDialogColour);
  drawButtons(console);
}

ui::ZoneSet dialogZones() {
  ui::ZoneSet zones;
  zones.add(kFieldZone, {kFieldColumn, kFieldRow, kFieldColumn + kFieldWidth - 1, kFieldRow})
      .add(kOkZone, ButtonArea(kOkColumn, kButtonRow, button::kOk))
      .add(kCancelZone, ButtonArea(kCancelColumn, kButtonRow, button::kCancel));
  return zones;
}

void pressButton(ui::Console& console, int col, std::string_view label) {
  ShowPressedButton(console, col, kButtonRow, label, kDialogHotColour);
  drawButtons(console);
}

// OK: true when the sheet was printed and the dialog closes.
bool tryToPrint(Program& program, int& number) {
  const SheetStart start = checkSheetStart(program.timeList, number);
  if (start.tooHigh) {
    MessageBox(program.messages(), msg::TimeNumberTooHigh);
    number = 1;
    return false;
  }
  if (!PrinterReadyOrSaySo(program)) return false;
  PrintTimeSheet(program, start.first);
  return true;
}

}  // namespace

void PrintTimeSheetDialog(Program& program) {
  ui::Console& console = program.console;
  drawDialog(console);
  console.pushZones(dialogZones());
  int number = 1;
  int startColumn = 0;
  bool done = false;
  while (!done && !console.inputEnded()) {
    const ui::Event e = ui::editNumber(console, kField, number, startColumn);
    startColumn = 0;
    if (e.isKey(key::Esc) || e.isKey(key::CtrlC)) {
      done = true;
    } else if (e.isZone(kCancelZone)) {
      pressButton(console, kCancelColumn, button::kCancel);
      done = true;
    } else if (e.isZone(kFieldZone)) {
      startColumn = e.col - kFieldColumn;
    } else if (e.isKey(key::Enter)) {
      done = tryToPrint(program, number);
    } else if (e.isZone(kOkZone)) {
      pressButton(console, kOkColumn, button::kOk);
      done = tryToPrint(program, number);
    }
  }
  console.popZones();
  console.closeWindow();
}

void PrintTimeSheet(Program& program, int first) {
  const TimeList& list = program.timeList;
  BusyNotice notice(program.console, "Drucke Zeitenliste!"_cp);
  // The event's title in bold, as every printed list begins.
  SendPrinterCommand(program, kBoldOnCommand);
  PrintText(program, "   " + std::string(text(program.store.header.TITEL)) + std::string(kPrintedLineEnd));
  SendPrinterCommand(program, kBoldOffCommand);
  PrintText(program, kPrintedLineEnd);
  for (int k = std::max(first, 1); k <= list.timeListCount; k += kEntriesPerLine)
    PrintText(program, timeSheetLine(list, k));
  PrintText(program, kPrintedLineEnd);
  PrintText(program, std::string_view(&kFormFeed, 1));
  EndPrintJob(program);
}

}  // namespace zrk
