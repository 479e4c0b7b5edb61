#pragma once
// The display and input of a real terminal, through ncursesw. This is the only
// code in the program that talks to the terminal library.
//
// The 80 x 25 screen stands at the top left of the terminal. Only cells that
// changed since the last frame are handed to the library, and each present()
// sends one update. A terminal smaller than 80 x 25 shows a request to enlarge
// it; input is ignored until it is large enough, then the screen is redrawn.
//
// The library draws and tells the strings the terminal sends for its keys;
// the backend reads the terminal's bytes itself (poll and read) and decodes
// them with the key decoder, so that no byte the decoder never saw can hold
// back a key. Each input is stamped with the moment its bytes came in. Every
// wait (read, present, pause, tone) takes in what has arrived, so a key typed
// during a tone or a redraw keeps the moment it was typed. The terminal's
// only tone is its bell: a tone's length is kept only as the gap before the
// next tone, and a key waiting or coming in cuts that gap short.
//
// Input ends for good (InputEvent::End) when the terminal goes away, and on
// the end signals (ui/signals.h), which are caught while a terminal is open,
// so that the program ends in order instead of being cut off.

#include <array>
#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>

#include "ui/backend.h"
#include "ui/key_decoder.h"
#include "ui/key_table.h"
#include "ui/signals.h"

namespace zrk::ui {

// Where the terminal is. The defaults are the process's own terminal.
struct TerminalConfig {
  const char* term = nullptr;  // terminal type; nullptr: $TERM
  int inputFd = 0;
  int outputFd = 1;
};

// How long the bytes of one key may lie apart: an ESC with nothing after it
// for this long is a lone ESC.
inline constexpr int kEscapeDelayMs = 25;

class TerminalBackend : public Backend {
 public:
  // Opens the terminal; nullptr with a reason in `error` when it cannot (not
  // a terminal, unknown type). Only one can be open at a time.
  static std::unique_ptr<TerminalBackend> open(const TerminalConfig& config, std::string& error);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  bool colourDisplay() const override { return colourMode_ != ColourMode::Monochrome; }
  void present(const Screen& screen, const Cursor& cursor) override;
  InputEvent read(int timeoutMs) override;
  void tone(int frequency, int ms) override;
  void pause(int ms) override;
  void suspend(std::string_view banner = {}) override;
  void resume() override;

  // How bright foregrounds are shown: as bright colours, or bold on a
  // terminal with only eight colours.
  enum class ColourMode { Monochrome, EightColours, SixteenColours };
  ColourMode colourMode() const { return colourMode_; }
  // The key strings of this terminal, and the mouse encoding asked of it.
  const KeyTable& keyTable() const { return table_; }
  MouseEncoding mouseEncoding() const { return decoder_.mouseEncoding(); }
  // True while the terminal is too small and the request to enlarge it shows.
  bool tooSmall() const { return tooSmall_; }

  // What the library holds for a terminal cell after the last update, for
  // tests: the glyph and the look it is drawn with.
  struct ShownCell {
    char32_t glyph = U' ';
    int foreground = 7;  // curses colour numbers, -1 without colour
    int background = 0;
    bool bold = false, dim = false, reverse = false, blink = false, underline = false;
  };
  ShownCell shownCell(int col, int row) const;
  bool cursorVisible() const { return cursorShown_; }

 private:
  using Clock = std::chrono::steady_clock;
  TerminalBackend(void* screen, std::FILE* in, std::FILE* out, std::unique_ptr<TerminalSignals> signals);
  void setUpInput();
  void setUpColours();
  void drawCell(int col, int row, Cell cell);
  void drawFrame(bool everything);
  void placeCursor();
  void onResize();
  void followSize();
  void showSizeRequest();
  void redrawAll();
  // Waits at most timeoutMs (-1: for ever, 0: not at all) for the terminal
  // or a signal, then takes in one read's worth of bytes; false when
  // nothing came.
  bool awaitInput(int timeoutMs);
  void takeBytes();
  void takeSignals();
  // Takes in everything that has arrived, without waiting.
  void collectInput();
  // Waits ms, taking in input meanwhile.
  void waitCollecting(int ms);
  // Waits, taking in input, until the last tone has sounded its length or
  // some input is waiting.
  void waitForToneEnd();
  // Settles a pending sequence once its next byte is overdue.
  void settleOverdue();
  int msUntilOverdue() const;
  void deliver(const DecodedInputs& decoded);
  void queueMouse(const InputEvent& e);
  InputEvent endEvent() const;

  void* screen_;  // the library's SCREEN
  std::FILE* in_;
  std::FILE* out_;
  int inputFd_;
  int outputFd_;
  std::unique_ptr<TerminalSignals> signals_;
  KeyTable table_;
  KeyDecoder decoder_;
  DecodedInputs decoded_;
  Clock::time_point lastByte_{};  // when the last bytes came in
  Clock::time_point toneEnds_{};  // when the last tone has sounded its length
  ColourMode colourMode_ = ColourMode::Monochrome;
  std::array<short, 128> pairOf_{};             // colour pair of (fg & 15) * 8 + bg
  std::array<Cell, kColumns * kRows> frame_{};  // the last frame given
  std::array<Cell, kColumns * kRows> drawn_{};  // what the library holds
  bool drawnValid_ = false;
  bool haveFrame_ = false;
  Cursor cursor_;
  bool cursorShown_ = false;
  int cursorState_ = -1;  // last curs_set value, -1 unknown
  bool tooSmall_ = false;
  bool ended_ = false;
  bool buttonDown_ = false;
  std::deque<InputEvent> queue_;
};

// The process's own terminal; nullptr (and a reason) when there is none.
std::unique_ptr<Backend> makeTerminalBackend(std::string& error);

}  // namespace zrk::ui
