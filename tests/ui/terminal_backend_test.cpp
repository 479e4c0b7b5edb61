// The terminal backend on a pseudo-terminal: the real library reads the bytes
// a terminal sends and draws into its own copy of the terminal, which the
// tests read back cell by cell.

#include "ui/terminal_backend.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/pseudo_terminal.h"
#include "ui/console.h"
#include "base/cp437.h"
#include "ui/keys.h"
#include "ui/signals.h"

// ncurses keeps a small block it allocated for a terminal type it then
// failed to find (RefusesWhatIsNoTerminal); that is the library's, not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:new_prescr\n"; }

namespace zrk::ui {
namespace {

using Type = InputEvent::Type;

struct TerminalOnPty {
  explicit TerminalOnPty(const char* term, int cols = 80, int rows = 25) : pty(cols, rows) {
    if (pty.ok()) backend = TerminalBackend::open({term, pty.terminalFd(), pty.terminalFd()}, error);
  }
  // Everything that arrives now: the first read waits a little, then until
  // nothing more comes.
  std::vector<InputEvent> readAll() {
    std::vector<InputEvent> events;
    for (int timeout = 500;; timeout = 60) {
      const InputEvent e = backend->read(timeout);
      if (e.type == Type::None || e.type == Type::End) break;
      events.push_back(e);
    }
    return events;
  }
  std::vector<int> keysFor(std::string_view bytes) {
    pty.type(bytes);
    std::vector<int> keys;
    for (const InputEvent& e : readAll()) keys.push_back(e.type == Type::Key ? e.key : -1);
    return keys;
  }
  std::string shownRow(int row, int length) {
    std::string text;
    for (int col = 0; col < length; ++col) {
      const int b = cp437::fromUnicode(backend->shownCell(col, row).glyph);
      text += b < 0 ? std::string("?") : cp437::toUtf8(std::string(1, static_cast<char>(b)));
    }
    return text;
  }
  // The row as far as it is not blank.
  std::string shownText(int row, int length) {
    std::string text = shownRow(row, length);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }

  test::PseudoTerminal pty;
  std::string error;
  std::unique_ptr<TerminalBackend> backend;  // closed before the terminal goes
};

std::string x10(int button, int col, int row) {
  return std::string("\x1b[M") + static_cast<char>(32 + button) + static_cast<char>(33 + col) +
         static_cast<char>(33 + row);
}

Screen filledScreen() {
  Screen s;
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kColumns; ++col)
      s.put(col, row, static_cast<std::uint8_t>('A' + (row + col) % 26), 0x1E);
  return s;
}

TEST(TerminalBackend, RefusesWhatIsNoTerminal) {
  std::string error;
  EXPECT_EQ(TerminalBackend::open({"tmux-256color", -1, -1}, error), nullptr);
  EXPECT_FALSE(error.empty());
  test::PseudoTerminal pty(80, 25);
  EXPECT_EQ(TerminalBackend::open({"no-such-terminal-type", pty.terminalFd(), pty.terminalFd()}, error),
            nullptr);
  EXPECT_NE(error.find("no-such-terminal-type"), std::string::npos);
}

TEST(TerminalBackend, OnlyOneOpenAtATime) {
  TerminalOnPty first("tmux-256color");
  ASSERT_TRUE(first.backend) << first.error;
  test::PseudoTerminal other(80, 25);
  std::string error;
  EXPECT_EQ(TerminalBackend::open({"tmux-256color", other.terminalFd(), other.terminalFd()}, error), nullptr);
  first.backend.reset();
  EXPECT_NE(TerminalBackend::open({"tmux-256color", other.terminalFd(), other.terminalFd()}, error), nullptr);
}

struct ColourCase {
  Attr attr;
  int fg, bg;  // curses colours
  bool bold, blink;
};

void expectColours(TerminalOnPty& t, const std::vector<ColourCase>& cases) {
  Screen s;
  for (std::size_t i = 0; i < cases.size(); ++i) s.put(static_cast<int>(i), 3, 'x', cases[i].attr);
  t.backend->present(s, {});
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto shown = t.backend->shownCell(static_cast<int>(i), 3);
    const ColourCase& c = cases[i];
    EXPECT_EQ(shown.foreground, c.fg) << "attribute " << int{c.attr};
    EXPECT_EQ(shown.background, c.bg) << "attribute " << int{c.attr};
    EXPECT_EQ(shown.bold, c.bold) << "attribute " << int{c.attr};
    EXPECT_EQ(shown.blink, c.blink) << "attribute " << int{c.attr};
    EXPECT_EQ(shown.glyph, U'x');
  }
}

