/*
 * Draws frames, divider lines and drop shadows into the cells of a Screen, and keeps the stack
 * that lets a window disappear again. WindowStack::open copies the covered cells row by row before
 * it paints, and close writes them back in the same order, so a window has to be closed on the
 * screen it was opened on. Frames and dividers take their characters from one table, glyphsOf, so
 * that the ends of a divider join the frame around it.
 */
#include "ui/window.h"

#include <algorithm>

namespace zrk::ui {

namespace {

// CP437 line-drawing characters.
constexpr std::uint8_t kSingleHorizontal = 0xC4;  // ─
constexpr std::uint8_t kDoubleHorizontal = 0xCD;  // ═

constexpr std::uint8_t dividerLine(FrameStyle style) {
  return style == FrameStyle::Double ? kDoubleHorizontal : kSingleHorizontal;
}

// A rectangle wholly off the screen comes out inverted, which isEmpty then catches: columns 85 to
// 90 become left 85, right 79.
Rect clippedToScreen(Rect r) {
  return Rect{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, kColumns - 1),
              std::min(r.bottom, kRows - 1)};
}

bool isEmpty(Rect r) { return r.right < r.left || r.bottom < r.top; }

// Changes attributes only, so the characters beneath stay readable. For a window {3, 4, 40, 12}
// the right strip is columns 41 and 42 in rows 5 to 13, and the bottom strip columns 5 to 40 in
// row 13; they meet at the corner without overlapping.
void drawShadow(Screen& screen, Rect window) {
  // Right strip: two columns, from the second row down to one below the window.
  for (int row = window.top + 1; row <= window.bottom + 1; ++row)
    for (int col = window.right + 1; col <= window.right + 2; ++col) screen.setAttr(col, row, kShadowAttr);
  // Bottom strip: the row below, shifted two columns right.
  for (int col = window.left + 2; col <= window.right; ++col) screen.setAttr(col, window.bottom + 1, kShadowAttr);
}

}  // namespace

FrameGlyphs glyphsOf(FrameStyle style) {
  switch (style) {
    case FrameStyle::Single:
      return {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9, 0xC3, 0xB4};  // ┌─┐│└┘ ├┤
    case FrameStyle::DoubleHorizontal:
      // A divider is a single line, so it meets the single vertical line in ├ ┤.
      return {0xD5, 0xCD, 0xB8, 0xB3, 0xD4, 0xBE, 0xC3, 0xB4};  // ╒═╕│╘╛ ├┤
    case FrameStyle::DoubleVertical:
      return {0xD6, 0xC4, 0xB7, 0xBA, 0xD3, 0xBD, 0xC7, 0xB6};  // ╓─╖║╙╜ ╟╢
    case FrameStyle::Double:
      return {0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC, 0xCC, 0xB9};  // ╔═╗║╚╝ ╠╣
  }
  // Reached only by a value that is none of the four enumerators.
  return glyphsOf(FrameStyle::Single);
}

void drawFrame(Screen& screen, Rect r, FrameStyle style, Attr attr) {
  if (isEmpty(r)) return;
  const FrameGlyphs g = glyphsOf(style);
  for (int col = r.left + 1; col < r.right; ++col) {
    screen.put(col, r.top, g.horizontal, attr);
    screen.put(col, r.bottom, g.horizontal, attr);
  }
  for (int row = r.top + 1; row < r.bottom; ++row) {
    screen.put(r.left, row, g.vertical, attr);
    screen.put(r.right, row, g.vertical, attr);
  }
  screen.put(r.left, r.top, g.topLeft, attr);
  screen.put(r.right, r.top, g.topRight, attr);
  screen.put(r.left, r.bottom, g.bottomLeft, attr);
  screen.put(r.right, r.bottom, g.bottomRight, attr);
}

void drawDivider(Screen& screen, int row, int left, int right, FrameStyle style, Attr attr) {
  if (right < left) return;
  const FrameGlyphs g = glyphsOf(style);
  // Not g.horizontal: a DoubleHorizontal frame has double edges but a single divider.
  const std::uint8_t line = dividerLine(style);
  for (int col = left + 1; col < right; ++col) screen.put(col, row, line, attr);
  screen.put(left, row, g.teeLeft, attr);
  screen.put(right, row, g.teeRight, attr);
}

Rect shadowedArea(Rect window) {
  return clippedToScreen(Rect{window.left, window.top, window.right + 2, window.bottom + 1});
}

void WindowStack::open(Screen& screen, Rect r, FrameStyle style, Attr frame, Attr inside, bool shadow) {
  // The window is kept as given, for top(), while the area is clipped, because only cells on the
  // screen can be saved and restored.
  Saved saved{r, shadow ? shadowedArea(r) : clippedToScreen(r), {}};
  if (!isEmpty(saved.area)) {
    saved.cells.reserve(static_cast<std::size_t>(saved.area.width() * saved.area.height()));
    for (int row = saved.area.top; row <= saved.area.bottom; ++row)
      for (int col = saved.area.left; col <= saved.area.right; ++col) saved.cells.push_back(screen.cell(col, row));
  }
  saved_.push_back(std::move(saved));

  screen.fill(Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, ' ', inside);
  drawFrame(screen, r, style, frame);
  if (shadow) drawShadow(screen, r);
}

void WindowStack::close(Screen& screen) {
  if (saved_.empty()) return;
  const Saved& saved = saved_.back();
  std::size_t i = 0;
  for (int row = saved.area.top; row <= saved.area.bottom && !isEmpty(saved.area); ++row)
    for (int col = saved.area.left; col <= saved.area.right; ++col) screen.setCell(col, row, saved.cells[i++]);
  // Popped last, since `saved` refers into the stack.
  saved_.pop_back();
}

Rect WindowStack::top() const { return saved_.empty() ? Rect{} : saved_.back().window; }

}  // namespace zrk::ui
