/*
 * Checks the grid of character and attribute cells that the user interface draws into: writes are
 * clipped at the edges, a generation counter moves only when a cell really changes, and the
 * contents read back as code page bytes or as UTF-8.
 */
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/cp437.h"

namespace zrk::ui {
namespace {

TEST(Screen, StartsBlankInLightGrey) {
  const Screen s;
  for (const Cell& c : s.cells()) EXPECT_EQ(c, (Cell{' ', 7}));
}

TEST(Screen, WritesAreClippedAtEveryEdge) {
  Screen s;
  s.write(76, 3, "abcdef", 0x1E);
  EXPECT_EQ(s.text(76, 3, 4), "abcd");
  EXPECT_EQ(s.ch(0, 4), ' ');  // nothing wraps into the next row

  // x and y fall on columns -2 and -1, so only z lands, at column 0.
  s.write(-2, 5, "xyz", 0x1E);
  EXPECT_EQ(s.text(0, 5, 2), "z ");

  const Screen blank;
  Screen outside;
  outside.write(0, -1, "above", 0x1E);
  outside.write(0, kRows, "below", 0x1E);
  outside.put(kColumns, 0, 'x', 0x1E);
  outside.setAttr(-1, 0, 0x1E);
  EXPECT_EQ(outside.cells(), blank.cells());
  EXPECT_EQ(outside.cell(-1, -1), Cell{});
}

TEST(Screen, FillIsClippedToTheScreen) {
  Screen s;
  // The rectangle's ends are inclusive: after clipping, columns 75 to 79 and rows 22 to 24 remain.
  s.fill(Rect{75, 22, 90, 30}, '#', 0x70);
  EXPECT_EQ(s.text(74, 23, 6), " #####");
  EXPECT_EQ(s.attr(79, 24), 0x70);
  EXPECT_EQ(s.ch(79, 21), ' ');
}

TEST(Screen, SetAttrKeepsTheCharacter) {
  Screen s;
  s.put(3, 3, 'Q', 0x1F);
  s.setAttr(3, 3, 0x08);
  EXPECT_EQ(s.cell(3, 3), (Cell{'Q', 0x08}));
}

TEST(Screen, GenerationCountsChangesOnly) {
  Screen s;
  const auto start = s.generation();
  s.write(0, 0, "abc", 7);
  const auto afterWrite = s.generation();
  EXPECT_GT(afterWrite, start);
  s.write(0, 0, "abc", 7);      // same cells
  s.write(0, 30, "abc", 0x1F);  // off the screen
  // Right and bottom lie before left and top, so no cell is covered.
  s.fill(Rect{10, 10, 5, 5}, 'x', 7);  // empty rectangle
  EXPECT_EQ(s.generation(), afterWrite);
  s.setAttr(1, 0, 0x70);
  EXPECT_GT(s.generation(), afterWrite);
  const auto afterAttr = s.generation();
  s.clear(0x70);
  EXPECT_GT(s.generation(), afterAttr);
}

TEST(Screen, ReadsBackAsCodePageAndAsUtf8) {
  Screen s;
  s.write(0, 2, "Größe ╔═╗"_cp, 7);
  s.put(12, 2, 0, 7);
  EXPECT_EQ(s.rowText(2).size(), static_cast<std::size_t>(kColumns));
  EXPECT_EQ(s.text(0, 2, 9), std::string("Größe ╔═╗"_cp));
  // Byte 0 at column 12 is drawn as a blank.
  const std::string shown = "Größe ╔═╗    x";
  // Columns 9 to 11 were never written; with the zero byte at 12 they make the four blanks before
  // the x.
  s.put(13, 2, 'x', 7);
  EXPECT_EQ(s.rowUtf8(2).substr(0, shown.size()), shown);

  const std::string all = s.toUtf8();
  // Every row ends in a newline, the last one too.
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), kRows);
  EXPECT_NE(all.find("Größe ╔═╗"), std::string::npos);
}

}  // namespace
}  // namespace zrk::ui