TEST(TerminalBackend, SixteenColoursUseBrightColours) {
  TerminalOnPty t("tmux-256color");
  ASSERT_TRUE(t.backend) << t.error;
  EXPECT_TRUE(t.backend->colourDisplay());
  EXPECT_EQ(t.backend->colourMode(), TerminalBackend::ColourMode::SixteenColours);
  expectColours(t, {
                       {0x07, 7, 0, false, false},
                       {0x1E, 11, 4, false, false},  // yellow on blue
                       {0x4F, 15, 1, false, false},  // bright white on red
                       {0x70, 0, 7, false, false},
                       {0x08, 8, 0, false, false},
                       {0x34, 1, 6, false, false},  // red on cyan
                       {0x52, 2, 5, false, false},  // green on magenta
                       {0x9F, 15, 4, false, true},  // blinking
                       {0xFF, 15, 7, false, true},
                   });
}

TEST(TerminalBackend, EightColoursShowBrightAsBold) {
  TerminalOnPty t("screen");
  ASSERT_TRUE(t.backend) << t.error;
  EXPECT_EQ(t.backend->colourMode(), TerminalBackend::ColourMode::EightColours);
  expectColours(t, {
                       {0x07, 7, 0, false, false},
                       {0x1E, 3, 4, true, false},
                       {0x08, 0, 0, true, false},
                       {0x77, 7, 7, false, false},
                       {0x0F, 7, 0, true, false},
                       {0xC2, 2, 1, false, true},
                   });
}

TEST(TerminalBackend, TerminalWithoutColourIsTheMonochromeDisplay) {
  TerminalOnPty t("vt100");
  ASSERT_TRUE(t.backend) << t.error;
  EXPECT_FALSE(t.backend->colourDisplay());
  struct Case {
    Attr attr;
    bool reverse, bold, dim, underline, blink;
  };
  const Case cases[] = {
      {112, true, false, false, false, false},  {15, false, true, false, false, false},
      {7, false, false, false, false, false},   {8, false, false, true, false, false},
      {1, false, false, false, true, false},    {0x87, false, false, false, false, true},
      {0x1E, true, false, false, false, false},
  };
  Screen s;
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) s.put(i, 0, 'm', cases[i].attr);
  t.backend->present(s, {});
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    const auto shown = t.backend->shownCell(i, 0);
    const Case& c = cases[i];
    EXPECT_EQ(shown.reverse, c.reverse) << int{c.attr};
    EXPECT_EQ(shown.bold, c.bold) << int{c.attr};
    EXPECT_EQ(shown.dim, c.dim) << int{c.attr};
    EXPECT_EQ(shown.underline, c.underline) << int{c.attr};
    EXPECT_EQ(shown.blink, c.blink) << int{c.attr};
  }
}

TEST(TerminalBackend, DrawsEveryCodePage437GlyphAsItsCodePoint) {
  for (const char* term : {"tmux-256color", "xterm-256color"}) {
    TerminalOnPty t(term);
    ASSERT_TRUE(t.backend) << t.error;
    Screen s;
    for (int i = 0; i < kColumns * kRows; ++i)
      s.put(i % kColumns, i / kColumns, static_cast<std::uint8_t>(i % 256), 7);
    t.backend->present(s, {});
    for (int i = 0; i < kColumns * kRows; ++i)
      ASSERT_EQ(t.backend->shownCell(i % kColumns, i / kColumns).glyph,
                cp437::toUnicode(static_cast<std::uint8_t>(i % 256)))
          << term << " byte " << i % 256;
    // Line drawing is sent as Unicode, never as the alternate character set.
    const std::string out = t.pty.takeOutput();
    EXPECT_NE(out.find("\u2554"), std::string::npos) << term;
    EXPECT_EQ(out.find('\x0e'), std::string::npos) << term;
    EXPECT_EQ(out.find("\x1b(0"), std::string::npos) << term;
  }
}

