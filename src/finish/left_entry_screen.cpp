#include "finish/left_entry_screen.h"

#include <algorithm>

#include "app/colour_scheme.h"
#include "app/entry_screen.h"
#include "app/program.h"

namespace zrk {
namespace {

// The inside of the entry screen's frame, and the screen's last column
// before the scroll bar.
constexpr int kInsideTop = 2;
constexpr int kInsideBottom = 22;
constexpr int kInsideLeft = 1;
constexpr int kInsideRight = 78;

// The last column of the entry screen's content on `row` at the normal
// columns (the end of its rightmost value), or -1 when the row has none.
int contentEnd(int row) {
  int end = -1;
  const auto take = [&](const EntryFieldPlace& f) {
    if (f.row == row) end = std::max(end, f.col + f.width - 1);
  };
  for (const EntryFieldPlace& f : kEntryFields) take(f);
  take(kClassField);
  take(kClassPlaceField);
  return end;
}

ui::Attr labelColour(const Program& program) {
  return dataScheme(program.settings.dataScheme).labels.on(program.colourDisplay());
}

}  // namespace

void ShowEntryScreenLeft(Program& program, int k) {
  ShowRecord(program, k, true);
  program.console.fill({kInsideLeft, kInsideTop, kInsideRight, kInsideBottom}, ' ', labelColour(program));
  ShowRecordLeft(program, k);
}

void ShowRecordLeft(Program& program, int k) {
  // The record is drawn at the normal columns on a clean background, then
  // its rows are moved left, and everything else is put back as it stood.
  ui::Screen& screen = program.console.screen();
  const ui::Screen before = screen;
  program.console.fill({kInsideLeft, kInsideTop, kInsideRight, kInsideBottom}, ' ', labelColour(program));
  ShowRecord(program, k, false);
  const ui::Screen drawn = screen;
  for (int row = kInsideTop; row <= kInsideBottom; ++row) {
    for (int col = kInsideLeft; col <= kInsideRight; ++col) screen.setCell(col, row, before.cell(col, row));
    const int end = contentEnd(row);
    for (int col = kInsideLeft; col + kLeftShift <= end; ++col)
      screen.setCell(col, row, drawn.cell(col + kLeftShift, row));
  }
}

}  // namespace zrk
