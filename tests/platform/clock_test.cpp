#include "platform/clock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "support/fake_host.h"

namespace zrk::platform {
namespace {

namespace fs = std::filesystem;

DateTime at(int year, int month, int day, int hour, int minute, int second, int hundredth) {
  return DateTime{year, month, day, hour, minute, second, hundredth};
}

TEST(Calendar, ValidDateTable) {
  struct Case {
    int day, month, year;
    bool valid;
  };
  constexpr Case cases[] = {
      {1, 1, 1980, true},    {31, 12, 2099, true}, {29, 2, 2000, true},  {29, 2, 1996, true},
      {29, 2, 1981, false},  {28, 2, 1981, true},  {31, 4, 1995, false}, {30, 4, 1995, true},
      {0, 1, 1995, false},   {32, 1, 1995, false}, {1, 0, 1995, false},  {1, 13, 1995, false},
      {31, 12, 1979, false}, {1, 1, 2100, false},  {-1, 5, 1995, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(validDate(c.day, c.month, c.year), c.valid) << c.day << "." << c.month << "." << c.year;
}

TEST(Calendar, HundredthsSince1970) {
  EXPECT_EQ(toHundredths(at(1970, 1, 1, 0, 0, 0, 0)), 0);
  EXPECT_EQ(toHundredths(at(1980, 1, 1, 0, 0, 0, 0)), 315'532'800LL * 100);
  EXPECT_EQ(toHundredths(at(2000, 3, 1, 0, 0, 0, 1)), 951'868'800LL * 100 + 1);
  EXPECT_EQ(fromHundredths(-1), at(1969, 12, 31, 23, 59, 59, 99));
}

TEST(Calendar, RoundTripOverTheWholeRange) {
  // Steps of a prime number of minutes reach every time of day and every date.
  std::int64_t previous = -1;
  for (std::int64_t h = toHundredths(at(1980, 1, 1, 0, 0, 0, 0));
       h < toHundredths(at(2100, 1, 1, 0, 0, 0, 0)); h += 7919LL * 6000 + 37) {
    const DateTime t = fromHundredths(h);
    ASSERT_TRUE(validDate(t.day, t.month, t.year)) << h;
    ASSERT_EQ(toHundredths(t), h);
    ASSERT_GT(h, previous);
    previous = h;
  }
}

class RaceClockTest : public ::testing::Test {
 protected:
  test::TempWorkDir dir;
  test::FixedHostClock host{at(1995, 6, 17, 10, 0, 0, 37)};
};

TEST_F(RaceClockTest, WithoutOffsetItIsTheHostTime) {
  RaceClock clock(host, dir.clockStateFile());
  EXPECT_EQ(clock.now(), host.now());
  EXPECT_EQ(clock.offsetHundredths(), 0);
  EXPECT_FALSE(fs::exists(dir.stateHome()));  // nothing written until set
}

TEST_F(RaceClockTest, StopwatchStartReadsOnWithTheHostsHundredths) {
  RaceClock clock(host, dir.clockStateFile());
  ASSERT_TRUE(clock.setTime(0, 0, 0, 0));
  EXPECT_EQ(clock.now(), at(1995, 6, 17, 0, 0, 0, 0));
  host.advance(63);
  EXPECT_EQ(clock.now(), at(1995, 6, 17, 0, 0, 0, 63));
  host.advance(37);
  EXPECT_EQ(clock.now(), at(1995, 6, 17, 0, 0, 1, 0));
  host.advance(3 * 360000 + 4 * 6000 + 5 * 100 + 7);
  EXPECT_EQ(clock.now(), at(1995, 6, 17, 3, 4, 6, 7));
}

TEST_F(RaceClockTest, SetTimeKeepsTheVirtualDateAndSetDateTheTimeOfDay) {
  RaceClock clock(host, {});
  ASSERT_TRUE(clock.setDate(24, 12, 2030));
  EXPECT_EQ(clock.now(), at(2030, 12, 24, 10, 0, 0, 37));
  ASSERT_TRUE(clock.setTime(8, 15, 0, 0));
  EXPECT_EQ(clock.now(), at(2030, 12, 24, 8, 15, 0, 0));
  host.advance(1234);
  ASSERT_TRUE(clock.setDate(1, 1, 1999));
  EXPECT_EQ(clock.now(), at(1999, 1, 1, 8, 15, 12, 34));
}

TEST_F(RaceClockTest, TimeOfDayWrapsAtMidnightIntoTheNextDate) {
  RaceClock clock(host, {});
  ASSERT_TRUE(clock.setTime(23, 59, 59, 50));
  host.advance(75);
  EXPECT_EQ(clock.now(), at(1995, 6, 18, 0, 0, 0, 25));
  ASSERT_TRUE(clock.setDate(31, 12, 1999));
  ASSERT_TRUE(clock.setTime(23, 59, 59, 99));
  host.advance(1);
  EXPECT_EQ(clock.now(), at(2000, 1, 1, 0, 0, 0, 0));
}

TEST_F(RaceClockTest, RefusesWhatDosRefused) {
  RaceClock clock(host, dir.clockStateFile());
  ASSERT_TRUE(clock.setTime(12, 0, 0, 0));
  const std::int64_t offset = clock.offsetHundredths();
  const auto stateBefore = dir.readFile(dir.clockStateFile());

  struct TimeCase {
    int hour, minute, second, hundredth;
  };
  constexpr TimeCase badTimes[] = {{24, 0, 0, 0}, {-1, 0, 0, 0}, {0, 60, 0, 0},  {0, -1, 0, 0},
                                   {0, 0, 60, 0}, {0, 0, -1, 0}, {0, 0, 0, 100}, {0, 0, 0, -1}};
  for (const auto& t : badTimes) {
    EXPECT_FALSE(clock.setTime(t.hour, t.minute, t.second, t.hundredth))
        << t.hour << ":" << t.minute << ":" << t.second << "," << t.hundredth;
  }
  struct DateCase {
    int day, month, year;
  };
  constexpr DateCase badDates[] = {{29, 2, 1981}, {31, 4, 1995},  {0, 1, 1995}, {1, 13, 1995},
                                   {1, 0, 1995},  {31, 12, 1979}, {1, 1, 2100}, {32, 1, 1995}};
  for (const auto& d : badDates)
    EXPECT_FALSE(clock.setDate(d.day, d.month, d.year)) << d.day << "." << d.month << "." << d.year;

  EXPECT_EQ(clock.offsetHundredths(), offset);
  EXPECT_EQ(dir.readFile(dir.clockStateFile()), stateBefore);
  EXPECT_TRUE(clock.setTime(23, 59, 59, 99));
  EXPECT_TRUE(clock.setDate(29, 2, 2000));
}

TEST_F(RaceClockTest, OffsetSurvivesARestart) {
  {
    RaceClock clock(host, dir.clockStateFile());
    ASSERT_TRUE(clock.setTime(0, 0, 0, 0));
    ASSERT_TRUE(clock.setDate(3, 2, 1996));
    EXPECT_TRUE(clock.stateSaved());
  }
  host.advance(5 * 6000);  // the program was away for five minutes
  RaceClock restarted(host, dir.clockStateFile());
  EXPECT_EQ(restarted.now(), at(1996, 2, 3, 0, 5, 0, 0));
  // Nothing but the state file was left in the state directory.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.clockStateFile().parent_path()))
    names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"race-clock"});
}

TEST_F(RaceClockTest, WithoutStateFileNothingIsKept) {
  {
    RaceClock clock(host, {});
    ASSERT_TRUE(clock.setTime(0, 0, 0, 0));
    EXPECT_TRUE(clock.stateSaved());
  }
  EXPECT_EQ(RaceClock(host, {}).now(), host.now());
  EXPECT_FALSE(fs::exists(dir.stateHome()));
}

TEST_F(RaceClockTest, DamagedStateFileReadsAsNoOffset) {
  const std::string header = "ZRK race clock 1\n";
  const std::string cases[] = {
      "",
      "garbage",
      header,
      header + "offset \n",
      header + "offset 12x\n",
      header + "offset 12\nmore\n",
      header + "offset 99999999999999999999999\n",  // past 64 bits
      header + "offset 999999999999999\n",          // past any sensible offset
      "ZRK race clock 2\noffset 100\n",
      header + "offset 100\n" + std::string(300, ' '),
      std::string("ZRK race clock 1\n\0offset 100\n", 29),
      std::string(5000, '\xff'),
  };
  for (const auto& content : cases) {
    fs::create_directories(dir.clockStateFile().parent_path());
    dir.writeFile(dir.clockStateFile(), content);
    RaceClock clock(host, dir.clockStateFile());
    EXPECT_EQ(clock.offsetHundredths(), 0) << content;
    EXPECT_EQ(clock.now(), host.now()) << content;
  }
  // The same reader takes a sound file, so the table above can fail.
  for (const std::string& sound : {header + "offset -360000\n", header + "offset -360000"}) {
    dir.writeFile(dir.clockStateFile(), sound);
    EXPECT_EQ(RaceClock(host, dir.clockStateFile()).offsetHundredths(), -360000) << sound;
  }
}

TEST_F(RaceClockTest, UnwritableStateFileStillSetsTheClock) {
  fs::create_directories(dir.clockStateFile());  // a directory where the file belongs
  RaceClock clock(host, dir.clockStateFile());
  EXPECT_EQ(clock.offsetHundredths(), 0);
  EXPECT_TRUE(clock.setTime(0, 0, 0, 0));
  EXPECT_FALSE(clock.stateSaved());
  EXPECT_EQ(clock.now(), at(1995, 6, 17, 0, 0, 0, 0));
}

TEST(StateDirectory, FromXdgStateHomeElseHome) {
  {
    test::ScopedEnv xdg("XDG_STATE_HOME", "/var/tmp/state");
    EXPECT_EQ(defaultStateDirectory(), fs::path("/var/tmp/state/zrk"));
    EXPECT_EQ(defaultClockStateFile(), fs::path("/var/tmp/state/zrk/race-clock"));
  }
  test::ScopedEnv home("HOME", "/home/zeitnahme");
  for (const std::optional<std::string>& xdg : {std::optional<std::string>(), std::optional<std::string>(""),
                                                std::optional<std::string>("relative/state")}) {
    test::ScopedEnv xdgGuard("XDG_STATE_HOME", xdg);
    EXPECT_EQ(defaultStateDirectory(), fs::path("/home/zeitnahme/.local/state/zrk"))
        << xdg.value_or("(unset)");
  }
}

TEST(StateDirectory, TempWorkDirPointsTheClockIntoIt) {
  test::TempWorkDir dir;
  EXPECT_EQ(defaultClockStateFile(), dir.clockStateFile());
}

TEST(SystemClock, ReadsTheHostsLocalTime) {
  const auto clock = makeSystemClock();
  const auto localHundredths = [](std::time_t t) {
    std::tm local{};
    ::localtime_r(&t, &local);
    return toHundredths(at(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                           local.tm_sec, 0));
  };
  const std::time_t before = std::time(nullptr);
  const DateTime t = clock->now();
  const std::time_t after = std::time(nullptr);
  EXPECT_GE(t.hundredth, 0);
  EXPECT_LE(t.hundredth, 99);
  EXPECT_GE(toHundredths(t), localHundredths(before));
  EXPECT_LT(toHundredths(t), localHundredths(after) + 100);
}

}  // namespace
}  // namespace zrk::platform
