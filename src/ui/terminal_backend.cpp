#include "ui/terminal_backend.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/cp437.h"

// The library's function-like macros (clear, move, timeout ...) would collide
// with ordinary member names; the real functions are used instead.
#define NCURSES_NOMACROS 1
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncursesw/curses.h>

namespace zrk::ui {
namespace {

// The request on a terminal smaller than the screen, wrapped at its blanks;
// the no-break spaces (byte 255) keep "80 x 25" on one row and show as blanks.
constexpr std::string_view kSizeRequest =
    "Bitte das Terminal auf mindestens 80\u00A0x\u00A025 Zeichen vergrößern"_cp;
constexpr std::uint8_t kNoBreakSpace = 0xFF;

// DOS colour n is curses colour kCursesColour[n & 7] (+ 8 when bright).
constexpr std::array<short, 8> kCursesColour = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

constexpr int kLongestTone = 1000;
// One read takes at most this much; what is left is there for the next.
constexpr std::size_t kReadChunk = 512;
// A drain without waiting reads at most this often, so a flood of input
// cannot hold the program up.
constexpr int kMostReadsPerDrain = 16;

bool g_open = false;

SCREEN* asScreen(void* p) { return static_cast<SCREEN*>(p); }

// Where the next row of wrapped text ends: as many whole words from `start`
// as fit in `width`, or the first `width` characters of a word too long for
// a row. Words are separated by single blanks.
std::size_t wrappedRowEnd(std::string_view text, std::size_t start, std::size_t width) {
  std::size_t end = std::string_view::npos;
  for (std::size_t word = start; word < text.size();) {
    const std::size_t wordEnd = std::min(text.find(' ', word), text.size());
    if (wordEnd - start > width) break;
    end = wordEnd;
    word = wordEnd + 1;
  }
  return end != std::string_view::npos ? end : std::min(text.size(), start + width);
}

void drawRequestRow(int row, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    const wchar_t glyph[2] = {b == kNoBreakSpace ? L' ' : static_cast<wchar_t>(cp437::toUnicode(b)), L'\0'};
    cchar_t c{};
    setcchar(&c, glyph, A_NORMAL, 0, nullptr);
    mvwadd_wch(stdscr, row, static_cast<int>(i), &c);
  }
}

// The terminal's string for a capability; empty where it has none.
std::string_view terminfoString(const char* capability) {
  const char* value = tigetstr(capability);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

// Monochrome display: the look of an attribute on a terminal without colour.
attr_t monochromeLook(Attr a) {
  const int fg = a & 15;
  const int bg = (a >> 4) & 7;
  attr_t look = A_NORMAL;
  if (bg != 0) look |= A_REVERSE;                     // 112 and every light background
  if (fg > 8 && bg == 0) look |= A_BOLD;              // 15 and the bright foregrounds
  if (fg == 8 && bg == 0) look |= A_DIM;              // 8: the shadow
  if ((fg & 7) == 1 && bg == 0) look |= A_UNDERLINE;  // blue: underlined, as on a monochrome adapter
  if (fg == bg && bg == 0) look |= A_INVIS;           // 0: nothing shows
  if (a & 0x80) look |= A_BLINK;
  return look;
}

void terminalSize(int fd, int& rows, int& cols) {
  winsize ws{};
  if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows = ws.ws_row;
    cols = ws.ws_col;
  }
}

// The display needs Unicode; a locale without UTF-8 would print question
// marks for every frame line.
void chooseUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

std::FILE* duplicate(int fd, const char* mode) {
  const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (copy < 0) return nullptr;
  std::FILE* f = fdopen(copy, mode);
  if (f == nullptr) ::close(copy);
  return f;
}

}  // namespace

