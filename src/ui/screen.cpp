/*
 * Keeps the 80 x 25 cells in one array and clips each access to it. Drawing compares the new cell
 * with the stored one and raises generation_ only on a difference, so painting the same picture
 * again leaves the count alone. setCell counts per cell, write and fill at most once per call.
 */
#include "ui/screen.h"

#include <algorithm>

#include "base/cp437.h"

namespace zrk::ui {

namespace {

// Column 5 of row 2 is cell 165. Callers clip first: column 80 of row 0 would land in row 1.
constexpr std::size_t indexOf(int col, int row) {
  return static_cast<std::size_t>(row * kColumns + col);
}

}  // namespace

Screen::Screen() { cells_.fill(Cell{}); }

Cell Screen::cell(int col, int row) const {
  return inside(col, row) ? cells_[indexOf(col, row)] : Cell{};
}

void Screen::setCell(int col, int row, Cell c) {
  if (!inside(col, row)) return;
  Cell& target = cells_[indexOf(col, row)];
  if (target == c) return;
  target = c;
  ++generation_;
}

void Screen::put(int col, int row, std::uint8_t ch, Attr attr) { setCell(col, row, Cell{ch, attr}); }

// Checked here as well as in setCell, because the old character is read first.
void Screen::setAttr(int col, int row, Attr attr) {
  if (!inside(col, row)) return;
  setCell(col, row, Cell{cells_[indexOf(col, row)].ch, attr});
}

void Screen::write(int col, int row, std::string_view cp437, Attr attr) {
  if (row < 0 || row >= kRows) return;
  // Characters left of column 0 are clipped as well as those right of 79.
  const int first = std::max(col, 0);
  // Summed as long long so that a large col cannot overflow. Five characters at column 78 end at
  // 80, so two are written; at column -2 the first two are skipped.
  const int last = static_cast<int>(
      std::min<long long>(static_cast<long long>(col) + static_cast<long long>(cp437.size()), kColumns));
  bool changed = false;
  for (int c = first; c < last; ++c) {
    const Cell next{static_cast<std::uint8_t>(cp437[static_cast<std::size_t>(c - col)]), attr};
    Cell& target = cells_[indexOf(c, row)];
    if (target == next) continue;
    target = next;
    changed = true;
  }
  if (changed) ++generation_;
}

void Screen::fill(Rect r, std::uint8_t ch, Attr attr) {
  const Cell next{ch, attr};
  bool changed = false;
  // A rectangle with right < left or bottom < top changes nothing.
  for (int row = std::max(r.top, 0); row <= std::min(r.bottom, kRows - 1); ++row)
    for (int col = std::max(r.left, 0); col <= std::min(r.right, kColumns - 1); ++col) {
      Cell& target = cells_[indexOf(col, row)];
      if (target == next) continue;
      target = next;
      changed = true;
    }
  if (changed) ++generation_;
}

void Screen::clear(Attr attr) { fill(Rect{0, 0, kColumns - 1, kRows - 1}, ' ', attr); }

std::string Screen::text(int col, int row, int length) const {
  std::string out;
  if (row < 0 || row >= kRows) return out;
  // The result may be shorter than length: five characters from column 78 give two.
  const int last = static_cast<int>(std::min<long long>(static_cast<long long>(col) + length, kColumns));
  for (int c = std::max(col, 0); c < last; ++c)
    out += static_cast<char>(cells_[indexOf(c, row)].ch);
  return out;
}

std::string Screen::rowText(int row) const { return text(0, row, kColumns); }

std::string Screen::rowUtf8(int row) const { return cp437::toUtf8(rowText(row)); }

std::string Screen::toUtf8() const {
  std::string out;
  for (int row = 0; row < kRows; ++row) {
    out += rowUtf8(row);
    out += '\n';
  }
  return out;
}

}  // namespace zrk::ui
