/*
 * Draws the times list window at fixed screen positions. OpenTimeListWindow comes first and paints
 * the parts that stay; ShowCaptureView and ShowAssignView then repaint the ten rows, the number
 * row and the scroll bar, so one view can replace the other in the open window. Both read the
 * list's count or cursor and change nothing in it.
 */
#include "finish/time_list_screen.h"

#include <cstdio>
#include <string>

#include "app/messages.h"
#include "app/program.h"
#include "core/time_list.h"
#include "ui/glyphs.h"
#include "ui/line_editor.h"
#include "ui/window.h"

namespace zrk::timelist {
namespace {

constexpr ui::FrameStyle kFrame = ui::FrameStyle::DoubleHorizontal;
constexpr ui::Attr kColour = kDialogColour;
// All three pieces span columns 59 to 72: entries at 60 to 69, the inner line at 70, the mark at
// 71. A changed width has to be matched in the column constants.
constexpr std::string_view kBoxTopLine = "┌──────────┬─┐"_cp;
constexpr std::string_view kBoxRow = "│          │ │"_cp;
constexpr std::string_view kBoxBottomLine = "└──────────┴─┘"_cp;
constexpr std::string_view kNumberLabel = "Stnr.:      ["_cp;
constexpr int kNumberWidth = kBoxColumn - kNumberColumn;  // "999." and a blank

ui::Attr barColour(const Program& program) { return program.colourDisplay() ? ui::Attr{15} : ui::Attr{112}; }

// The scroll bar, its mark on row `markRow` (none when outside the list rows).
void drawScrollBar(Program& program, int markRow) {
  ui::Screen& screen = program.console.screen();
  screen.put(kScrollColumn, kBoxTop, ui::glyph::kArrowUp, kColour);
  screen.put(kScrollColumn, kBoxBottom, ui::glyph::kArrowDown, kColour);
  for (int row = kFirstRow; row <= kLastRow; ++row)
    screen.put(kScrollColumn, row, row == markRow ? ui::glyph::kBlock : ui::glyph::kShade,
               row == markRow ? kColour : barColour(program));
}

// Cuts or fills to exactly `width`, so a short text wipes a longer one left in the row: "7."
// becomes "7." and three blanks.
std::string padded(std::string_view value, int width) {
  std::string shown(value.substr(0, static_cast<std::size_t>(width)));
  shown.resize(static_cast<std::size_t>(width), ' ');
  return shown;
}

// One list row: the text shown (an entry, or one of the end marks), and on
// the marked row the entry's number and ◄.
void drawRow(Program& program, int row, std::string_view shown, int number, bool marked) {
  ui::Screen& screen = program.console.screen();
  std::string label;
  // An empty list in the capture view marks its bottom row with number 0, which gets no label.
  if (marked && number > 0) label = std::to_string(number) + ".";
  screen.write(kNumberColumn, row, padded(label, kNumberWidth), kColour);
  screen.write(kEntryColumn, row, padded(shown, kEntryWidth), kColour);
  screen.put(kMarkColumn, row, marked ? kMark : ' ', kColour);
}

}  // namespace

ui::Field NumberField() {
  return {kNumberFieldColumn, kNumberFieldRow, kNumberFieldWidth, kColour, ui::InputKind::Digits};
}

ui::Field ListEntryField(int offset) {
  // Same column and width as drawRow uses, so the field covers the entry exactly; offset 9 is row
  // 15.
  return {kEntryColumn, kFirstRow + offset, kEntryWidth, kDialogHotColour, ui::InputKind::Text};
}

void RefusalBeep(Program& program) {
  if (program.settings.beepOn) program.console.tone(150, 75);
}

void OpenTimeListWindow(Program& program) {
  ui::Console& console = program.console;
  console.openWindow(kWindow, kFrame, kColour, kColour);
  console.write(kBoxColumn, kBoxTop, kBoxTopLine, kColour);
  for (int row = kFirstRow; row <= kLastRow; ++row) console.write(kBoxColumn, row, kBoxRow, kColour);
  console.write(kBoxColumn, kBoxBottom, kBoxBottomLine, kColour);
  // Comes after openWindow because the bar stands in the right frame, column 75, which the frame
  // would otherwise overwrite.
  drawScrollBar(program, -1);
  ui::drawDivider(console.screen(), kDividerRow, kWindow.left, kWindow.right, kFrame, kColour);
  console.write(kCancelColumn, kCancelRow, button::kCancel, kColour);
}

void ShowCaptureView(Program& program) {
  const TimeList& list = program.timeList;
  const int newest = list.timeListCount;
  for (int row = kFirstRow; row <= kLastRow; ++row) {
    // With 12 entries the rows run from 3 to 12. With 4, row 12 shows entry 1 and the rows above
    // ask for 0 and less.
    const int k = newest - (kLastRow - row);
    const bool bottom = row == kLastRow;
    const std::string_view shown = bottom && newest == 0 ? kEmptyList : timeListEntryText(list, k);
    drawRow(program, row, shown, k, bottom);
  }
  // Blanks columns 54 to 74, wiping the label and field of the assignment view but sparing the
  // frame at 75.
  program.console.write(kNumberColumn, kNumberFieldRow, std::string(kWindow.right - kNumberColumn, ' '), kColour);
  drawScrollBar(program, -1);
}

void ShowAssignView(Program& program, int number) {
  const TimeList& list = program.timeList;
  const int cursor = list.timeListCursor;
  for (int row = kFirstRow; row <= kLastRow; ++row) {
    // With the cursor at 5 the rows ask for 5 to 14, even beyond the last entry. A cursor of 13
    // after 12 entries shows the end mark labelled "13.".
    const int k = cursor + (row - kFirstRow);
    const bool top = row == kFirstRow;
    const std::string_view shown = top && k > list.timeListCount ? kPastEnd : timeListEntryText(list, k);
    drawRow(program, row, shown, k, top);
  }
  // The label's 13 characters end with "[" in column 66, right before the field at 67.
  program.console.write(kNumberColumn, kNumberFieldRow, kNumberLabel, kColour);
  ui::showNumber(program.console.screen(), NumberField(), number);
  program.console.write(kNumberFieldColumn + kNumberFieldWidth, kNumberFieldRow, "]", kColour);
  drawScrollBar(program, kFirstRow + scrollMarkPosition(list));
}

}  // namespace zrk::timelist
