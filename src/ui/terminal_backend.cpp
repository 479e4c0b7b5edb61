#include "ui/terminal_backend.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>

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

constexpr int kEscapeDelayMs = 25;
// Reads that fail at once this often in a row, without a hang-up being
// visible, mean the input is gone for good (an input at end of file).
constexpr int kFailuresMeaningEnd = 50;
constexpr int kLongestTone = 1000;

bool g_open = false;

// A hang-up (the terminal went away) and a request to terminate both end the
// input; the program then ends in order, as after a quit. Caught before the
// library starts: it would otherwise catch SIGTERM itself and leave at once.
constexpr std::array kEndSignals = {SIGHUP, SIGTERM};
volatile std::sig_atomic_t g_endSignal = 0;
std::array<struct sigaction, kEndSignals.size()> g_previousEndActions{};

extern "C" void onEndSignal(int) { g_endSignal = 1; }

void catchEndSignals() {
  g_endSignal = 0;
  struct sigaction action {};
  action.sa_handler = onEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a waiting read returns at once
  for (std::size_t i = 0; i < kEndSignals.size(); ++i)
    sigaction(kEndSignals[i], &action, &g_previousEndActions[i]);
}

void releaseEndSignals() {
  for (std::size_t i = 0; i < kEndSignals.size(); ++i)
    sigaction(kEndSignals[i], &g_previousEndActions[i], nullptr);
}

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

int runTimeKey(const char* capability) {
  const char* sequence = tigetstr(capability);
  if (sequence == nullptr || sequence == reinterpret_cast<const char*>(-1)) return 0;
  const int code = key_defined(sequence);
  return code > 0 ? code : 0;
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

KeyCodes fixedCursesKeyCodes() {
  KeyCodes c;
  c.functionBase = KEY_F0;
  c.up = KEY_UP;
  c.down = KEY_DOWN;
  c.left = KEY_LEFT;
  c.right = KEY_RIGHT;
  c.home = KEY_HOME;
  c.end = KEY_END;
  c.pageUp = KEY_PPAGE;
  c.pageDown = KEY_NPAGE;
  c.insert = KEY_IC;
  c.del = KEY_DC;
  c.backspace = KEY_BACKSPACE;
  c.backTab = KEY_BTAB;
  c.enter = KEY_ENTER;
  c.keypadHome = KEY_A1;
  c.keypadPageUp = KEY_A3;
  c.keypadEnd = KEY_C1;
  c.keypadPageDown = KEY_C3;
  c.begin = KEY_BEG;
  c.find = KEY_FIND;
  c.select = KEY_SELECT;
  return c;
}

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
  catchEndSignals();
  SCREEN* screen = newterm(config.term, out, in);
  if (screen == nullptr) {
    releaseEndSignals();
    std::fclose(in);
    std::fclose(out);
    const char* type = config.term != nullptr ? config.term : std::getenv("TERM");
    error = std::string("Unbekannter Terminaltyp: ") + (type != nullptr ? type : "(keiner)");
    return nullptr;
  }
  set_term(screen);
  g_open = true;
  return std::unique_ptr<TerminalBackend>(new TerminalBackend(screen, in, out, fileno(out)));
}

TerminalBackend::TerminalBackend(void* screen, std::FILE* in, std::FILE* out, int outputFd)
    : screen_(screen), in_(in), out_(out), outputFd_(outputFd), decoder_(fixedCursesKeyCodes()) {
  setUpInput();
  setUpColours();
  onResize();
}

TerminalBackend::~TerminalBackend() {
  endwin();
  delscreen(asScreen(screen_));
  std::fclose(in_);
  std::fclose(out_);
  releaseEndSignals();
  g_open = false;
}

void TerminalBackend::setUpInput() {
  raw();  // Strg_C, Strg_S, Strg_Q and Strg_Z are keys, not signals
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  mouseinterval(0);
  mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED, nullptr);
  // Sequences terminals send without describing them: xterm's Home and End,
  // and the cursor keys in the other of the two cursor modes.
  struct Undescribed {
    const char* sequence;
    int code;
  };
  const Undescribed undescribed[] = {
      {"\033[1~", KEY_HOME}, {"\033[4~", KEY_END}, {"\033[H", KEY_HOME}, {"\033[F", KEY_END},
      {"\033OH", KEY_HOME},  {"\033OF", KEY_END},  {"\033[A", KEY_UP},   {"\033[B", KEY_DOWN},
      {"\033[C", KEY_RIGHT}, {"\033[D", KEY_LEFT}, {"\033OA", KEY_UP},   {"\033OB", KEY_DOWN},
      {"\033OC", KEY_RIGHT}, {"\033OD", KEY_LEFT},
  };
  for (const Undescribed& u : undescribed)
    if (key_defined(u.sequence) == 0) define_key(u.sequence, u.code);

  KeyCodes codes = fixedCursesKeyCodes();
  codes.ctrlHome = runTimeKey("kHOM5");
  codes.ctrlEnd = runTimeKey("kEND5");
  codes.ctrlPageUp = runTimeKey("kPRV5");
  codes.ctrlPageDown = runTimeKey("kNXT5");
  codes.ctrlLeft = runTimeKey("kLFT5");
  codes.ctrlRight = runTimeKey("kRIT5");
  codes.altHome = runTimeKey("kHOM3");
  codes.altEnd = runTimeKey("kEND3");
  codes.altPageUp = runTimeKey("kPRV3");
  codes.altPageDown = runTimeKey("kNXT3");
  codes.altLeft = runTimeKey("kLFT3");
  codes.altRight = runTimeKey("kRIT3");
  decoder_ = KeyDecoder(codes);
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

