#include "core/race_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/memory_file_system.h"
#include "support/fake_host.h"

namespace zrk {
namespace {

struct SecondsCase {
  std::string_view text;
  double seconds;
};

TEST(TimeToSeconds, ReadsTheTextFromItsEnd) {
  const SecondsCase cases[] = {
      {"1:02:03,45", 3723.45},
      {"65:30", 3930},
      {"05:30,2", 330.2},
      {"42", 42},
      {"1:00:00", 3600},
      {"5:", 5},          // nothing behind the colon: 5 is the seconds
      {"12.5", 12.5},     // a dot separates the fraction too
      {"1:2:3", 3723},
      {"2:30,1", 150.1},
      {"10:00:00,0", 36000},
      {"", 0},
      {"abc", 0},
      {"--:--:--", 0},    // a placeholder of the times list
      {"0,5", 0.5},       // one fraction digit: tenths
      {"0,05", 0.05},
      {"0,50", 0.5},
      {"0,567", 0.56},    // only the first two fraction digits count
      {"3,", 3},
      {" 7", 7},          // leading blanks are skipped
      {"1:-30", 30},      // the sign belongs to the minutes: 60 - 30
      {"2e1", 20},        // an exponent is part of a number
      {"1:2x:3y", 3723},  // each part is its leading number
      {std::string_view("12\0:99", 6), 12},  // a stored text ends at its NUL
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(TimeToSecondsUnchecked(c.text), c.seconds, 1e-9) << '"' << c.text << '"';
  }
}

TEST(TimeToSeconds, LimitsTheResultAndMarksItForMessage54) {
  struct LimitCase {
    std::string_view text;
    double seconds;
    bool overLimit;
  };
  const LimitCase cases[] = {
      {"999999:00", 61, true},
      {"972:13:19", 3499999, false},
      {"972:13:20", 61, true},      // exactly 3 500 000
      {"1e999", 61, true},          // overflows to infinity
      {"1e999:-1e999:0", 61, true}, // infinity minus infinity is not a number
      {"-5:00", -300, false},
  };
  for (const auto& c : cases) {
    const LimitedSeconds seconds = TimeToSeconds(c.text);
    EXPECT_EQ(seconds.value, c.seconds) << c.text;
    EXPECT_EQ(seconds.overLimit, c.overLimit) << c.text;
  }
}

TEST(TimeToSeconds, LongTextsAreReadWithoutOverrun) {
  const std::string longText = std::string(5000, '9') + ":" + std::string(400, '0') + "1,2";
  EXPECT_TRUE(std::isinf(TimeToSecondsUnchecked(longText)));
  EXPECT_DOUBLE_EQ(TimeToSecondsUnchecked(std::string(400, '0') + "7"), 7);
  EXPECT_EQ(TimeToSecondsUnchecked("1e-400"), 0);  // underflows to 0
}

struct ClockCase {
  int mode;
  platform::DateTime time;
  std::string_view text;
};

platform::DateTime at(int h, int m, int s, int hh = 0) { return {1995, 6, 17, h, m, s, hh}; }

TEST(FormatClock, CutsTheReadingPerStopwatchMode) {
  const ClockCase cases[] = {
      {0, at(0, 5, 7, 89), "0:05:07"},
      {0, at(9, 59, 59, 99), "9:59:59"},
      {0, at(10, 0, 0), "10:00:00"},
      {0, at(23, 59, 59, 99), "23:59:59"},
      {1, at(0, 12, 34, 56), "12:34"},
      {1, at(1, 5, 30), "65:30"},
      {1, at(1, 39, 59, 99), "99:59"},
      {1, at(1, 40, 0), "1:40:00"},
      {1, at(9, 0, 0), "9:00:00"},
      {1, at(12, 34, 56), "2:34:56"},   // only the last digit of the hour
      {2, at(0, 12, 34, 99), "12:34,9"},  // tenths cut, not rounded
      {2, at(1, 0, 0, 5), "1:00:00,0"},
      {2, at(9, 59, 59, 99), "9:59:59,9"},
      {2, at(10, 0, 0, 10), "10:00:00,1"},
      {3, at(0, 0, 0, 7), "00:00,07"},
      {3, at(0, 59, 59, 99), "59:59,99"},
      {3, at(1, 0, 0, 0), "60:00,00"},
      {3, at(1, 39, 59, 99), "99:59,99"},
      {3, at(1, 40, 0, 0), "40:00,00"},  // the hour is never shown
      {3, at(14, 2, 3, 4), "02:03,04"},
      {7, at(12, 0, 1), "12:00:01"},     // an unknown mode reads as mode 0
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatClock(c.time, c.mode), c.text)
        << "mode " << c.mode << " at " << c.time.hour << ':' << c.time.minute << ':' << c.time.second << ','
        << c.time.hundredth;
  }
}

TEST(ReadClock, WritesTheRaceClockIntoTheTimeText) {
  test::FixedHostClock host(at(1, 5, 30, 42));
  platform::MemoryFileSystem files;
  const platform::RaceClock clock(host, files, {});
  TimeText timeText{};
  timeText.fill('#');
  ReadClock(clock, 3, timeText);
  EXPECT_EQ(text(timeText), "65:30,42");
  ReadClock(clock, 0, timeText);
  EXPECT_EQ(text(timeText), "1:05:30");
}

TEST(SecondsToTimeText, WritesHoursMinutesSecondsCutTowardsZero) {
  const SecondsCase cases[] = {
      {"0:59:59", 3599.9},
      {"10:00:00", 36000},
      {"0:00:00", 0},
      {"1:02:03", 3723.45},
      {"972:13:19", 3499999.99},
      {"9999:59:59", 35999999.9},
      {"9999:59:59", 36000000},  // would not fit the buffer: held at the largest
      {"9999:59:59", 1e300},
      {"9999:59:59", std::numeric_limits<double>::infinity()},
      {"0:00:00", -5},
      {"0:00:00", std::numeric_limits<double>::quiet_NaN()},
  };
  for (const auto& c : cases) {
    TimeText timeText{};
    timeText.fill('#');
    SecondsToTimeText(c.seconds, timeText);
    EXPECT_EQ(text(timeText), c.text) << c.seconds;
  }
}

TEST(ComputeAllSeconds, FillsRecordsOneToCount) {
  EventStore store;
  setText(store.record(1).ZEIT, "1:00");
  // record 2 has no time
  setText(store.record(3).ZEIT, "999999:00");
  setText(store.record(4).ZEIT, "5:00");  // past count: not read
  store.count = 3;
  SecondsTable table;
  table.fill(-1);
  EXPECT_EQ(ComputeAllSeconds(store, table), 1);  // one time over the limit
  EXPECT_EQ(table[0], 0);
  EXPECT_EQ(table[1], 60);
  EXPECT_EQ(table[2], 0);
  EXPECT_EQ(table[3], 61);
  EXPECT_EQ(table[4], 0);
  EXPECT_EQ(table[900], 0);
}

TEST(ComputeAllSeconds, EmptyStoreLeavesEveryEntryZero) {
  EventStore store;
  setText(store.record(1).ZEIT, "1:00");
  SecondsTable table;
  table.fill(7);
  EXPECT_EQ(ComputeAllSeconds(store, table), 0);
  for (double s : table) EXPECT_EQ(s, 0);
}

}  // namespace
}  // namespace zrk
