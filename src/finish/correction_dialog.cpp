#include "finish/correction_dialog.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "app/messages.h"
#include "app/program.h"
#include "base/cp437.h"
#include "finish/correction.h"
#include "ui/keys.h"
#include "ui/window.h"

namespace zrk {
namespace {

constexpr ui::Rect kWindow{17, 5, 67, 16};
constexpr ui::FrameStyle kFrame = ui::FrameStyle::DoubleHorizontal;
constexpr int kMarkColumn = 20;
constexpr int kTextColumn = kMarkColumn + 3;
constexpr int kDividerRow = 14;
constexpr int kButtonRow = 15;
constexpr int kOkColumn = 42;
constexpr int kCancelColumn = kOkColumn + button::kCancelOffset;

constexpr std::uint8_t kBullet = 7;           // the mark of the chosen operation
constexpr std::uint8_t kDoubleExclamation = 19;

struct Choice {
  int row;
  std::string_view text;    // after the mark
  int hotColumn;            // the highlighted letter
  char altLetter;
  std::string_view continued;  // the next row, from the mark's column
};

constexpr int kChoiceCount = 3;
constexpr std::array<Choice, kChoiceCount> kChoices = {{
    {7, "  Korrektur von Fehlern in der Pla-"_cp, kTextColumn + 2, 'K', "     zierung durch Disqualifikation etc."_cp},
    {10, "  Korrektur entsprechend Zeiten."_cp, kTextColumn + 25, 'Z', {}},
    {12, "  Gesamte Plazierung wird zurückgenommen"_cp, kTextColumn + 2, 'G', {}},
}};
enum ChoiceId : int { kRenumber, kByTimes, kUndo };
enum Zone : int { kOkZone = kChoiceCount, kCancelZone };

void drawMarks(ui::Console& console, int chosen) {
  for (int i = 0; i < kChoiceCount; ++i) {
    const char mark[] = {'(', static_cast<char>(i == chosen ? kBullet : ' '), ')'};
    console.write(kMarkColumn, kChoices[static_cast<std::size_t>(i)].row, std::string_view(mark, 3), kDialogColour);
  }
}

void drawButtons(ui::Console& console) { console.write(kOkColumn, kButtonRow, button::kOkCancel, kDialogColour); }

void drawDialog(ui::Console& console) {
  console.openWindow(kWindow, kFrame, kDialogColour, kDialogColour);
  for (const Choice& c : kChoices) {
    console.write(kTextColumn, c.row, c.text, kDialogColour);
    console.screen().setAttr(c.hotColumn, c.row, kDialogHotColour);
    if (!c.continued.empty()) console.write(kMarkColumn, c.row + 1, c.continued, kDialogColour);
  }
  const Choice& undo = kChoices[kUndo];
  console.screen().put(kTextColumn + static_cast<int>(undo.text.size()), undo.row, kDoubleExclamation, kDialogColour);
  ui::drawDivider(console.screen(), kDividerRow, kWindow.left, kWindow.right, kFrame, kDialogColour);
  drawButtons(console);
}

ui::ZoneSet dialogZones() {
  ui::ZoneSet zones;
  for (int i = 0; i < kChoiceCount; ++i) {
    const int row = kChoices[static_cast<std::size_t>(i)].row;
    zones.add(i, {kMarkColumn, row, kMarkColumn + 2, row});
  }
  zones.add(kOkZone, ButtonArea(kOkColumn, kButtonRow, button::kOk))
      .add(kCancelZone, ButtonArea(kCancelColumn, kButtonRow, button::kCancel));
  return zones;
}

// The choice confirmed, or -1 when the dialog was left.
int chooseCorrection(ui::Console& console) {
  int chosen = kRenumber;
  for (;;) {
    drawMarks(console, chosen);
    const ui::Event e = console.nextEvent();
    if (e.isKey(key::Esc) || e.isKey(key::CtrlC)) return -1;
    if (e.isKey(key::Enter)) return chosen;
    if (e.isZone(kOkZone) || e.isZone(kCancelZone)) {
      const bool ok = e.isZone(kOkZone);
      ShowPressedButton(console, ok ? kOkColumn : kCancelColumn, kButtonRow, ok ? button::kOk : button::kCancel,
                        kDialogHotColour);
      drawButtons(console);
      return ok ? chosen : -1;
    }
    if (e.type == ui::Event::Type::Zone && e.zone >= 0 && e.zone < kChoiceCount) chosen = e.zone;
    if (e.isKey(key::Tab)) chosen = (chosen + 1) % kChoiceCount;
    for (int i = 0; i < kChoiceCount; ++i)
      if (e.isKey(key::alt(kChoices[static_cast<std::size_t>(i)].altLetter))) chosen = i;
  }
}

}  // namespace

void CorrectionDialog(Program& program) {
  ui::Console& console = program.console;
  drawDialog(console);
  console.pushZones(dialogZones());
  const int chosen = chooseCorrection(console);
  console.popZones();
  console.closeWindow();
  switch (chosen) {
    case kRenumber: RenumberPlaces(program); break;
    case kByTimes: PlaceByTimes(program); break;
    case kUndo:
      if (AskYesNo(program.messages(), ask::UndoAllPlacing)) UndoAllPlacing(program);
      break;
    default: break;
  }
}

}  // namespace zrk