TEST(TerminalBackend, SendsOnlyWhatChanged) {
  TerminalOnPty t("tmux-256color");
  ASSERT_TRUE(t.backend) << t.error;
  Screen s = filledScreen();
  t.backend->present(s, {});
  const std::string first = t.pty.takeOutput();
  EXPECT_GT(first.size(), 2000u);
  t.backend->present(s, {});
  EXPECT_EQ(t.pty.takeOutput(), "") << "an unchanged frame sends nothing";
  s.put(40, 12, 0xDB, 0x4F);
  t.backend->present(s, {});
  const std::string change = t.pty.takeOutput();
  EXPECT_NE(change.find("\u2588"), std::string::npos);
  EXPECT_LT(change.size(), 64u) << "one cell changed";
  EXPECT_EQ(t.backend->shownCell(40, 12).glyph, U'\u2588');
}

TEST(TerminalBackend, ShowsAndHidesTheCursor) {
  TerminalOnPty t("tmux-256color");
  ASSERT_TRUE(t.backend) << t.error;
  Screen s;
  t.backend->present(s, {5, 3, true});
  EXPECT_TRUE(t.backend->cursorVisible());
  t.pty.takeOutput();
  t.backend->present(s, {5, 3, false});
  EXPECT_FALSE(t.backend->cursorVisible());
  EXPECT_NE(t.pty.takeOutput().find("\x1b[?25l"), std::string::npos);
  t.backend->present(s, {});  // parked below the screen: hidden
  EXPECT_FALSE(t.backend->cursorVisible());
}

struct KeyCase {
  const char* bytes;
  std::vector<int> keys;
};

void expectKeys(TerminalOnPty& t, const std::vector<KeyCase>& cases, const char* term) {
  for (const KeyCase& c : cases) {
    std::string shown;
    for (const char* p = c.bytes; *p; ++p) shown += (*p == 27) ? std::string("ESC") : std::string(1, *p);
    EXPECT_EQ(t.keysFor(c.bytes), c.keys) << term << ": " << shown;
  }
}

