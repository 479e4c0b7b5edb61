#pragma once
// The 80 x 25 text screen: every cell a CP437 character and a DOS attribute
// byte (background x 16 + foreground). All drawing writes cells; the backend
// shows them. Writes outside the screen are clipped.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zrk::ui {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;

using Attr = std::uint8_t;

struct Cell {
  std::uint8_t ch = ' ';
  Attr attr = 7;
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;  // inclusive
  constexpr bool contains(int col, int row) const {
    return col >= left && col <= right && row >= top && row <= bottom;
  }
  constexpr int width() const { return right - left + 1; }
  constexpr int height() const { return bottom - top + 1; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Point {
  int col = 0, row = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

class Screen {
 public:
  Screen();

  static constexpr bool inside(int col, int row) {
    return col >= 0 && col < kColumns && row >= 0 && row < kRows;
  }

  Cell cell(int col, int row) const;
  void setCell(int col, int row, Cell c);
  void put(int col, int row, std::uint8_t ch, Attr attr);
  void setAttr(int col, int row, Attr attr);
  // Writes CP437 text from (col, row) to the right, clipped at column 79.
  void write(int col, int row, std::string_view cp437, Attr attr);
  void fill(Rect r, std::uint8_t ch, Attr attr);
  void clear(Attr attr = 7);

  // Read-back for tests: characters and attributes as stored.
  std::uint8_t ch(int col, int row) const { return cell(col, row).ch; }
  Attr attr(int col, int row) const { return cell(col, row).attr; }
  std::string text(int col, int row, int length) const;  // CP437
  std::string rowText(int row) const;                    // 80 CP437 bytes
  std::string rowUtf8(int row) const;
  std::string toUtf8() const;  // the whole screen, one line per row

  // Counts every change; a backend compares it to skip unchanged frames.
  std::uint64_t generation() const { return generation_; }

  const std::array<Cell, kColumns * kRows>& cells() const { return cells_; }

 private:
  std::array<Cell, kColumns * kRows> cells_;
  std::uint64_t generation_ = 0;
};

}  // namespace zrk::ui
