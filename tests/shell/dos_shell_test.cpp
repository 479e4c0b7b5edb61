// The command shell: the banner screen while the shell runs, the screen, the
// cursor and the event exactly as before afterwards, the recovery copy
// brought up to date first, a shell that cannot start, and Alt_F10 from the
// main screen.
#include "shell/dos_shell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp437.h"
#include "core/recovery_image.h"
#include "core/recovery_journal.h"
#include "support/input_script.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::K;
using test::play;
using test::TestProgram;

constexpr std::string_view kBanner =
    " ZRK Version I  ---   Die DOS-Ebene kann durch den Befehl EXIT verlassen werden ";

TEST(DosShell, TheShellGetsTheBannerScreenAndTheScreenComesBack) {
  TestProgram t;
  t.startUp();
  t.addRecord(7, "Läufer", 1);
  t->store.current = 1;
  t.console.showCursor(35, 4);
  const ui::Screen before = t.console.screen();
  const ui::Cursor cursorBefore = t.console.cursor();
  const int framesBefore = t.backend.frames();

  ui::Screen during;
  ui::Cursor cursorDuring;
  int suspendedDuring = 0;
  t.fake.shell.duringRun = [&] {
    during = t.backend.lastFrame();
    cursorDuring = t.backend.lastCursor();
    suspendedDuring = t.backend.suspensions();
  };
  DosShell(t.program());

  EXPECT_EQ(t.fake.shell.runs, 1);
  EXPECT_EQ(suspendedDuring, 1);  // the terminal was handed over before the shell ran
  EXPECT_EQ(t.backend.lastBanner(), std::string(kBanner));
  EXPECT_EQ(during.text(0, 0, 80), std::string(kBanner));
  for (int col = 0; col < 80; ++col) EXPECT_EQ(during.attr(col, 0), 112) << col;
  for (int row = 1; row < 25; ++row) {
    EXPECT_EQ(during.text(0, row, 80), std::string(80, ' ')) << row;
    EXPECT_EQ(during.attr(40, row), 7) << row;
  }
  EXPECT_EQ(cursorDuring.col, 0);
  EXPECT_EQ(cursorDuring.row, 4);
  EXPECT_TRUE(cursorDuring.visible);

  EXPECT_GT(t.backend.frames(), framesBefore);
  for (int row = 0; row < 25; ++row)
    for (int col = 0; col < 80; ++col)
      EXPECT_EQ(t.backend.lastFrame().cell(col, row), before.cell(col, row)) << col << "," << row;
  EXPECT_EQ(t.backend.lastCursor(), cursorBefore);
  EXPECT_EQ(t->store.count, 1);
  EXPECT_EQ(t->store.record(1).STNR, 7);
  EXPECT_EQ(t->store.current, 1);
  EXPECT_TRUE(t.messages().empty());
}

TEST(DosShell, AShellThatCannotStartSaysSoAndChangesNothing) {
  TestProgram t({.keepFrames = true});
  t.startUp();
  t->settings.beepOn = false;
  const ui::Screen before = t.console.screen();
  t.fake.shell.status = -1;
  play(t.backend, {K(key::Enter)});
  DosShell(t.program());
  EXPECT_EQ(t.messages(), std::vector<int>{msg::ShellNotStarted});
  for (int row = 0; row < 25; ++row) EXPECT_EQ(t.console.screen().text(0, row, 80), before.text(0, row, 80)) << row;
  EXPECT_TRUE(t.scriptUsedExactly());
}

// Whatever the shell does to the machine, the race is in the recovery copy
// before the shell starts.
TEST(DosShell, TheRecoveryCopyHoldsTheRaceWhileTheShellRuns) {
  TestProgram t;
  t->recoveryDirectory = t.dir.path() / "recovery";
  t.startUp();
  ASSERT_NE(t->recovery, nullptr);
  t.addRecord(7, "Läufer", 1);
  std::string copyDuring;
  t.fake.shell.duringRun = [&] { copyDuring = t.dir.readFile(t->recovery->file()).value_or(""); };
  DosShell(t.program());
  // The copy is an image with a journal of the changes behind it.
  JournalReplay during;
  ASSERT_EQ(replayRecoveryCopy(std::span(reinterpret_cast<const std::uint8_t*>(copyDuring.data()), copyDuring.size()),
                               during),
            ReplayResult::Ok);
  EXPECT_TRUE(during.image == encodeRecoveryImage(t->store, t->timeList));
}

// A shell that ends with a failing status (the user's last command failed)
// is no failure to start.
TEST(DosShell, AShellsOwnExitStatusIsNoMessage) {
  TestProgram t;
  t.startUp();
  t.fake.shell.status = 127;
  DosShell(t.program());
  EXPECT_TRUE(t.messages().empty());
}

TEST(DosShell, AltF10OnTheMainScreenRunsTheShell) {
  TestProgram t;
  play(t.backend, {K(key::AltF(10))});
  t.run();
  EXPECT_EQ(t.fake.shell.runs, 1);
}

}  // namespace
}  // namespace zrk