bool TerminalBackend::hungUp() const {
  if (g_endSignal) return true;
  pollfd p{};
  p.fd = fileno(in_);
  p.events = POLLIN;
  return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// One get_wch result within timeoutMs. False when none came; `failed` then
// says whether the input is gone for good.
bool TerminalBackend::readInput(int timeoutMs, TermInput& out, bool& failed) {
  failed = false;
  if (haveHeld_) {
    haveHeld_ = false;
    out = held_;
    return true;
  }
  if (g_endSignal) {
    failed = true;
    return false;
  }
  const auto start = std::chrono::steady_clock::now();
  wtimeout(stdscr, timeoutMs);
  wint_t ch = 0;
  const int status = wget_wch(stdscr, &ch);
  if (status == ERR) {
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    const bool early = timeoutMs < 0 || (timeoutMs > 0 && waited + 1 < timeoutMs);
    earlyFailures_ = early ? earlyFailures_ + 1 : 0;
    // Asked after every failed read, also one that was not to wait: polling
    // for a held button reads with timeout 0 and must still see the end.
    failed = hungUp() || (early && earlyFailures_ >= kFailuresMeaningEnd);
    return false;
  }
  earlyFailures_ = 0;
  out = {status == KEY_CODE_YES, static_cast<std::uint32_t>(ch)};
  return true;
}

void TerminalBackend::pushKey(int code) {
  if (code != kNoKey) queue_.push_back({InputEvent::Type::Key, code});
}

// After an ESC: whatever is already there belongs to it (Alt + key).
void TerminalBackend::readEscapeFollowers() {
  while (decoder_.pending()) {
    TermInput next;
    bool failed = false;
    if (!readInput(0, next, failed)) {
      pushKey(decoder_.flush());
      if (failed) ended_ = true;
      return;
    }
    if (next.isKeyCode && (next.value == KEY_MOUSE || next.value == KEY_RESIZE)) {
      held_ = next;
      haveHeld_ = true;
      pushKey(decoder_.flush());
      return;
    }
    pushKey(decoder_.feed(next));
  }
}

void TerminalBackend::queueMouse() {
  MEVENT event{};
  if (getmouse(&event) != OK) return;
  // The DOS mouse never left the screen.
  const int col = std::clamp(event.x, 0, kColumns - 1);
  const int row = std::clamp(event.y, 0, kRows - 1);
  const mmask_t clicks = BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED;
  const bool click = (event.bstate & clicks) != 0;
  const bool press = click || (event.bstate & BUTTON1_PRESSED) != 0;
  const bool release = click || (event.bstate & BUTTON1_RELEASED) != 0;
  if (tooSmall_) {
    // Clicks on the request are dropped; a release still ends a held button.
    if (release && buttonDown_) queue_.push_back({InputEvent::Type::Release, 0, col, row});
    if (release) buttonDown_ = false;
    return;
  }
  // Press and release in one burst may reach us as the release alone; a
  // press whose release got lost is closed first. The program always sees
  // press and release in turn.
  if (press) {
    if (buttonDown_) queue_.push_back({InputEvent::Type::Release, 0, col, row});
    queue_.push_back({InputEvent::Type::Press, 0, col, row});
    buttonDown_ = true;
  }
  if (release) {
    if (!buttonDown_) queue_.push_back({InputEvent::Type::Press, 0, col, row});
    queue_.push_back({InputEvent::Type::Release, 0, col, row});
    buttonDown_ = false;
  }
}

InputEvent TerminalBackend::read(int timeoutMs) {
  const auto start = std::chrono::steady_clock::now();
  const auto remaining = [&] {
    if (timeoutMs < 0) return -1;
    const auto spent =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    return static_cast<int>(std::max<long long>(0, timeoutMs - spent));
  };
  for (;;) {
    if (!queue_.empty()) {
      const InputEvent event = queue_.front();
      queue_.pop_front();
      return event;
    }
    if (ended_) return {InputEvent::Type::End};
    const int wait = remaining();
    TermInput in;
    bool failed = false;
    if (!readInput(wait, in, failed)) {
      if (failed) {
        ended_ = true;
        continue;
      }
      if (wait == 0) return {};
      continue;
    }
    if (in.isKeyCode && in.value == KEY_RESIZE) {
      onResize();
      continue;
    }
    if (in.isKeyCode && in.value == KEY_MOUSE) {
      queueMouse();
      continue;
    }
    if (tooSmall_) continue;  // typed blind: dropped
    pushKey(decoder_.feed(in));
    readEscapeFollowers();
  }
}

void TerminalBackend::tone(int, int ms) {
  // The terminal has only its bell; the duration is kept as a wait so that a
  // sequence of tones stays a sequence of bells.
  beep();
  if (ms > 0) napms(std::min(ms, kLongestTone));
}

void TerminalBackend::pause(int ms) {
  doupdate();
  if (ms > 0) napms(ms);
}

void TerminalBackend::suspend() {
  def_prog_mode();
  endwin();
}

void TerminalBackend::resume() {
  reset_prog_mode();
  // The terminal may have changed its size while another program had it.
  int rows = LINES, cols = COLS;
  terminalSize(outputFd_, rows, cols);
  if (rows != LINES || cols != COLS) resize_term(rows, cols);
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