std::unique_ptr<TerminalBackend> TerminalBackend::open(const TerminalConfig& config, std::string& error) {
  if (g_open) {
    error = "Das Terminal ist schon geöffnet.";
    return nullptr;
  }
  if (!isatty(config.inputFd) || !isatty(config.outputFd)) {
    error = "Die Ein- und Ausgabe muss ein Terminal sein.";
    return nullptr;
  }
  chooseUtf8Locale();
  std::FILE* in = duplicate(config.inputFd, "r");
  std::FILE* out = duplicate(config.outputFd, "w");
  if (in == nullptr || out == nullptr) {
    if (in != nullptr) std::fclose(in);
    if (out != nullptr) std::fclose(out);
    error = "Das Terminal lässt sich nicht öffnen.";
    return nullptr;
  }
  // The size comes from the terminal itself, also after a resize; stale
  // LINES/COLUMNS variables would pin it (and mislead a shell started later).
  unsetenv("LINES");
  unsetenv("COLUMNS");
  auto signals = std::make_unique<TerminalSignals>();
  SCREEN* screen = newterm(config.term, out, in);
  if (screen == nullptr) {
    signals.reset();
    std::fclose(in);
    std::fclose(out);
    const char* type = config.term != nullptr ? config.term : std::getenv("TERM");
    error = std::string("Unbekannter Terminaltyp: ") + (type != nullptr ? type : "(keiner)");
    return nullptr;
  }
  set_term(screen);
  g_open = true;
  return std::unique_ptr<TerminalBackend>(new TerminalBackend(screen, in, out, std::move(signals)));
}

TerminalBackend::TerminalBackend(void* screen, std::FILE* in, std::FILE* out,
                                 std::unique_ptr<TerminalSignals> signals)
    : screen_(screen),
      in_(in),
      out_(out),
      inputFd_(fileno(in)),
      outputFd_(fileno(out)),
      signals_(std::move(signals)),
      decoder_(table_) {
  setUpInput();
  setUpColours();
  onResize();
}

TerminalBackend::~TerminalBackend() {
  endwin();
  delscreen(asScreen(screen_));
  std::fclose(in_);
  std::fclose(out_);
  signals_.reset();
  g_open = false;
}

void TerminalBackend::setUpInput() {
  raw();  // Strg_C, Strg_S, Strg_Q and Strg_Z are keys, not signals
  noecho();
  nonl();
  // The keypad's and the mouse's modes are switched on in the terminal; the
  // library itself never reads: the backend does.
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  typeahead(-1);
  mouseinterval(0);
  mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED, nullptr);
  table_ = KeyTable::fromTerminfo(terminfoString);
  // The library asks for SGR reports where the terminal's mouse string is
  // ESC [ <, and for X10 reports otherwise.
  const bool sgr = terminfoString("kmous") == "\x1b[<";
  decoder_ = KeyDecoder(table_, sgr ? MouseEncoding::Sgr : MouseEncoding::X10);
}

// Pairs for 16 foregrounds x 8 backgrounds, or 8 x 8 with bold for bright
// foregrounds. White on black may share pair 0 when pairs are scarce.
void TerminalBackend::setUpColours() {
  colourMode_ = ColourMode::Monochrome;
  if (!has_colors() || start_color() != OK) return;
  const bool sixteen = COLORS >= 16 && COLOR_PAIRS > 128;
  const bool eight =
      COLORS >= 8 &&
      (COLOR_PAIRS > 64 || (COLOR_PAIRS == 64 && assume_default_colors(COLOR_WHITE, COLOR_BLACK) == OK));
  if (!sixteen && !eight) return;
  colourMode_ = sixteen ? ColourMode::SixteenColours : ColourMode::EightColours;
  const bool shareWhiteOnBlack = !sixteen && COLOR_PAIRS == 64;
  short next = 1;
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 8; ++bg) {
      const auto index = static_cast<std::size_t>(fg * 8 + bg);
      if (!sixteen && fg >= 8) {
        pairOf_[index] = pairOf_[static_cast<std::size_t>((fg - 8) * 8 + bg)];
        continue;
      }
      if (shareWhiteOnBlack && fg == 7 && bg == 0) {
        pairOf_[index] = 0;
        continue;
      }
      const short cursesFg =
          static_cast<short>(kCursesColour[static_cast<std::size_t>(fg & 7)] + (fg >= 8 ? 8 : 0));
      init_pair(next, cursesFg, kCursesColour[static_cast<std::size_t>(bg)]);
      pairOf_[index] = next++;
    }
  }
}