TEST(TerminalBackend, TranslatesTerminalKeys) {
  TerminalOnPty t("tmux-256color");
  ASSERT_TRUE(t.backend) << t.error;
  expectKeys(t,
             {
                 {"\x1bOP", {key::F(1)}},
                 {"\x1b[21~", {key::F(10)}},
                 {"\x1b[20;2~", {key::ShiftF(9)}},
                 {"\x1b[1;5P", {key::CtrlF(1)}},
                 {"\x1b[1;3P", {key::AltF(1)}},
                 {"\x1b[1;6P", {key::AltF(1)}},
                 {"\x1b[1~", {key::Home}},
                 {"\x1b[4~", {key::End}},
                 {"\x1b[5~\x1b[6~", {key::PgUp, key::PgDn}},
                 {"\x1b[1;5H", {key::CtrlHome}},
                 {"\x1b[1;5F", {key::CtrlEnd}},
                 {"\x1b[5;5~", {key::CtrlPgUp}},
                 {"\x1b[6;5~", {key::CtrlPgDn}},
                 {"\x1b[6;3~", {key::CtrlPgDn}},
                 {"\x1b[1;5D", {key::CtrlLeft}},
                 {"\x1b[A\x1b[B\x1b[D\x1b[C", {key::Up, key::Down, key::Left, key::Right}},
                 {"\x1b[2~\x1b[3~", {key::Ins, key::Del}},
                 {"\x1b[Z", {key::ShiftTab}},
                 {"\x1bz", {key::alt('Z')}},
                 {"\x1bs", {key::alt('S')}},
                 {"\x1b"
                  "1",
                  {key::CtrlF(1)}},
                 {"\x1b"
                  "0",
                  {key::CtrlF(10)}},
                 {"\r\n\t", {key::Enter, key::Enter, key::Tab}},
                 {"\x7f\x08", {key::Backspace, key::Backspace}},
                 {"\x03\x11\x13\x1a", {key::CtrlC, key::CtrlQ, key::CtrlS, key::CtrlZ}},
                 {"a\xc3\xa4\xc3\x9f", {'a', 0x84, 0xE1}},
                 {"\xe2\x82\xac"
                  "b",
                  {'b'}},                   // € has no CP437 code
                 {"\x1b[99~c", {'c'}},      // unknown sequence: nothing of it shows
                 {"\x1b[<0;5;7Md", {'d'}},  // a mouse report in the wrong encoding
                 {"\x1b[1;", {}},           // cut off: nothing, not a key 0
                 {"\x1bO5Pe", {'e'}},       // unknown keys with parameters
                 {"\x1bO1;5Pf", {'f'}},
                 {"\x1b]0;Titel\x07g", {'g'}},  // terminal strings
                 {"\x1b]11;rgb:0000/0000/0000\x1b\\h", {'h'}},
                 {"\x1bP1$r0m\x1b\\i", {'i'}},
                 {"\x1b[[A\x1b[[E\x1b[[Zj", {key::F(1), key::F(5), 'j'}},  // the Linux console's
                 {"\x1b", {key::Esc}},
             },
             "tmux-256color");
}

TEST(TerminalBackend, XtermHomeAndEndAndItsMouse) {
  TerminalOnPty t("xterm-256color");
  ASSERT_TRUE(t.backend) << t.error;
  expectKeys(t,
             {
                 {"\x1b[1~", {key::Home}},
                 {"\x1b[4~", {key::End}},
                 {"\x1bOH\x1bOF", {key::Home, key::End}},
                 {"\x1b[1;5H", {key::CtrlHome}},
             },
             "xterm-256color");
  t.pty.type("\x1b[<0;11;6M");
  const auto press = t.readAll();
  t.pty.type("\x1b[<0;11;6m");
  const auto release = t.readAll();
  ASSERT_EQ(press.size(), 1u);
  ASSERT_EQ(release.size(), 1u);
  EXPECT_EQ(press[0].type, Type::Press);
  EXPECT_EQ(release[0].type, Type::Release);
  EXPECT_EQ(press[0].col, 10);
  EXPECT_EQ(press[0].row, 5);
}

TEST(TerminalBackend, EscapeThenLetterAfterAGapAreTwoKeys) {
  TerminalOnPty t("tmux-256color");
  ASSERT_TRUE(t.backend) << t.error;
  EXPECT_EQ(t.keysFor("\x1b"), std::vector<int>{key::Esc});
  EXPECT_EQ(t.keysFor("z"), std::vector<int>{'z'});
}

TEST(TerminalBackend, MousePressAndReleaseOfButtonOne) {
  TerminalOnPty t("tmux-256color");
  ASSERT_TRUE(t.backend) << t.error;
  t.pty.type(x10(0, 12, 4));
  auto events = t.readAll();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, Type::Press);
  EXPECT_EQ(events[0].col, 12);
  EXPECT_EQ(events[0].row, 4);
  t.pty.type(x10(3, 13, 4));
  events = t.readAll();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, Type::Release);
  EXPECT_EQ(events[0].col, 13);

  // Both in one write: the library reports a click, which is press + release.
  t.pty.type(x10(0, 70, 24) + x10(3, 70, 24));
  events = t.readAll();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, Type::Press);
  EXPECT_EQ(events[1].type, Type::Release);
  EXPECT_EQ(events[1].row, 24);
}

