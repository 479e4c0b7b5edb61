#pragma once
// What a display and its input devices must offer the console: the terminal
// (ncurses) and the headless one used by the tests.

#include <chrono>
#include <string_view>

#include "ui/screen.h"

namespace zrk::ui {

struct Cursor {
  int col = 0;
  int row = kRows;  // parked below the last row
  bool visible = false;
  friend bool operator==(const Cursor&, const Cursor&) = default;
};

struct InputEvent {
  enum class Type {
    None,     // nothing arrived within the timeout
    Key,      // `key` holds a DOS key code (keys.h)
    Press,    // mouse button 1 went down at (col, row)
    Release,  // mouse button 1 came up at (col, row)
    End,      // no more input will ever come (script exhausted, terminal gone)
  };
  Type type = Type::None;
  int key = 0;
  int col = 0;
  int row = 0;
  // When its bytes came in (the host's monotonic clock), however much later
  // the program reads it; for End, when the end was noticed.
  std::chrono::steady_clock::time_point arrival{};
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool colourDisplay() const = 0;
  // Shows the screen and the cursor. Called whenever the program waits.
  virtual void present(const Screen& screen, const Cursor& cursor) = 0;
  // Next input; waits at most timeoutMs (for ever when negative).
  virtual InputEvent read(int timeoutMs) = 0;
  // A tone: it holds up neither the program nor a key. Its length keeps it
  // apart from the next tone (a tone of 0 ms waits for none), except while
  // input is waiting. A pause waits. Input that arrives meanwhile is kept,
  // with its arrival, for the reads after.
  virtual void tone(int frequency, int ms) = 0;
  virtual void pause(int ms) = 0;
  // The moment now on the clock the input's arrivals are read from.
  virtual std::chrono::steady_clock::time_point now() const { return std::chrono::steady_clock::now(); }
  // Hand the terminal to another program and take it back. A `banner`
  // (UTF-8) stands in reverse video on the top row of the cleared terminal
  // while the other program has it, which starts on row 4.
  virtual void suspend(std::string_view banner = {}) = 0;
  virtual void resume() = 0;
};

}  // namespace zrk::ui
