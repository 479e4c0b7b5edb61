#pragma once
// Frames and windows. A window saves the cells it covers (its drop shadow
// included) when it opens and puts them back exactly when it closes; windows
// stack, the last opened closes first.

#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/screen.h"

namespace zrk::ui {

enum class FrameStyle {
  Single,            // ┌─┐ │ └─┘
  DoubleHorizontal,  // ╒═╕ │ ╘═╛
  DoubleVertical,    // ╓─╖ ║ ╙─╜
  Double,            // ╔═╗ ║ ╚═╝
};

struct FrameGlyphs {
  std::uint8_t topLeft, horizontal, topRight, vertical, bottomLeft, bottomRight;
  std::uint8_t teeLeft, teeRight;  // where a divider line meets the frame
};
FrameGlyphs glyphsOf(FrameStyle style);

void drawFrame(Screen& screen, Rect r, FrameStyle style, Attr attr);
// A divider across a framed window on `row`: tee, horizontal line, tee,
// in the glyphs that join the window's frame.
void drawDivider(Screen& screen, int row, int left, int right, FrameStyle style, Attr attr);

// The toolkit's drop shadow: two columns to the right and one row below the
// window, characters kept, attribute 8 (dark grey on black).
inline constexpr Attr kShadowAttr = 8;
Rect shadowedArea(Rect window);  // window plus shadow, clipped to the screen

class WindowStack {
 public:
  // Saves what lies beneath, then fills the inside with blanks in `inside`
  // and draws the frame in `frame`.
  void open(Screen& screen, Rect r, FrameStyle style, Attr frame, Attr inside, bool shadow = true);
  // Restores the cells beneath the last opened window.
  void close(Screen& screen);
  int depth() const { return static_cast<int>(saved_.size()); }
  Rect top() const;

 private:
  struct Saved {
    Rect window;
    Rect area;
    std::vector<Cell> cells;
  };
  std::vector<Saved> saved_;
};

}  // namespace zrk::ui