void TerminalBackend::drawCell(int col, int row, Cell cell) {
  const wchar_t glyph[2] = {static_cast<wchar_t>(cp437::toUnicode(cell.ch)), L'\0'};
  attr_t look = A_NORMAL;
  short pair = 0;
  if (colourMode_ == ColourMode::Monochrome) {
    look = monochromeLook(cell.attr);
  } else {
    const int fg = cell.attr & 15;
    const int bg = (cell.attr >> 4) & 7;
    pair = pairOf_[static_cast<std::size_t>(fg * 8 + bg)];
    if (colourMode_ == ColourMode::EightColours && fg >= 8) look |= A_BOLD;
    if (cell.attr & 0x80) look |= A_BLINK;
  }
  cchar_t c{};
  setcchar(&c, glyph, look, pair, nullptr);
  // The bottom-right cell of an exact 80 x 25 terminal reports an error but
  // is drawn all the same.
  mvwadd_wch(stdscr, row, col, &c);
}

void TerminalBackend::drawFrame(bool everything) {
  if (!haveFrame_) return;
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      const auto i = static_cast<std::size_t>(row * kColumns + col);
      if (everything || !drawnValid_ || drawn_[i] != frame_[i]) drawCell(col, row, frame_[i]);
    }
  }
  drawn_ = frame_;
  drawnValid_ = true;
}

void TerminalBackend::placeCursor() {
  const bool visible = cursor_.visible && Screen::inside(cursor_.col, cursor_.row);
  if (visible) wmove(stdscr, cursor_.row, cursor_.col);
  leaveok(stdscr, visible ? FALSE : TRUE);
  const int state = visible ? 1 : 0;
  if (state != cursorState_) {
    curs_set(state);
    cursorState_ = state;
  }
  cursorShown_ = visible;
}

void TerminalBackend::present(const Screen& screen, const Cursor& cursor) {
  // Keys typed while the program worked on this frame keep their moment.
  collectInput();
  frame_ = screen.cells();
  haveFrame_ = true;
  cursor_ = cursor;
  if (tooSmall_) return;  // the request stays until the terminal grows
  drawFrame(false);
  placeCursor();
  wrefresh(stdscr);
}

// The library has taken the new size; show the request or the whole frame.
void TerminalBackend::onResize() {
  const bool small = LINES < kRows || COLS < kColumns;
  tooSmall_ = small;
  if (small)
    showSizeRequest();
  else
    redrawAll();
}

void TerminalBackend::showSizeRequest() {
  werase(stdscr);
  // One column short of the edge, so no row wraps or scrolls; on a terminal
  // too small for all of it, the rows that fit.
  const auto width = static_cast<std::size_t>(std::max(0, COLS - 1));
  std::size_t start = 0;
  for (int row = 0; row < LINES && width > 0 && start < kSizeRequest.size(); ++row) {
    const std::size_t end = wrappedRowEnd(kSizeRequest, start, width);
    drawRequestRow(row, kSizeRequest.substr(start, end - start));
    start = end;
    while (start < kSizeRequest.size() && kSizeRequest[start] == ' ') ++start;
  }
  drawnValid_ = false;
  leaveok(stdscr, TRUE);
  if (cursorState_ != 0) {
    curs_set(0);
    cursorState_ = 0;
  }
  cursorShown_ = false;
  clearok(curscr, TRUE);
  wrefresh(stdscr);
}

void TerminalBackend::redrawAll() {
  werase(stdscr);
  drawnValid_ = false;
  drawFrame(true);
  placeCursor();
  clearok(curscr, TRUE);
  wrefresh(stdscr);
}

InputEvent TerminalBackend::endEvent() const {
  InputEvent e;
  e.type = InputEvent::Type::End;
  e.arrival = Clock::now();
  return e;
}

// The terminal's size as the kernel has it now; the library follows it.
void TerminalBackend::followSize() {
  int rows = LINES, cols = COLS;
  terminalSize(outputFd_, rows, cols);
  if (rows != LINES || cols != COLS) resize_term(rows, cols);
}

