// The terminal backend in a real terminal emulator (tmux): this test binary
// runs itself inside tmux as a small probe program that shows every glyph and
// attribute and logs each input it reads; the tests drive it with the keys and
// clicks tmux sends and read back what tmux displays.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/tmux_session.h"
#include "base/cp437.h"
#include "ui/keys.h"
#include "ui/terminal_backend.h"

namespace zrk {
namespace {

constexpr const char* kProbeSwitch = "ZRK_TERMINAL_PROBE=1";
constexpr int kLogRow = 12;  // two rows of the event log
constexpr int kLogLength = 2 * ui::kColumns;
constexpr ui::Point kCursorCell = {10, 20};

// Rows 2..5: the 256 glyphs; rows 6..9: the 256 attributes on an 'x'.
void drawProbe(ui::Screen& s, const ui::TerminalBackend& backend) {
  using Mode = ui::TerminalBackend::ColourMode;
  const Mode mode = backend.colourMode();
  s.write(0, 0,
          mode == Mode::SixteenColours ? "PROBE 16"
          : mode == Mode::EightColours ? "PROBE 8"
                                       : "PROBE mono",
          7);
  for (int b = 0; b < 256; ++b) {
    s.put(b % ui::kColumns, 2 + b / ui::kColumns, static_cast<std::uint8_t>(b), 7);
    s.put(b % ui::kColumns, 6 + b / ui::kColumns, 'x', static_cast<ui::Attr>(b));
  }
}

std::string describe(const ui::InputEvent& e) {
  switch (e.type) {
    case ui::InputEvent::Type::Key:
      return "K" + std::to_string(e.key);
    case ui::InputEvent::Type::Press:
      return "P" + std::to_string(e.col) + "," + std::to_string(e.row);
    case ui::InputEvent::Type::Release:
      return "R" + std::to_string(e.col) + "," + std::to_string(e.row);
    default:
      return "?";
  }
}

// The probe itself; runs only when started by the tests below.
TEST(TerminalProbe, DISABLED_Run) {
  if (std::getenv("ZRK_TERMINAL_PROBE") == nullptr) GTEST_SKIP() << "started only inside tmux";
  std::string error;
  auto backend = ui::TerminalBackend::open({}, error);
  ASSERT_TRUE(backend) << error;
  ui::Screen s;
  drawProbe(s, *backend);
  ui::Cursor cursor;
  std::string log;
  for (;;) {
    backend->present(s, cursor);
    const ui::InputEvent e = backend->read(-1);
    if (e.type == ui::InputEvent::Type::End) break;
    if (e.type == ui::InputEvent::Type::Key && e.key == key::CtrlC) break;
    if (e.type == ui::InputEvent::Type::Key && e.key == key::ctrl('B')) backend->tone(880, 10);
    if (e.type == ui::InputEvent::Type::Key && e.key == key::ctrl('V'))
      cursor = cursor.visible ? ui::Cursor{} : ui::Cursor{kCursorCell.col, kCursorCell.row, true};
    log += describe(e) + " ";
    if (log.size() > kLogLength) log.erase(0, log.size() - kLogLength);
    s.fill({0, kLogRow, ui::kColumns - 1, kLogRow + 1}, ' ', 7);
    s.write(0, kLogRow, log.substr(0, ui::kColumns), 7);
    if (log.size() > ui::kColumns) s.write(0, kLogRow + 1, log.substr(ui::kColumns), 7);
  }
}

class TerminalE2E : public ::testing::Test {
 protected:
  static test::TmuxOptions probeOptions(const std::string& term) {
    test::TmuxOptions o;
    o.binary = std::filesystem::read_symlink("/proc/self/exe").string();
    o.args = {"--gtest_also_run_disabled_tests", "--gtest_filter=TerminalProbe.DISABLED_Run"};
    o.env = {kProbeSwitch};
    o.term = term;
    return o;
  }
  // Starts the probe under `term`; false (and a message) when it did not come up.
  ::testing::AssertionResult start(const std::string& term = "tmux-256color") {
    probe_ = std::make_unique<test::TmuxSession>(probeOptions(term));
    if (!probe_->started()) return ::testing::AssertionFailure() << probe_->error();
    if (!probe_->waitForText("PROBE", 0)) return ::testing::AssertionFailure() << probe_->dump();
    return ::testing::AssertionSuccess();
  }
  std::string log() {
    std::string l = probe_->line(kLogRow) + probe_->line(kLogRow + 1);
    while (!l.empty() && l.back() == ' ') l.pop_back();
    return l;
  }
  // Waits until the log ends with `expected` (each event followed by a blank).
  bool logEndsWith(const std::string& expected) {
    return probe_->waitUntil([&] { return (log() + " ").ends_with(expected + " "); });
  }
  test::TmuxSession& probe() { return *probe_; }