TEST(TerminalBackend, MouseOutsideTheScreenStaysAtItsEdge) {
  TerminalOnPty t("tmux-256color", 120, 40);
  ASSERT_TRUE(t.backend) << t.error;
  t.pty.type(x10(0, 100, 30));
  const auto events = t.readAll();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].col, kColumns - 1);
  EXPECT_EQ(events[0].row, kRows - 1);
}

TEST(TerminalBackend, SmallTerminalAsksToBeEnlargedAndIgnoresInput) {
  TerminalOnPty t("tmux-256color", 60, 20);
  ASSERT_TRUE(t.backend) << t.error;
  EXPECT_TRUE(t.backend->tooSmall());
  const Screen s = filledScreen();
  t.backend->present(s, {2, 2, true});
  EXPECT_EQ(t.shownRow(0, 20), "Bitte das Terminal a");
  EXPECT_EQ(t.backend->shownCell(59, 0).glyph, U' ') << "the request is clipped to the width";

  EXPECT_TRUE(t.keysFor("xyz").empty()) << "typed blind: dropped";

  t.pty.resize(100, 30);
  EXPECT_TRUE(t.keysFor("").empty());
  EXPECT_FALSE(t.backend->tooSmall());
  EXPECT_EQ(t.shownRow(0, 5), "ABCDE");
  EXPECT_EQ(t.backend->shownCell(79, 24).glyph, static_cast<char32_t>('A' + (79 + 24) % 26));
  EXPECT_EQ(t.backend->shownCell(85, 0).glyph, U' ') << "beside the screen stays blank";
  EXPECT_EQ(t.keysFor("q"), std::vector<int>{'q'});

  // Shrinking again brings the request back.
  t.pty.resize(80, 24);
  EXPECT_TRUE(t.keysFor("").empty());
  EXPECT_TRUE(t.backend->tooSmall());
  EXPECT_EQ(t.shownRow(0, 5), "Bitte");
}

// The request wraps at its blanks, one column short of the edge; what does
// not fit in the rows is left out.
TEST(TerminalBackend, SizeRequestWrapsOverTheRowsThereAre) {
  struct Case {
    int cols, rows;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {40, 10, {"Bitte das Terminal auf mindestens", "80 x 25 Zeichen vergrößern"}},
      {20, 5, {"Bitte das Terminal", "auf mindestens", "80 x 25 Zeichen", "vergrößern"}},
      {8, 3, {"Bitte", "das", "Termina"}},
  };
  for (const Case& c : cases) {
    TerminalOnPty t("tmux-256color", c.cols, c.rows);
    ASSERT_TRUE(t.backend) << t.error;
    ASSERT_TRUE(t.backend->tooSmall());
    t.backend->present(filledScreen(), {});
    for (int row = 0; row < c.rows; ++row) {
      const auto i = static_cast<std::size_t>(row);
      EXPECT_EQ(t.shownText(row, c.cols), i < c.shown.size() ? c.shown[i] : std::string())
          << c.cols << " x " << c.rows << ", row " << row;
      EXPECT_EQ(t.backend->shownCell(c.cols - 1, row).glyph, U' ') << c.cols << " x " << c.rows;
    }
  }
}

TEST(TerminalBackend, HangUpEndsInput) {
  TerminalOnPty t("tmux-256color");
  ASSERT_TRUE(t.backend) << t.error;
  t.pty.hangUp();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(t.backend->read(-1).type, Type::End);
  EXPECT_EQ(t.backend->read(100).type, Type::End);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  t.backend->present(filledScreen(), {});  // drawing on a gone terminal is harmless
}

// Polling for a held button reads without waiting; the end must show there
// too, or a press followed by a closed window would poll for ever.
TEST(TerminalBackend, HangUpWhileTheButtonIsHeldEndsInput) {
  TerminalOnPty t("tmux-256color");
  ASSERT_TRUE(t.backend) << t.error;
  Console console(*t.backend);
  t.pty.type(x10(0, 12, 4));
  const Event press = console.nextEvent();
  ASSERT_EQ(press.type, Event::Type::Click);
  ASSERT_TRUE(console.buttonHeld());
  t.pty.hangUp();
  bool held = true;
  for (int poll = 0; poll < 100 && held; ++poll) held = console.buttonHeld();
  EXPECT_FALSE(held);
  EXPECT_TRUE(console.inputEnded());
  EXPECT_EQ(t.backend->read(0).type, Type::End);
}

