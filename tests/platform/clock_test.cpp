#include "platform/clock.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "support/fake_host.h"

namespace zrk::platform {
namespace {

namespace fs = std::filesystem;

using namespace std::chrono_literals;

DateTime at(int year, int month, int day, int hour, int minute, int second, int hundredth) {
  return DateTime{year, month, day, hour, minute, second, hundredth};
}

constexpr int kTimedOut = -1;
constexpr int kCannotDropRoot = 99;
constexpr uid_t kNobody = 65534;

// Runs `body` in a child process and gives its exit code, or kTimedOut when
// it has not ended within `bound` (it is killed then), so that a step that
// blocks fails the test instead of hanging it. `unprivileged`: a child of
// root runs as nobody, as root passes every permission check.
int runInChild(const std::function<int()>& body, std::chrono::milliseconds bound, bool unprivileged = false) {
  const pid_t child = ::fork();
  if (child < 0) return kTimedOut;
  if (child == 0) {
    if (unprivileged && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
         ::setresuid(kNobody, kNobody, kNobody) != 0))
      ::_exit(kCannotDropRoot);
    ::_exit(body());
  }
  const auto deadline = std::chrono::steady_clock::now() + bound;
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return kTimedOut;
    }
    std::this_thread::sleep_for(5ms);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : kTimedOut;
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
  HostFileSystem hostFiles;
  FaultyFileSystem files{hostFiles};
};

TEST_F(RaceClockTest, WithoutOffsetItIsTheHostTime) {
  RaceClock clock(host, files, dir.clockStateFile());
  EXPECT_EQ(clock.now(), host.now());
  EXPECT_EQ(clock.offsetHundredths(), 0);
  EXPECT_FALSE(fs::exists(dir.stateHome()));  // nothing written until set
}

TEST_F(RaceClockTest, StopwatchStartReadsOnWithTheHostsHundredths) {
  RaceClock clock(host, files, dir.clockStateFile());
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
  RaceClock clock(host, files, {});
  ASSERT_TRUE(clock.setDate(24, 12, 2030));
  EXPECT_EQ(clock.now(), at(2030, 12, 24, 10, 0, 0, 37));
  ASSERT_TRUE(clock.setTime(8, 15, 0, 0));
  EXPECT_EQ(clock.now(), at(2030, 12, 24, 8, 15, 0, 0));
  host.advance(1234);
  ASSERT_TRUE(clock.setDate(1, 1, 1999));
  EXPECT_EQ(clock.now(), at(1999, 1, 1, 8, 15, 12, 34));
}

TEST_F(RaceClockTest, TimeOfDayWrapsAtMidnightIntoTheNextDate) {
  RaceClock clock(host, files, {});
  ASSERT_TRUE(clock.setTime(23, 59, 59, 50));
  host.advance(75);
  EXPECT_EQ(clock.now(), at(1995, 6, 18, 0, 0, 0, 25));
  ASSERT_TRUE(clock.setDate(31, 12, 1999));
  ASSERT_TRUE(clock.setTime(23, 59, 59, 99));
  host.advance(1);
  EXPECT_EQ(clock.now(), at(2000, 1, 1, 0, 0, 0, 0));
}

TEST_F(RaceClockTest, RefusesWhatDosRefused) {
  RaceClock clock(host, files, dir.clockStateFile());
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
  for (const auto& t : badTimes)
    EXPECT_EQ(clock.changeTime(t.hour, t.minute, t.second, t.hundredth), ClockChange::Refused);
  for (const auto& d : badDates) EXPECT_EQ(clock.changeDate(d.day, d.month, d.year), ClockChange::Refused);

  EXPECT_EQ(clock.offsetHundredths(), offset);
  EXPECT_EQ(dir.readFile(dir.clockStateFile()), stateBefore);
  EXPECT_TRUE(clock.setTime(23, 59, 59, 99));
  EXPECT_TRUE(clock.setDate(29, 2, 2000));
  EXPECT_EQ(clock.changeTime(0, 0, 0, 0), ClockChange::Saved);
  EXPECT_EQ(clock.changeDate(28, 2, 1981), ClockChange::Saved);
  EXPECT_EQ(clock.now(), at(1981, 2, 28, 0, 0, 0, 0));
}