  std::unique_ptr<test::TmuxSession> probe_;
};

struct KeyCase {
  std::vector<std::string_view> names;  // tmux key names, or text with a leading "="
  std::string log;
};

TEST_F(TerminalE2E, KeysArriveAsDosCodes) {
  ASSERT_TRUE(start());
  using namespace std::string_literals;
  const auto k = [](int code) { return "K" + std::to_string(code); };
  const KeyCase cases[] = {
      {{"F1"}, k(key::F(1))},
      {{"F10"}, k(key::F(10))},
      {{"S-F9"}, k(key::ShiftF(9))},
      {{"C-F1"}, k(key::CtrlF(1))},
      {{"C-F10"}, k(key::CtrlF(10))},
      {{"M-F1"}, k(key::AltF(1))},
      {{"M-F10"}, k(key::AltF(10))},
      {{"C-S-F3"}, k(key::AltF(3))},
      {{"M-z"}, k(key::alt('Z'))},
      {{"M-s"}, k(key::alt('S'))},
      {{"M-1"}, k(key::CtrlF(1))},
      {{"M-0"}, k(key::CtrlF(10))},
      {{"Home", "End"}, k(key::Home) + " " + k(key::End)},
      {{"PPage", "NPage"}, k(key::PgUp) + " " + k(key::PgDn)},
      {{"C-Home", "C-End"}, k(key::CtrlHome) + " " + k(key::CtrlEnd)},
      {{"C-PPage", "C-NPage"}, k(key::CtrlPgUp) + " " + k(key::CtrlPgDn)},
      {{"M-PPage", "M-NPage"}, k(key::CtrlPgUp) + " " + k(key::CtrlPgDn)},
      {{"M-Home", "M-End"}, k(key::CtrlHome) + " " + k(key::CtrlEnd)},
      {{"C-Left", "C-Right"}, k(key::CtrlLeft) + " " + k(key::CtrlRight)},
      {{"Up", "Down", "Left", "Right"},
       k(key::Up) + " " + k(key::Down) + " " + k(key::Left) + " " + k(key::Right)},
      {{"IC", "DC"}, k(key::Ins) + " " + k(key::Del)},
      {{"BTab", "Tab", "Enter", "BSpace"},
       k(key::ShiftTab) + " " + k(key::Tab) + " " + k(key::Enter) + " " + k(key::Backspace)},
      {{"C-s", "C-q", "C-z", "C-x"},
       k(key::CtrlS) + " " + k(key::CtrlQ) + " " + k(key::CtrlZ) + " " + k(key::CtrlX)},
      {{"=äÖß"}, k(0x84) + " " + k(0x99) + " " + k(0xE1)},
      {{"=€y"}, k('y')},
  };
  // A marker before each row: a row whose keys bring nothing (or what the
  // row before brought) cannot pass on the log the row before left.
  const std::string marker = k('#');
  for (const KeyCase& c : cases) {
    ASSERT_TRUE(probe().sendText("#"));
    ASSERT_TRUE(logEndsWith(marker)) << log();
    for (std::string_view n : c.names) {
      if (n.starts_with("="))
        ASSERT_TRUE(probe().sendText(n.substr(1)));
      else
        ASSERT_TRUE(probe().sendKeys({n}));
    }
    EXPECT_TRUE(logEndsWith(marker + " " + c.log)) << c.names.front() << ": wanted " << c.log << ", log: " << log();
  }
}

TEST_F(TerminalE2E, LoneEscapeIsEsc) {
  ASSERT_TRUE(start());
  ASSERT_TRUE(probe().sendKeys({"Escape"}));
  EXPECT_TRUE(logEndsWith("K27")) << log();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(probe().sendKeys({"z"}));
  EXPECT_TRUE(logEndsWith("K27 K122")) << log();
}

// A byte that is not UTF-8 (ä from a Latin-1 terminal, a cut-off
// character) costs only itself: the keys after it arrive.
TEST_F(TerminalE2E, AStrayByteSwallowsNoKeys) {
  ASSERT_TRUE(start());
  const auto k = [](int code) { return "K" + std::to_string(code); };
  const struct {
    int stray;
    std::string_view letter;
  } cases[] = {{0xE4, "a"}, {0x82, "b"}, {0xFF, "c"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(probe().sendBytes({c.stray}));
    ASSERT_TRUE(probe().sendKeys({c.letter, "Enter"}));
    EXPECT_TRUE(logEndsWith(k(c.letter[0]) + " " + k(key::Enter))) << c.stray << ", log: " << log();
  }
  ASSERT_TRUE(probe().sendBytes({0xE4}));
  ASSERT_TRUE(probe().sendKeys({"C-c"}));
  EXPECT_TRUE(probe().waitForExit()) << probe().dump();
}

TEST_F(TerminalE2E, ClickGivesPressThenRelease) {
  ASSERT_TRUE(start());
  ASSERT_TRUE(probe().click(12, 4));
  EXPECT_TRUE(logEndsWith("P12,4 R12,4")) << log();
  ASSERT_TRUE(probe().click(79, 24));
  EXPECT_TRUE(logEndsWith("P79,24 R79,24")) << log();
}

TEST_F(TerminalE2E, GlyphsComeBackAsTheirCodePoints) {
  ASSERT_TRUE(start());
  const auto lines = probe().screen();
  std::string expected;
  for (int b = 0; b < 256; ++b) expected += cp437::toUtf8(std::string(1, static_cast<char>(b)));
  std::string shown;
  for (int row = 2; row <= 5; ++row) shown += lines[static_cast<std::size_t>(row)];
  // Byte 0 and the blank are both drawn as a blank; compare glyph by glyph.
  EXPECT_EQ(shown.substr(0, expected.size()).substr(1), expected.substr(1)) << probe().dump();
}

// Every attribute as tmux shows it maps back to itself. Colour terminals
// keep all 256; the eight-colour one shows bright as bold, which reads back
// as bright as well.
TEST_F(TerminalE2E, EveryAttributeShowsInItsColours) {
  for (const char* term : {"tmux-256color", "screen"}) {
    ASSERT_TRUE(start(term)) << term;
    EXPECT_EQ(probe().text(0, 0, 8), std::string(term) == "screen" ? "PROBE 8 " : "PROBE 16") << term;
    int wrong = 0;
    for (int a = 0; a < 256 && wrong < 5; ++a) {
      const int shown = probe().cellStyle(a % ui::kColumns, 6 + a / ui::kColumns).attr();
      if (shown != a) {
        ++wrong;
        ADD_FAILURE() << term << ": attribute " << a << " shows as " << shown;
      }
    }
    probe_.reset();
  }
}

TEST_F(TerminalE2E, MonochromeTerminalShowsTheMonochromeLooks) {
  ASSERT_TRUE(start("vt100"));
  EXPECT_EQ(probe().text(0, 0, 10), "PROBE mono");
  const auto style = [&](int attr) {
    return probe().cellStyle(attr % ui::kColumns, 6 + attr / ui::kColumns);
  };
  EXPECT_TRUE(style(112).reverse);
  EXPECT_TRUE(style(15).bold);
  EXPECT_FALSE(style(7).bold || style(7).reverse || style(7).dim);
  EXPECT_FALSE(style(15).reverse);
}

TEST_F(TerminalE2E, ToneRingsTheBellOnce) {
  ASSERT_TRUE(start());
  EXPECT_EQ(probe().bells(), 0);
  ASSERT_TRUE(probe().sendKeys({"C-b"}));
  EXPECT_TRUE(probe().waitForBells(1)) << probe().bells();
  ASSERT_TRUE(probe().sendKeys({"C-b"}));
  EXPECT_TRUE(probe().waitForBells(2)) << probe().bells();
}

TEST_F(TerminalE2E, CursorShowsAtItsCellOrIsHidden) {
  ASSERT_TRUE(start());
  EXPECT_FALSE(probe().cursor().visible);
  ASSERT_TRUE(probe().sendKeys({"C-v"}));
  ASSERT_TRUE(probe().waitUntil([&] { return probe().cursor().visible; }));
  EXPECT_EQ(probe().cursor().col, kCursorCell.col);
  EXPECT_EQ(probe().cursor().row, kCursorCell.row);
  ASSERT_TRUE(probe().sendKeys({"C-v"}));
  EXPECT_TRUE(probe().waitUntil([&] { return !probe().cursor().visible; }));
}

TEST_F(TerminalE2E, SmallTerminalAsksForRoomAndRedrawsWhenItGrows) {
  ASSERT_TRUE(start());
  ASSERT_TRUE(probe().resize(60, 20));
  EXPECT_TRUE(probe().waitForText("Bitte das Terminal auf mindestens 80 x 25", 0)) << probe().dump();
  ASSERT_TRUE(probe().sendKeys({"F1"}));  // typed blind: dropped
  // Narrower still: the request wraps over the rows there are.
  ASSERT_TRUE(probe().resize(20, 5));
  EXPECT_TRUE(probe().waitForText("80 x 25 Zeichen", 2)) << probe().dump();
  EXPECT_EQ(probe().text(0, 3, 11), "vergrößern ") << probe().dump();
  ASSERT_TRUE(probe().resize(90, 30));
  EXPECT_TRUE(probe().waitForText("PROBE", 0)) << probe().dump();
  EXPECT_EQ(probe().text(0, 6, 3), "xxx");
  EXPECT_EQ(log().find("K315"), std::string::npos) << log();
  ASSERT_TRUE(probe().sendKeys({"F2"}));
  EXPECT_TRUE(logEndsWith("K316")) << log();
}

// The process of `binary` whose current directory is `dir`, if one runs.
std::optional<pid_t> processIn(const std::filesystem::path& dir, const std::filesystem::path& binary) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code e1, e2;
    if (fs::equivalent(entry.path() / "cwd", dir, e1) && fs::equivalent(entry.path() / "exe", binary, e2))
      return static_cast<pid_t>(std::stol(name));
  }
  return std::nullopt;
}

// A hang-up, a request to terminate, and an interrupt or quit sent from
// outside end the program as a quit would: it runs its shutdown (the
// settings file is written) and exits with status 0, without a core dump.
TEST(ProgramSignalsE2E, EndSignalsEndTheProgramInOrder) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    test::TmuxSession app;
    ASSERT_TRUE(app.started()) << app.error();
    ASSERT_TRUE(app.waitForText("Datei", 0)) << app.dump();
    // Without a settings file the program first says so and waits for ENTER.
    ASSERT_TRUE(app.waitForText("<  OK  >")) << app.dump();
    ASSERT_FALSE(std::filesystem::exists(app.workDir() / "ZRK.INI"));
    const auto pid = processIn(app.workDir(), test::TmuxSession::defaultBinary());
    ASSERT_TRUE(pid) << "no program process found";
    ASSERT_EQ(::kill(*pid, signal), 0);
    ASSERT_TRUE(app.waitForExit()) << signal << "\n" << app.dump();
    EXPECT_EQ(app.exitStatus(), 0) << signal;
    EXPECT_TRUE(std::filesystem::exists(app.workDir() / "ZRK.INI")) << signal;
  }
}

TEST_F(TerminalE2E, StrgCEndsTheProbe) {
  ASSERT_TRUE(start());
  ASSERT_TRUE(probe().sendKeys({"C-c"}));
  EXPECT_TRUE(probe().waitForExit()) << probe().dump();
}

}  // namespace
}  // namespace zrk