// SIGHUP, SIGTERM, SIGINT and SIGQUIT end the input, whether they came before
// the read or while it waits, and whichever thread the kernel gave them to;
// the process lives on, and the program then ends in order.
TEST(TerminalBackend, EndSignalsEndInput) {
  for (const int signal : kEndSignals) {
    struct sigaction before {};
    sigaction(signal, nullptr, &before);
    struct sigaction resizeBefore {};
    sigaction(SIGWINCH, nullptr, &resizeBefore);
    {
      TerminalOnPty t("tmux-256color");
      ASSERT_TRUE(t.backend) << t.error;
      Console console(*t.backend);
      std::raise(signal);
      EXPECT_TRUE(console.nextEvent().isKey(key::Esc)) << signal;
      EXPECT_TRUE(console.inputEnded()) << signal;
      EXPECT_EQ(t.backend->read(-1).type, Type::End) << signal;
    }
    // Sent to the thread that waits, and to another one.
    for (const bool toReader : {true, false}) {
      TerminalOnPty t("tmux-256color");
      ASSERT_TRUE(t.backend) << t.error;
      const pthread_t reader = pthread_self();
      std::atomic<bool> done{false};
      std::thread sender([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        pthread_kill(toReader ? reader : pthread_self(), signal);
        // Should the signal be missed, a key ends the wait so the test fails
        // instead of hanging.
        for (int i = 0; i < 300 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!done) t.pty.type("x");
      });
      const InputEvent e = t.backend->read(-1);
      done = true;
      sender.join();
      EXPECT_EQ(e.type, Type::End) << signal << (toReader ? " to the reader" : " to another thread");
    }
    // Closing the terminal gives the signals back to their former handling.
    struct sigaction after {};
    sigaction(signal, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler) << signal;
    sigaction(SIGWINCH, nullptr, &after);
    EXPECT_EQ(after.sa_handler, resizeBefore.sa_handler);
  }
}

std::string hex(std::string_view bytes) {
  std::string s;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    s += std::string(1, "0123456789ABCDEF"[b >> 4]) + "0123456789ABCDEF"[b & 15] + " ";
  }
  return s;
}

// A byte that is not UTF-8 where it stands (Latin-1 from a terminal set up
// for it, or a character cut short) costs that byte only: the keys typed
// after it arrive, in the same write or a later one.
TEST(TerminalBackend, AStrayByteCostsOnlyItself) {
  TerminalOnPty t("tmux-256color");
  ASSERT_TRUE(t.backend) << t.error;
  const std::vector<int> aEnter = {'a', key::Enter};
  for (const std::string_view stray : {"\x82", "\xe4", "\xfc", "\xc3", "\xff", "\xe2\x82"}) {
    EXPECT_EQ(t.keysFor(std::string(stray) + "a\r"), aEnter) << hex(stray);
    EXPECT_EQ(t.keysFor(stray), std::vector<int>{}) << hex(stray) << " alone";
    EXPECT_EQ(t.keysFor("a\r"), aEnter) << "after " << hex(stray) << " alone";
  }
  EXPECT_EQ(t.keysFor("\xe4\x1bOP"), std::vector<int>{key::F(1)});
}