TEST_F(RaceClockTest, OffsetSurvivesARestart) {
  {
    RaceClock clock(host, files, dir.clockStateFile());
    ASSERT_TRUE(clock.setTime(0, 0, 0, 0));
    ASSERT_TRUE(clock.setDate(3, 2, 1996));
    EXPECT_TRUE(clock.stateSaved());
  }
  host.advance(5 * 6000);  // the program was away for five minutes
  RaceClock restarted(host, files, dir.clockStateFile());
  EXPECT_EQ(restarted.now(), at(1996, 2, 3, 0, 5, 0, 0));
  // Nothing but the state file was left in the state directory.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.clockStateFile().parent_path()))
    names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"race-clock"});
}

TEST_F(RaceClockTest, WithoutStateFileNothingIsKept) {
  {
    RaceClock clock(host, files, {});
    ASSERT_TRUE(clock.setTime(0, 0, 0, 0));
    EXPECT_TRUE(clock.stateSaved());
  }
  EXPECT_EQ(RaceClock(host, files, {}).now(), host.now());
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
    RaceClock clock(host, files, dir.clockStateFile());
    EXPECT_EQ(clock.offsetHundredths(), 0) << content;
    EXPECT_EQ(clock.now(), host.now()) << content;
  }
  // The same reader takes a sound file, so the table above can fail.
  for (const std::string& sound : {header + "offset -360000\n", header + "offset -360000"}) {
    dir.writeFile(dir.clockStateFile(), sound);
    EXPECT_EQ(RaceClock(host, files, dir.clockStateFile()).offsetHundredths(), -360000) << sound;
  }
}

TEST_F(RaceClockTest, UnwritableStateFileStillSetsTheClock) {
  fs::create_directories(dir.clockStateFile());  // a directory where the file belongs
  RaceClock clock(host, files, dir.clockStateFile());
  EXPECT_EQ(clock.offsetHundredths(), 0);
  EXPECT_TRUE(clock.setTime(0, 0, 0, 0));
  EXPECT_FALSE(clock.stateSaved());
  EXPECT_EQ(clock.now(), at(1995, 6, 17, 0, 0, 0, 0));
}

// A state file that cannot be written: the clock runs on with the new
// offset for this run, the change says it was not saved, and a restart reads
// the time of day, never an offset of its own making.
TEST_F(RaceClockTest, UnsaveableStateIsReportedAndARestartReadsTheTimeOfDay) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& stateFile)> obstruct;
  };
  const Case cases[] = {
      {"the state directory is a file",
       [&](const fs::path& f) {
         fs::create_directories(f.parent_path().parent_path());
         dir.writeFile(f.parent_path(), "not a directory");
       }},
      {"race-clock is a directory", [](const fs::path& f) { fs::create_directories(f); }},
  };
  int row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path stateFile = dir.stateHome() / std::to_string(++row) / "zrk" / "race-clock";
    c.obstruct(stateFile);
    host.set(at(1995, 6, 17, 10, 0, 0, 37));
    RaceClock clock(host, files, stateFile);
    EXPECT_TRUE(clock.stateIgnored());
    EXPECT_EQ(clock.startStopwatch(), ClockChange::NotSaved);
    EXPECT_FALSE(clock.stateSaved());
    host.advance(400);
    EXPECT_EQ(clock.now(), at(1995, 6, 17, 0, 0, 4, 0));

    RaceClock restarted(host, files, stateFile);
    EXPECT_EQ(restarted.offsetHundredths(), 0);
    EXPECT_EQ(restarted.now(), host.now());
  }
  EXPECT_TRUE(fs::is_regular_file(dir.stateHome() / "1" / "zrk"));
  EXPECT_TRUE(fs::is_directory(dir.stateHome() / "2" / "zrk" / "race-clock"));
}

