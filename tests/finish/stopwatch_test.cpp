// Starting the stopwatch and the clock display on the status line.
#include "finish/stopwatch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/status_line.h"
#include "support/test_program.h"
#include "base/cp437.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using platform::DateTime;
using test::TestProgram;
using test::kKeepsClockState;

constexpr DateTime kHostStart{1995, 6, 17, 10, 0, 0, 0};  // the fake host clock's start

TEST(StartStopwatch, ConfirmedSetsTheRaceClockToZeroAndShowsIt) {
  TestProgram r(kKeepsClockState);
  // Drawn beforehand so that the test can see the clock being written into an existing line
  // without disturbing the date beside it.
  DrawStatusLine(r.program());
  r.backend.key(key::Enter);  // the start shot
  StartStopwatch(r.program());

  EXPECT_TRUE(r.program().finish.stopwatchRunning);
  EXPECT_EQ(r.clock.now(), (DateTime{1995, 6, 17, 0, 0, 0, 0}));
  EXPECT_EQ(text(r.program().finish.timeText), "0:00:00");
  EXPECT_EQ(r.text(58, 24, 9), "[0:00:00]");
  EXPECT_EQ(r.attr(58, 24), 95);
  EXPECT_EQ(r.text(36, 24, 7), "Datum :");  // the rest of the status line stays
  // The race clock is kept as an offset to the host clock. Its time went to zero on the same date,
  // while the host still reads 10:00.
  EXPECT_EQ(r.fake.hostClock.now(), kHostStart);

  // 3723 seconds and 45 hundredths, or 1 h 2 min 3.45 s. The display in this mode stops at whole
  // seconds.
  r.fake.hostClock.advance(((62 * 60) + 3) * 100 + 45);
  ShowClock(r.program());
  EXPECT_EQ(r.text(58, 24, 9), "[1:02:03]");
}

TEST(StartStopwatch, ClickOnOkStartsIt) {
  TestProgram r(kKeepsClockState);
  r.backend.click(26, 16);
  StartStopwatch(r.program());
  EXPECT_TRUE(r.program().finish.stopwatchRunning);
  EXPECT_EQ(r.clock.now().hour, 0);
}

TEST(StartStopwatch, DeclinedChangesNothing) {
  TestProgram r(kKeepsClockState);
  DrawStatusLine(r.program());
  // A text the clock would not write by itself at this moment, so that any refresh of it would be
  // noticed.
  setText(r.program().finish.timeText, "12:00"_cp);
  const ui::Screen before = r.console.screen();
  r.backend.key(key::Esc);
  StartStopwatch(r.program());

  EXPECT_FALSE(r.program().finish.stopwatchRunning);
  EXPECT_EQ(r.clock.offsetHundredths(), 0);
  EXPECT_EQ(text(r.program().finish.timeText), "12:00");
  EXPECT_EQ(r.console.screen().cells(), before.cells());
  // Declining must not leave a saved offset behind either, since a restarted program would read
  // it.
  EXPECT_FALSE(std::filesystem::exists(r.dir.clockStateFile()));
}

TEST(StartStopwatch, StartingAgainRestartsFromZero) {
  TestProgram r(kKeepsClockState);
  // One confirmation for each of the two starts.
  r.backend.key(key::Enter).key(key::Enter);
  StartStopwatch(r.program());
  // Five minutes in hundredths. The second start must work out a new offset from the host's 10:05,
  // or the clock would read 0:05:00.
  r.fake.hostClock.advance(5 * 60 * 100);
  StartStopwatch(r.program());
  EXPECT_EQ(r.clock.now(), (DateTime{1995, 6, 17, 0, 0, 0, 0}));
}

// A program started again in the middle of the race reads on from the start
// shot: the clock keeps its offset in its state file, not in the host clock.
TEST(StartStopwatch, RaceTimeSurvivesARestart) {
  TestProgram r(kKeepsClockState);
  r.backend.key(key::Enter);
  StartStopwatch(r.program());
  // 754 seconds and 56 hundredths, or 12 min 34.56 s.
  const std::int64_t elapsed = (12 * 60 + 34) * 100 + 56;
  r.fake.hostClock.advance(elapsed);

  // A second clock on the same host clock and state file stands for the restarted program. The
  // saved offset of minus ten hours turns the host's 10:12:34,56 into 0:12:34,56.
  const platform::RaceClock restarted(r.fake.hostClock, r.fake.files, r.dir.clockStateFile());
  EXPECT_EQ(restarted.now(), (DateTime{1995, 6, 17, 0, 12, 34, 56}));
  EXPECT_EQ(r.fake.hostClock.now(), (DateTime{1995, 6, 17, 10, 12, 34, 56}));
}

struct ClockCase {
  int mode;
  const char* shown;
};

// The reading is 1:05:30 and 47 hundredths. Modes 1 and 3 count the hour into the minutes, 60 + 5
// = 65. Mode 2 cuts to tenths and does not round, so 47 hundredths show as 4.
TEST(ShowClock, WritesTheReadingInTheStopwatchModeAtColumn58) {
  const ClockCase cases[] = {
      {0, "[1:05:30]"},
      {1, "[65:30]"},
      {2, "[1:05:30,4]"},
      {3, "[65:30,47]"},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.mode);
    TestProgram r(kKeepsClockState);
    DrawStatusLine(r.program());
    ASSERT_TRUE(r.clock.setTime(1, 5, 30, 47));
    r.program().settings.stopwatchMode = static_cast<std::uint8_t>(c.mode);
    ShowClock(r.program());
    const std::string shown = c.shown;
    EXPECT_EQ(r.text(58, 24, static_cast<int>(shown.size())), shown);
    // timeText holds the same reading without the brackets, which belong to the display alone.
    EXPECT_EQ(text(r.program().finish.timeText), shown.substr(1, shown.size() - 2));
    EXPECT_EQ(r.text(57, 24, 1), " ");
    EXPECT_EQ(r.text(44, 24, 9), "17.6.1995");  // the date stays beside it
  }
}

TEST(ShowClock, UsesTheStatusColourOfTheMenuScheme) {
  struct ColourCase {
    bool colour;
    std::uint8_t scheme;
    ui::Attr attr;
  };
  for (const ColourCase c : {ColourCase{true, 3, 113}, ColourCase{true, 4, 30}, ColourCase{false, 1, 112}}) {
    SCOPED_TRACE(testing::Message() << "scheme " << int{c.scheme} << (c.colour ? " colour" : " mono"));
    TestProgram t({.colourDisplay = c.colour});
    t->settings.menuScheme = c.scheme;
    // No status line is drawn first, so the colour checked below is the one ShowClock itself
    // writes.
    ShowClock(t.program());
    EXPECT_EQ(t.text(58, 24, 10), "[10:00:00]");  // the host's time of day, no stopwatch started
    for (int col = 58; col < 58 + 10; ++col) EXPECT_EQ(t.attr(col, 24), c.attr) << col;
  }
}

}  // namespace
}  // namespace zrk