// A program's read loop that ends on Strg_C ends when ä from a Latin-1
// terminal came before it.
TEST(TerminalBackend, StrgCAfterAStrayByteEndsTheReadLoop) {
  TerminalOnPty t("tmux-256color");
  ASSERT_TRUE(t.backend) << t.error;
  Console console(*t.backend);
  t.pty.type("\xe4\x03");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  std::vector<int> keys;
  for (Event e; std::chrono::steady_clock::now() < deadline;) {
    if (!console.pollEvent(e, 100)) continue;
    keys.push_back(e.key);
    if (e.isKey(key::CtrlC)) break;
  }
  EXPECT_EQ(keys, std::vector<int>{key::CtrlC});
}

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A key or click typed while the program waits (a tone after a tone, a
// pause) keeps the moment its bytes came in, not the moment the program
// read it.
TEST(TerminalBackend, InputDuringAWaitKeepsItsArrival) {
  struct Case {
    const char* name;
    std::string bytes;
    void (*wait)(Console&);
    Event::Type type;
  };
  const Case cases[] = {
      {"key during a pause", "x", [](Console& c) { c.pause(300); }, Event::Type::Key},
      {"click during a pause", x10(0, 5, 6), [](Console& c) { c.pause(300); }, Event::Type::Click},
  };
  for (const Case& c : cases) {
    TerminalOnPty t("tmux-256color");
    ASSERT_TRUE(t.backend) << t.error;
    Console console(*t.backend);
    Clock::time_point typed;
    std::thread typist([&] {
      std::this_thread::sleep_for(milliseconds(50));
      typed = Clock::now();
      t.pty.type(c.bytes);
    });
    c.wait(console);
    typist.join();
    const Clock::time_point waited = Clock::now();
    std::this_thread::sleep_for(milliseconds(100));  // the program busy with other things
    const Event e = console.nextEvent();
    EXPECT_EQ(e.type, c.type) << c.name;
    EXPECT_GE(e.arrival, typed) << c.name;
    EXPECT_LT(e.arrival - typed, milliseconds(100)) << c.name << ": stamped when read, not when it came";
    EXPECT_GE(waited - e.arrival, milliseconds(150)) << c.name;
    EXPECT_EQ(console.lastEventArrival(), e.arrival) << c.name;
  }
}

// Showing a frame (a busy notice before long work) takes in what was typed
// before, with its moment.
TEST(TerminalBackend, PresentTakesInWhatWasTyped) {
  TerminalOnPty t("tmux-256color");
  ASSERT_TRUE(t.backend) << t.error;
  const Clock::time_point typed = Clock::now();
  t.pty.type("y");
  std::this_thread::sleep_for(milliseconds(30));
  t.backend->present(filledScreen(), {});
  const Clock::time_point presented = Clock::now();
  std::this_thread::sleep_for(milliseconds(200));
  const InputEvent e = t.backend->read(0);
  ASSERT_EQ(e.type, Type::Key);
  EXPECT_EQ(e.key, 'y');
  EXPECT_GE(e.arrival, typed);
  EXPECT_LE(e.arrival, presented);
}

// A lone ESC is known only once nothing followed it; it keeps the moment it
// was typed all the same.
TEST(TerminalBackend, ALoneEscapeKeepsItsArrival) {
  TerminalOnPty t("tmux-256color");
  ASSERT_TRUE(t.backend) << t.error;
  const Clock::time_point typed = Clock::now();
  t.pty.type("\x1b");
  const InputEvent e = t.backend->read(1000);
  const Clock::time_point read = Clock::now();
  ASSERT_EQ(e.type, Type::Key);
  EXPECT_EQ(e.key, key::Esc);
  EXPECT_GE(e.arrival, typed);
  EXPECT_LT(e.arrival - typed, milliseconds(kEscapeDelayMs - 5));
  EXPECT_GE(read - e.arrival, milliseconds(kEscapeDelayMs - 1)) << "the delay that tells ESC from Alt";
}

// Each tone rings the bell at once; its length keeps only the next tone
// apart from it, so a tone never holds up the program, and a key waiting or
// typed meanwhile ends even that wait (keeping the moment it came).
TEST(TerminalBackend, TonesRingTheBellAndNeverHoldUpAKey) {
  TerminalOnPty t("tmux-256color");
  ASSERT_TRUE(t.backend) << t.error;
  Console console(*t.backend);
  t.pty.takeOutput();
  Clock::time_point start = Clock::now();
  console.tone(150, 1000);
  EXPECT_LT(Clock::now() - start, milliseconds(500)) << "the first tone waits for nothing";
  EXPECT_EQ(t.pty.takeOutput(), "\a");

  // Nothing typed: the next tone follows once the first has sounded.
  start = Clock::now();
  console.tone(150, 75);
  console.tone(150, 75);
  EXPECT_GE(Clock::now() - start, milliseconds(70));
  EXPECT_EQ(t.pty.takeOutput(), "\a\a");

  // A key waiting: the next tone rings at once.
  t.pty.type("x");
  std::this_thread::sleep_for(milliseconds(20));
  start = Clock::now();
  console.tone(150, 1000);
  console.tone(150, 1000);
  EXPECT_LT(Clock::now() - start, milliseconds(500));
  EXPECT_EQ(t.pty.takeOutput(), "\a\a");
  EXPECT_TRUE(console.nextEvent().isKey('x'));

  // A key typed while a tone still sounds ends the wait when it comes.
  start = Clock::now();
  Clock::time_point typed;
  std::thread typist([&] {
    std::this_thread::sleep_for(milliseconds(100));
    typed = Clock::now();
    t.pty.type("y");
  });
  console.tone(150, 1000);
  const Clock::time_point rung = Clock::now();
  typist.join();
  EXPECT_LT(rung - start, milliseconds(900)) << "cut short by the key";
  const Event e = console.nextEvent();
  EXPECT_TRUE(e.isKey('y'));
  EXPECT_GE(e.arrival, typed);
  EXPECT_LE(e.arrival, rung);
}

TEST(TerminalBackend, ResumeRedrawsTheWholeScreen) {
  TerminalOnPty t("tmux-256color");
  ASSERT_TRUE(t.backend) << t.error;
  const Screen s = filledScreen();
  t.backend->present(s, {});
  t.backend->suspend();
  t.pty.takeOutput();
  t.backend->resume();
  const std::string redraw = t.pty.takeOutput();
  EXPECT_NE(redraw.find("ABCDEFGHIJ"), std::string::npos);
  EXPECT_NE(redraw.find("YZABCDEFGH"), std::string::npos);
  EXPECT_EQ(t.shownRow(24, 3), "YZA");
}

// Nothing breaks on any input: random bytes rich in the pieces of control
// sequences, mixed with resizes down to a single cell.
TEST(TerminalBackend, SurvivesArbitraryInputAndSizes) {
  TerminalOnPty t("tmux-256color");
  ASSERT_TRUE(t.backend) << t.error;
  std::mt19937 random(437);
  const std::string pieces =
      "\x1b\x1b\x1b[[O;;0123456789~MABCDHPZ<m\r\n\x7f\x03 aZ\xc3\xa4\xe2\x82\xac\xff\xfe\x80";
  const std::pair<int, int> sizes[] = {{1, 1}, {10, 3}, {79, 25}, {80, 24}, {80, 25}, {200, 60}};
  const Screen s = filledScreen();
  for (int round = 0; round < 150; ++round) {
    std::string bytes;
    const int length = 1 + static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i)
      bytes += random() % 4 == 0 ? static_cast<char>(random() % 256) : pieces[random() % pieces.size()];
    t.pty.type(bytes);
    if (round % 10 == 0) {
      const auto size = sizes[random() % std::size(sizes)];
      t.pty.resize(size.first, size.second);
    }
    for (;;) {
      const InputEvent e = t.backend->read(30);
      if (e.type == Type::None) break;
      ASSERT_NE(e.type, Type::End);
      if (e.type == Type::Key) {
        EXPECT_GT(e.key, 0);
        EXPECT_LT(e.key, 512);
      } else {
        EXPECT_TRUE(Screen::inside(e.col, e.row));
      }
    }
    t.backend->present(s, {round % kColumns, round % kRows, true});
  }
}

}  // namespace
}  // namespace zrk::ui