void TerminalBackend::takeSignals() {
  signals_->clearWake();
  if (signals_->endRequested()) ended_ = true;
  if (signals_->takeResize()) {
    followSize();
    onResize();
  }
}

bool TerminalBackend::awaitInput(int timeoutMs) {
  pollfd fds[2] = {{inputFd_, POLLIN, 0}, {signals_->wakeFd(), POLLIN, 0}};
  const int ready = ::poll(fds, 2, timeoutMs);
  if (ready <= 0) {
    if (ready < 0 && errno == EINTR) takeSignals();
    return ready < 0;
  }
  if (fds[1].revents != 0) takeSignals();
  if (ended_) return true;
  if ((fds[0].revents & POLLIN) != 0)
    takeBytes();
  else if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
    ended_ = true;  // the terminal went away
  return true;
}

void TerminalBackend::takeBytes() {
  std::array<std::uint8_t, kReadChunk> bytes;
  const ssize_t got = ::read(inputFd_, bytes.data(), bytes.size());
  if (got < 0) {
    if (errno == EINTR)
      takeSignals();
    else if (errno != EAGAIN && errno != EWOULDBLOCK)
      ended_ = true;
    return;
  }
  if (got == 0) {  // end of file: the terminal is gone
    ended_ = true;
    return;
  }
  const Clock::time_point arrival = Clock::now();
  lastByte_ = arrival;
  for (ssize_t i = 0; i < got; ++i) {
    decoded_.clear();
    decoder_.feed(bytes[static_cast<std::size_t>(i)], arrival, decoded_);
    deliver(decoded_);
  }
}

int TerminalBackend::msUntilOverdue() const {
  const auto due = lastByte_ + std::chrono::milliseconds(kEscapeDelayMs);
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, kEscapeDelayMs));
}

void TerminalBackend::settleOverdue() {
  if (!decoder_.pending() || msUntilOverdue() > 0) return;
  decoded_.clear();
  decoder_.flush(decoded_);
  deliver(decoded_);
}

void TerminalBackend::collectInput() {
  for (int i = 0; i < kMostReadsPerDrain && !ended_; ++i)
    if (!awaitInput(0)) break;
  settleOverdue();
}

void TerminalBackend::waitCollecting(int ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    if (ended_) {
      // Nothing more to read; the wait is still a wait.
      napms(static_cast<int>(left));
      break;
    }
    int wait = static_cast<int>(left);
    if (decoder_.pending()) wait = std::min(wait, msUntilOverdue());
    awaitInput(wait);
    settleOverdue();
  }
}

void TerminalBackend::deliver(const DecodedInputs& decoded) {
  for (const InputEvent& e : decoded) {
    if (e.type == InputEvent::Type::Key) {
      if (!tooSmall_) queue_.push_back(e);  // typed blind: dropped
    } else {
      queueMouse(e);
    }
  }
}

void TerminalBackend::queueMouse(const InputEvent& e) {
  InputEvent m = e;
  // The DOS mouse never left the screen.
  m.col = std::clamp(e.col, 0, kColumns - 1);
  m.row = std::clamp(e.row, 0, kRows - 1);
  const bool press = e.type == InputEvent::Type::Press;
  if (tooSmall_ && press) return;  // clicks on the request are dropped
  if (press) {
    // A press whose release got lost is closed first: the program always
    // sees press and release in turn.
    if (buttonDown_) {
      InputEvent release = m;
      release.type = InputEvent::Type::Release;
      queue_.push_back(release);
    }
    queue_.push_back(m);
    buttonDown_ = true;
    return;
  }
  // A release still ends a held button; one without a press means nothing.
  if (buttonDown_) queue_.push_back(m);
  buttonDown_ = false;
}

