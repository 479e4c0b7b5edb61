// A race clock whose state cannot be saved still runs for this session, and
// the operator is told that a restart would lose it.
#include <gtest/gtest.h>

#include <filesystem>

#include "finish/stopwatch.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using platform::DateTime;
using test::kKeepsClockState;
using test::TestProgram;

// The clock's state file cannot be written: a directory stands under its name.
void blockStateFile(TestProgram& t) { std::filesystem::create_directories(t.dir.clockStateFile()); }

TEST(ClockNotSaved, StartingTheStopwatchSaysSoAndTheClockRuns) {
  TestProgram t(kKeepsClockState);
  blockStateFile(t);
  t.backend.key(key::Enter).key(key::Enter);  // question 6, then the message
  StartStopwatch(t.program());
  EXPECT_EQ(t.questions(), std::vector<int>{6});
  EXPECT_EQ(t.messages(), std::vector<int>{63});
  EXPECT_TRUE(t->finish.stopwatchRunning);
  // Started at the ENTER; the message's tone has passed since.
  const DateTime now = t.clock.now();
  EXPECT_EQ((DateTime{now.year, now.month, now.day, now.hour, now.minute, now.second, 0}),
            (DateTime{1995, 6, 17, 0, 0, 0, 0}));
}

TEST(ClockNotSaved, SettingTheTimeOrDateSaysSoAfterTheDialogCloses) {
  for (const bool date : {false, true}) {
    SCOPED_TRACE(date ? "date" : "time");
    TestProgram t(kKeepsClockState);
    blockStateFile(t);
    if (date)
      t.backend.type("24").key(key::Enter).type("12").key(key::Enter).type("2026").key(key::Enter);
    else
      t.backend.type("9").key(key::Enter).type("30").key(key::Enter).type("0").key(key::Enter);
    t.backend.key(key::Enter);  // closes the message
    const int result = date ? DateDialog(t.program()) : TimeDialog(t.program());
    EXPECT_EQ(result, 1);
    EXPECT_EQ(t.messages(), std::vector<int>{63});
    EXPECT_EQ(t.console.windowDepth(), 0);
    if (date)
      EXPECT_EQ(t.clock.now().day, 24);
    else
      EXPECT_EQ(t.clock.now().hour, 9);
  }
}

TEST(ClockNotSaved, ASavedClockSaysNothing) {
  TestProgram t(kKeepsClockState);
  t.backend.key(key::Enter);
  StartStopwatch(t.program());
  EXPECT_TRUE(t.messages().empty());
  EXPECT_TRUE(std::filesystem::is_regular_file(t.dir.clockStateFile()));
}

}  // namespace
}  // namespace zrk