// A named pipe under the state file's name must neither block the start nor
// be replaced; the bound turns a blocking open into a failure.
TEST_F(RaceClockTest, NamedPipeAsStateFileIsNeitherWaitedOnNorRead) {
  const fs::path stateFile = dir.clockStateFile();
  fs::create_directories(stateFile.parent_path());
  ASSERT_EQ(::mkfifo(stateFile.c_str(), 0644), 0);
  const int loaded = runInChild(
      [&] {
        const RaceClock clock(host, files, stateFile);
        return clock.stateIgnored() && clock.offsetHundredths() == 0 ? 0 : 1;
      },
      2s);
  ASSERT_EQ(loaded, 0) << "the clock blocked on the pipe (-1) or read it (1)";

  RaceClock clock(host, files, stateFile);
  EXPECT_EQ(clock.startStopwatch(), ClockChange::NotSaved);
  EXPECT_EQ(clock.now(), at(1995, 6, 17, 0, 0, 0, 0));
  EXPECT_TRUE(fs::is_fifo(stateFile));
  EXPECT_EQ(RaceClock(host, files, stateFile).offsetHundredths(), 0);
}

// An older race's state in a directory this user may not write: no save can
// replace it, so neither this run nor a restart may take it for the race
// clock (it would show [1:59:00] where the race stands at [0:00:04]).
TEST_F(RaceClockTest, StateThatCannotBeReplacedIsNotRead) {
  struct Case {
    const char* what;
    mode_t fileMode;
    bool emptied;  // the failed save cut the old file to nothing
  };
  constexpr Case cases[] = {
      {"old file writable", 0644, true},
      {"old file read-only", 0444, false},
  };
  const fs::path stateFile = dir.clockStateFile();
  const fs::path stateDir = stateFile.parent_path();
  const std::int64_t oldRace = toHundredths(at(1995, 6, 17, 1, 59, 0, 0)) - toHundredths(host.now());
  const std::string oldState = "ZRK race clock 1\noffset " + std::to_string(oldRace) + "\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directories(stateDir);
    fs::permissions(stateDir, fs::perms::owner_all, fs::perm_options::add);
    dir.writeFile(stateFile, oldState);
    ASSERT_EQ(RaceClock(host, files, stateFile).now(),
              at(1995, 6, 17, 1, 59, 0, 0));  // read while it can be replaced
    ASSERT_EQ(::chmod(stateFile.c_str(), c.fileMode), 0);
    if (::geteuid() == 0) {
      // The unprivileged child must reach the state directory and own its files.
      ASSERT_EQ(::chmod(dir.stateHome().parent_path().c_str(), 0711), 0);
      for (const fs::path& p : {dir.stateHome(), stateDir, stateFile})
        ASSERT_EQ(::chown(p.c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(::chmod(stateDir.c_str(), 0555), 0);

    const int result = runInChild(
        [&] {
          RaceClock clock(host, files, stateFile);
          if (!clock.stateIgnored() || clock.offsetHundredths() != 0) return 1;
          if (clock.startStopwatch() != ClockChange::NotSaved) return 2;
          host.advance(400);
          if (clock.now() != at(1995, 6, 17, 0, 0, 4, 0)) return 3;
          const RaceClock restarted(host, files, stateFile);
          if (!restarted.stateIgnored() || restarted.now() != host.now()) return 4;
          return 0;
        },
        5s, true);
    if (result == kCannotDropRoot) GTEST_SKIP() << "root cannot run a child as nobody here";
    EXPECT_EQ(result, 0) << "the step that failed";
    EXPECT_EQ(dir.readFile(stateFile), c.emptied ? std::string() : oldState);
    // Read by another user, root included, it is not trusted either.
    if (!c.emptied) {
      EXPECT_TRUE(RaceClock(host, files, stateFile).stateIgnored());
    }
    ASSERT_EQ(::chmod(stateDir.c_str(), 0755), 0);
    fs::remove(stateFile);
  }
}

// A save that fails where the file could be replaced: the older file is
// removed; where even that fails, no clock in this run reads it.
TEST_F(RaceClockTest, FailedSaveLeavesNoOlderStateToBeRead) {
  struct Case {
    const char* what;
    bool discardFails;
  };
  constexpr Case cases[] = {{"the older file is removed", false}, {"the older file stays", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path stateFile = dir.clockStateFile();
    RaceClock clock(host, files, stateFile);
    ASSERT_EQ(clock.startStopwatch(), ClockChange::Saved);
    const auto saved = dir.readFile(stateFile);
    files.inject({FileStep::Rename, EIO});
    if (c.discardFails) files.inject({FileStep::Discard, EIO});
    EXPECT_EQ(clock.changeTime(8, 0, 0, 0), ClockChange::NotSaved);
    EXPECT_EQ(files.faults().armed(), 0u);
    EXPECT_FALSE(clock.stateSaved());
    EXPECT_EQ(clock.now(), at(1995, 6, 17, 8, 0, 0, 0));
    EXPECT_EQ(dir.readFile(stateFile), c.discardFails ? saved : std::nullopt);
    const RaceClock restarted(host, files, stateFile);
    EXPECT_EQ(restarted.offsetHundredths(), 0);
    EXPECT_EQ(restarted.stateIgnored(), c.discardFails);

    // The next save that succeeds puts a new file in place, read as ever.
    ASSERT_EQ(clock.changeTime(9, 0, 0, 0), ClockChange::Saved);
    EXPECT_TRUE(clock.stateSaved());
    const RaceClock again(host, files, stateFile);
    EXPECT_FALSE(again.stateIgnored());
    EXPECT_EQ(again.now(), at(1995, 6, 17, 9, 0, 0, 0));
    fs::remove(stateFile);
  }
}

// A key carries the moment it arrived; the race clock read for it is the
// reading at that moment, cut to the hundredth as a clock shows it, wrapping
// back across midnight.
TEST_F(RaceClockTest, ReadAtAnEarlierMomentOfTheSteadyClock) {
  struct Case {
    const char* what;
    DateTime reading;  // the race clock now
    std::chrono::nanoseconds ago;
    DateTime expected;
  };
  const Case cases[] = {
      {"1.23 s ago", at(1995, 6, 17, 1, 2, 3, 45), 1230ms, at(1995, 6, 17, 1, 2, 2, 22)},
      {"across midnight", at(1995, 6, 18, 0, 0, 0, 50), 1230ms, at(1995, 6, 17, 23, 59, 59, 27)},
      {"across the year", at(2000, 1, 1, 0, 0, 1, 0), 1230ms, at(1999, 12, 31, 23, 59, 59, 77)},
      {"just now", at(1995, 6, 17, 1, 0, 0, 0), 0ns, at(1995, 6, 17, 1, 0, 0, 0)},
      {"cut to the hundredth", at(1995, 6, 17, 1, 0, 0, 0), 1229999us, at(1995, 6, 17, 0, 59, 58, 77)},
      {"a moment into the hundredth before", at(1995, 6, 17, 1, 0, 0, 0), 1230001us,
       at(1995, 6, 17, 0, 59, 58, 76)},
      {"a moment to come reads as it will", at(1995, 6, 17, 1, 0, 0, 0), -5s, at(1995, 6, 17, 1, 0, 5, 0)},
  };
  RaceClock clock(host, files, {});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(clock.changeDate(c.reading.day, c.reading.month, c.reading.year), ClockChange::Saved);
    ASSERT_EQ(clock.changeTime(c.reading.hour, c.reading.minute, c.reading.second, c.reading.hundredth),
              ClockChange::Saved);
    ASSERT_EQ(clock.now(), c.reading);
    EXPECT_EQ(clock.readAt(host.steadyNow() - c.ago), c.expected);
  }
  // A moment from before any sensible look back reads without overflow.
  const std::int64_t longAgo =
      toHundredths(clock.now()) - toHundredths(clock.readAt(std::chrono::steady_clock::time_point::min()));
  EXPECT_EQ(longAgo, 366LL * 24 * 60 * 60 * 100);
}

TEST_F(RaceClockTest, ReadAtTheMomentAKeyArrivedAfterTimePassed) {
  RaceClock clock(host, files, {});
  ASSERT_EQ(clock.changeTime(23, 59, 59, 0), ClockChange::Saved);
  const auto arrived = host.steadyNow();
  const DateTime atArrival = clock.now();
  host.advance(123);  // the key waited 1.23 s behind others
  EXPECT_EQ(clock.now(), at(1995, 6, 18, 0, 0, 0, 23));
  EXPECT_EQ(clock.readAt(arrived), atArrival);
}

// Keys of a burst are read long after they arrived, while the host's local
// time (whole hundredths) and its steady clock (nanoseconds) run on out of
// step: each moment reads the same however often and however late it is
// read, moments that came together read alike, and a later one never reads
// earlier. Stepping the host's local time moves none of it.
TEST_F(RaceClockTest, AMomentReadsTheSameWheneverItIsRead) {
  RaceClock clock(host, files, {});
  host.passExactly(3ms);  // the local time a little into its hundredth
  ASSERT_EQ(clock.startStopwatch(), ClockChange::Saved);
  std::vector<std::chrono::steady_clock::time_point> arrivals;
  for (int i = 0; i < 200; ++i) {
    arrivals.push_back(host.steadyNow());
    if (i % 5 != 4) arrivals.push_back(host.steadyNow());  // two keys in one read
    host.passExactly(std::chrono::microseconds(1000 + 2371 * (i % 7)));
  }
  std::vector<std::int64_t> first;
  for (const auto& a : arrivals) first.push_back(toHundredths(clock.readAt(a)));
  for (int round = 0; round < 7; ++round) {
    host.passExactly(std::chrono::microseconds(3100 + 700 * round));
    if (round == 3) host.set(at(1995, 6, 17, 11, 30, 0, 0));
    for (std::size_t i = 0; i < arrivals.size(); ++i)
      ASSERT_EQ(toHundredths(clock.readAt(arrivals[i])), first[i]) << "arrival " << i << ", round " << round;
  }
  for (std::size_t i = 1; i < arrivals.size(); ++i) {
    if (arrivals[i] == arrivals[i - 1]) {
      EXPECT_EQ(first[i], first[i - 1]) << i;
    }
    EXPECT_LE(first[i - 1], first[i]) << i;
    // Each reading is the time since the shot, cut.
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(arrivals[i] - arrivals[0]).count();
    EXPECT_EQ(first[i] - first[0], since / 10'000'000) << i;
  }
  EXPECT_EQ(clock.now(), clock.readAt(host.steadyNow()));
}

// The start shot's key may be handled a little after it arrived: the race
// time is zero at the shot, not at the handling.
TEST_F(RaceClockTest, StopwatchStartsAtTheStartShot) {
  RaceClock clock(host, files, dir.clockStateFile());
  ASSERT_EQ(clock.changeDate(3, 2, 1996), ClockChange::Saved);
  const auto shot = host.steadyNow();
  host.advance(37);
  EXPECT_EQ(clock.startStopwatch(shot), ClockChange::Saved);
  EXPECT_EQ(clock.readAt(shot), at(1996, 2, 3, 0, 0, 0, 0));
  EXPECT_EQ(clock.now(), at(1996, 2, 3, 0, 0, 0, 37));
  EXPECT_EQ(RaceClock(host, files, dir.clockStateFile()).now(), at(1996, 2, 3, 0, 0, 0, 37));
  // A shot just before midnight starts the race on that date.
  ASSERT_EQ(clock.changeTime(23, 59, 59, 90), ClockChange::Saved);
  const auto lateShot = host.steadyNow();
  host.advance(20);
  EXPECT_EQ(clock.startStopwatch(lateShot), ClockChange::Saved);
  EXPECT_EQ(clock.now(), at(1996, 2, 3, 0, 0, 0, 20));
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
  // The precise real-time clock, not time(): that one is read from the
  // kernel's coarse clock and may stand a tick behind the reading.
  const auto realSeconds = [] {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
  };
  const std::time_t before = realSeconds();
  const DateTime t = clock->now();
  const std::time_t after = realSeconds();
  EXPECT_GE(t.hundredth, 0);
  EXPECT_LE(t.hundredth, 99);
  EXPECT_GE(toHundredths(t), localHundredths(before));
  EXPECT_LT(toHundredths(t), localHundredths(after) + 100);
}

}  // namespace
}  // namespace zrk::platform