InputEvent TerminalBackend::read(int timeoutMs) {
  const auto start = Clock::now();
  bool waited = false;
  for (;;) {
    if (!queue_.empty()) {
      const InputEvent event = queue_.front();
      queue_.pop_front();
      return event;
    }
    if (ended_) {
      if (decoder_.pending()) {
        decoded_.clear();
        decoder_.flush(decoded_);
        deliver(decoded_);
        continue;
      }
      return endEvent();
    }
    settleOverdue();
    if (!queue_.empty()) continue;
    int wait = -1;
    if (timeoutMs >= 0) {
      const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
      wait = static_cast<int>(std::max<long long>(0, timeoutMs - spent));
      if (wait == 0 && waited) return {};
    }
    // A sequence waits for its next byte only so long.
    if (decoder_.pending()) wait = wait < 0 ? msUntilOverdue() : std::min(wait, msUntilOverdue());
    awaitInput(wait);
    waited = true;
  }
}

void TerminalBackend::tone(int, int ms) {
  // The terminal has only its bell, and nothing waits for it to sound: its
  // length only keeps it apart from the next tone, so that a sequence of
  // tones stays a sequence of bells, and a key waiting or typed meanwhile
  // (taken in with its moment) ends that wait. So steady capture at the line
  // rings a bell for every key without falling behind.
  if (ms > 0) waitForToneEnd();
  beep();
  toneEnds_ = Clock::now() + std::chrono::milliseconds(std::clamp(ms, 0, kLongestTone));
}

void TerminalBackend::waitForToneEnd() {
  collectInput();
  while (queue_.empty() && !ended_) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(toneEnds_ - Clock::now()).count();
    if (left <= 0) break;
    int wait = static_cast<int>(left);
    if (decoder_.pending()) wait = std::min(wait, msUntilOverdue());
    awaitInput(wait);
    settleOverdue();
  }
}

void TerminalBackend::pause(int ms) {
  doupdate();
  if (ms > 0) waitCollecting(ms);
}

namespace {

// A terminfo capability, or empty when the terminal lacks it.
std::string capability(const char* name) {
  const char* value = tigetstr(name);
  return value == nullptr || value == reinterpret_cast<const char*>(-1) ? std::string() : std::string(value);
}

}  // namespace

// The mouse reports go off before the other program gets the terminal: a
// shell would read them as typed text. endwin gives back the terminal's own
// modes (echo, line editing, signals, the normal screen).
void TerminalBackend::suspend(std::string_view banner) {
  mousemask(0, nullptr);
  def_prog_mode();
  endwin();
  if (!banner.empty()) {
    std::string out = capability("clear") + capability("rev");
    out += banner;
    out += capability("sgr0");
    const std::string cup = capability("cup");
    if (!cup.empty()) out += tparm(cup.c_str(), 4, 0, 0, 0, 0, 0, 0, 0, 0);
    std::fputs(out.c_str(), out_);
  }
  std::fflush(out_);
}

void TerminalBackend::resume() {
  reset_prog_mode();
  mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED, nullptr);
  // The terminal may have changed its size while another program had it.
  followSize();
  tooSmall_ = LINES < kRows || COLS < kColumns;
  if (tooSmall_)
    showSizeRequest();
  else
    redrawAll();
}

TerminalBackend::ShownCell TerminalBackend::shownCell(int col, int row) const {
  ShownCell shown;
  cchar_t c{};
  if (mvwin_wch(curscr, row, col, &c) == ERR) return shown;
  wchar_t text[CCHARW_MAX + 1] = {};
  attr_t look = 0;
  short pair = 0;
  if (getcchar(&c, text, &look, &pair, nullptr) == ERR) return shown;
  shown.glyph = static_cast<char32_t>(text[0]);
  if (colourMode_ == ColourMode::Monochrome) {
    shown.foreground = -1;
    shown.background = -1;
  } else {
    short fg = 0, bg = 0;
    pair_content(pair, &fg, &bg);
    shown.foreground = fg;
    shown.background = bg;
  }
  shown.bold = (look & A_BOLD) != 0;
  shown.dim = (look & A_DIM) != 0;
  shown.reverse = (look & A_REVERSE) != 0;
  shown.blink = (look & A_BLINK) != 0;
  shown.underline = (look & A_UNDERLINE) != 0;
  return shown;
}

std::unique_ptr<Backend> makeTerminalBackend(std::string& error) {
  return TerminalBackend::open(TerminalConfig{}, error);
}

}  // namespace zrk::ui
