/*
 * Checks frame drawing and the window stack by comparing screen cells. The window tests start from
 * a patterned screen, keep a copy of it, open windows through a WindowStack and expect closing to
 * bring the copied cells back. The stack does not hold the screen, so the same Screen is passed to
 * open and close. Rectangles include their right and bottom edges throughout.
 */
#include "ui/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp437.h"

namespace zrk::ui {
namespace {

// Every cell different, so a restore that puts back a wrong cell shows.
Screen patterned() {
  Screen s;
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kColumns; ++col)
      s.put(col, row, static_cast<std::uint8_t>('!' + (col + row * 7) % 90), static_cast<Attr>(1 + (col * 3 + row) % 254));
  return s;
}

// Converting each CP437 row to UTF-8 lets the box glyphs be compared with readable literals. The
// bottom row is included, so rows 3 to 7 give five strings.
std::vector<std::string> rowsUtf8(const Screen& s, Rect r) {
  std::vector<std::string> rows;
  for (int row = r.top; row <= r.bottom; ++row) rows.push_back(cp437::toUtf8(s.text(r.left, row, r.width())));
  return rows;
}

TEST(Frame, EachStyleDrawsItsGlyphsAndItsDivider) {
  struct Case {
    FrameStyle style;
    std::vector<std::string> rows;  // frame on rows 0..4, divider on row 2
  };
  const Case cases[] = {
      {FrameStyle::Single, {"┌───┐", "│   │", "├───┤", "│   │", "└───┘"}},
      {FrameStyle::DoubleHorizontal, {"╒═══╕", "│   │", "├───┤", "│   │", "╘═══╛"}},
      {FrameStyle::DoubleVertical, {"╓───╖", "║   ║", "╟───╢", "║   ║", "╙───╜"}},
      {FrameStyle::Double, {"╔═══╗", "║   ║", "╠═══╣", "║   ║", "╚═══╝"}},
  };
  for (const Case& c : cases) {
    Screen s;
    const Rect r{10, 3, 14, 7};
    drawFrame(s, r, c.style, 0x70);
    // Screen row 5 is index 2 of the expected rows, because the frame starts at row 3.
    drawDivider(s, 5, 10, 14, c.style, 0x70);
    EXPECT_EQ(rowsUtf8(s, r), c.rows) << "style " << static_cast<int>(c.style);
    EXPECT_EQ(s.attr(10, 3), 0x70);
    EXPECT_EQ(s.attr(12, 5), 0x70);
    EXPECT_EQ(s.attr(12, 4), 7);  // the inside is not the frame's business
  }
}

TEST(Window, OpensWithFrameInsideAndShadow) {
  Screen s = patterned();
  const Screen before = s;
  WindowStack stack;
  const Rect r{30, 10, 60, 14};
  stack.open(s, r, FrameStyle::DoubleHorizontal, 0x1F, 0x70);

  EXPECT_EQ(stack.depth(), 1);
  EXPECT_EQ(stack.top(), r);
  EXPECT_EQ(cp437::toUtf8(s.text(30, 10, 2)), "╒═");
  EXPECT_EQ(s.cell(45, 12), (Cell{' ', 0x70}));
  EXPECT_EQ(s.attr(60, 14), 0x1F);
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kColumns; ++col) {
      const bool inWindow = r.contains(col, row);
      // The shadow lies two columns right and one row down: right edge 60 gives columns 61 to 62,
      // and bottom edge 14 gives row 15, starting at column 32 rather than 30.
      const bool inShadow = (col >= 61 && col <= 62 && row >= 11 && row <= 15) ||
                            (row == 15 && col >= 32 && col <= 62);
      if (inWindow) continue;
      // The shadow darkens what lies beneath and keeps its characters.
      const Cell expected{before.ch(col, row), inShadow ? kShadowAttr : before.attr(col, row)};
      ASSERT_EQ(s.cell(col, row), expected) << col << "," << row;
    }
}

TEST(Window, ClosingRestoresEveryCellIncludingTheShadow) {
  Screen s = patterned();
  const Screen before = s;
  WindowStack stack;
  stack.open(s, Rect{30, 10, 60, 14}, FrameStyle::Single, 0x1F, 0x70);
  stack.close(s);
  EXPECT_EQ(s.cells(), before.cells());
  EXPECT_EQ(stack.depth(), 0);
}

TEST(Window, NestedWindowsCloseLastFirst) {
  Screen s = patterned();
  const Screen original = s;
  WindowStack stack;
  stack.open(s, Rect{5, 5, 40, 15}, FrameStyle::Double, 0x1F, 0x1F);
  // Written after the first open, so closing the second window must bring back this later state,
  // not the original pattern.
  s.write(7, 7, "inside the first", 0x1E);
  const Screen withFirst = s;
  stack.open(s, Rect{20, 10, 60, 20}, FrameStyle::Single, 0x70, 0x70);
  EXPECT_EQ(stack.depth(), 2);
  EXPECT_EQ(stack.top(), (Rect{20, 10, 60, 20}));

  stack.close(s);
  EXPECT_EQ(s.cells(), withFirst.cells());
  stack.close(s);
  EXPECT_EQ(s.cells(), original.cells());
  stack.close(s);  // nothing left: no change
  EXPECT_EQ(s.cells(), original.cells());
  EXPECT_EQ(stack.top(), Rect{});
}

TEST(Window, ShadowAndWindowAreClippedAtTheScreenEdge) {
  EXPECT_EQ(shadowedArea(Rect{70, 20, 79, 24}), (Rect{70, 20, 79, 24}));
  EXPECT_EQ(shadowedArea(Rect{10, 3, 20, 8}), (Rect{10, 3, 22, 9}));

  Screen s = patterned();
  const Screen before = s;
  WindowStack stack;
  stack.open(s, Rect{70, 20, 85, 30}, FrameStyle::Single, 0x1F, 0x70);
  // Only the right and bottom borders, column 4 and row 2, are on screen, so cell (2, 0) belongs
  // to the blank interior.
  stack.open(s, Rect{-5, -3, 4, 2}, FrameStyle::Single, 0x1F, 0x70);
  EXPECT_EQ(s.cell(2, 0), (Cell{' ', 0x70}));
  stack.close(s);
  stack.close(s);
  EXPECT_EQ(s.cells(), before.cells());
}

TEST(Window, WithoutShadowOnlyTheWindowIsSavedAndChanged) {
  Screen s = patterned();
  const Screen before = s;
  WindowStack stack;
  stack.open(s, Rect{10, 10, 20, 12}, FrameStyle::Single, 0x1F, 0x70, false);
  // With a shadow, columns 21 to 22 and row 13 from column 12 would be darkened; both probed cells
  // lie there.
  EXPECT_EQ(s.cell(21, 11), before.cell(21, 11));
  EXPECT_EQ(s.cell(12, 13), before.cell(12, 13));
  stack.close(s);
  EXPECT_EQ(s.cells(), before.cells());
}

}  // namespace
}  // namespace zrk::ui
