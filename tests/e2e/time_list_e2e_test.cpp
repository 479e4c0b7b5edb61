// The real program at the finish line: the times window opened with F3,
// thirty ENTERs at ten a second, then a burst of five written while every
// core is busy. Every key must be there, each with the race clock of the
// moment it arrived: consecutive times a tenth apart, the burst within five
// hundredths and never going backwards, although each capture beeps for
// 80 ms.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/race_time.h"
#include "core/settings_file.h"
#include "core/time_list.h"
#include "support/file_text.h"
#include "support/tmux_session.h"

namespace zrk {
namespace {

using test::bytesOf;
using test::readWhole;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSteadyKeys = 30;
constexpr int kBurstKeys = 5;
constexpr auto kInterval = std::chrono::milliseconds(100);

// Hundredths in the clock readings (mode 3: MM:SS,hh), the beep on.
std::string settingsFile() {
  Settings settings;
  settings.stopwatchMode = 3;
  settings.beepOn = true;
  return bytesOf(encodeSettings(settings));
}

// The seconds from one reading to the next; MM:SS,hh shows no hour, so a
// step across it is taken modulo the hour.
double secondsBetween(std::string_view earlier, std::string_view later) {
  const double step = TimeToSecondsUnchecked(later) - TimeToSecondsUnchecked(earlier);
  return std::fmod(step + 3600.0, 3600.0);
}

// Every core kept busy while it stands, as at a finish line where the
// machine is doing something else at the same time.
class BusyMachine {
 public:
  BusyMachine() {
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i)
      loops_.emplace_back([this] {
        volatile unsigned long spin = 0;
        while (!stop_.load(std::memory_order_relaxed)) spin = spin + 1;
      });
  }
  ~BusyMachine() {
    stop_ = true;
    for (std::thread& t : loops_) t.join();
  }
  BusyMachine(const BusyMachine&) = delete;
  BusyMachine& operator=(const BusyMachine&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> loops_;
};

TEST(TimeListE2E, KeepsUpWithTenEntersASecondAndABurstWithTheTimesTheKeysArrivedAt) {
  if (!test::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  test::TmuxOptions options;
  options.files = {{"ZRK.INI", settingsFile()}};
  test::TmuxSession app(options);
  ASSERT_TRUE(app.started()) << app.error();
  ASSERT_TRUE(app.waitForText("Datum :", 24)) << app.dump();
  ASSERT_TRUE(app.sendKeys({"F3"}));
  ASSERT_TRUE(app.waitForText("»»»ZEIT«««", 15)) << app.dump();

  // When each ENTER went out: tmux itself may be late on a loaded machine,
  // so the times are checked against the moments the keys were really sent.
  struct Sent {
    Clock::time_point from, to;
  };
  std::vector<Sent> sent;
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < kSteadyKeys; ++i) {
    std::this_thread::sleep_until(start + i * kInterval);
    const Clock::time_point from = Clock::now();
    ASSERT_TRUE(app.sendKeys({"Enter"}));
    sent.push_back({from, Clock::now()});
  }
  std::this_thread::sleep_until(start + kSteadyKeys * kInterval);
  {
    const BusyMachine busy;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(app.sendKeys({"Enter", "Enter", "Enter", "Enter", "Enter"}));  // one write
    ASSERT_TRUE(app.waitForText("35.", 15, std::chrono::seconds(10))) << app.dump();
  }

  // ESC writes ZRK.LST and closes the window.
  ASSERT_TRUE(app.sendKeys({"Escape"}));
  const fs::path file = app.workDir() / "ZRK.LST";
  ASSERT_TRUE(app.waitUntil([&] { return fs::exists(file); })) << app.dump();
  ASSERT_TRUE(app.waitUntil([&] { return app.dump().find("»»»") == std::string::npos; })) << app.dump();
  const std::string bytes = readWhole(file);
  TimeList list;
  decodeTimeList(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), list);
  ASSERT_EQ(list.timeListCount, kSteadyKeys + kBurstKeys);

  std::string times;
  for (int k = 1; k <= list.timeListCount; ++k) times += std::string(timeListEntryText(list, k)) + " ";
  const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
  for (int k = 2; k <= kSteadyKeys; ++k) {
    const double step = secondsBetween(timeListEntryText(list, k - 1), timeListEntryText(list, k));
    const Sent& a = sent[static_cast<std::size_t>(k - 2)];
    const Sent& b = sent[static_cast<std::size_t>(k - 1)];
    // The key arrived while its send ran: between the earliest and the
    // latest the two sends allow, a hundredth either way for the clock.
    const double earliest = seconds(b.from - a.to) - 0.01;
    const double latest = seconds(b.to - a.from) + 0.01;
    EXPECT_GE(step, earliest) << "between entries " << k - 1 << " and " << k << ": " << times;
    EXPECT_LE(step, latest) << "between entries " << k - 1 << " and " << k << ": " << times;
  }
  const double burst = secondsBetween(timeListEntryText(list, kSteadyKeys + 1),
                                      timeListEntryText(list, kSteadyKeys + kBurstKeys));
  EXPECT_LE(burst, 0.05) << "the burst: " << times;
  // A step back would read as most of an hour.
  for (int k = kSteadyKeys + 2; k <= kSteadyKeys + kBurstKeys; ++k)
    EXPECT_LE(secondsBetween(timeListEntryText(list, k - 1), timeListEntryText(list, k)), 0.05)
        << "the burst went backwards at entry " << k << ": " << times;

  // No entries in the store: Strg_C ends the program without a question.
  ASSERT_TRUE(app.sendKeys({"C-c"}));
  EXPECT_TRUE(app.waitForExit()) << app.dump();
}

// Thirty ENTERs a second, the beep on, as when ENTER is held down: the screen
// keeps up, so that a tenth of a second after the last ENTER it shows the
// last capture, and every key is in the list.
TEST(TimeListE2E, TheScreenKeepsUpWithThirtyEntersASecond) {
  if (!test::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  constexpr int kKeys = 120;
  constexpr auto kEvery = std::chrono::microseconds(1'000'000 / 30);
  constexpr auto kDeadline = std::chrono::milliseconds(100);
  test::TmuxOptions options;
  options.files = {{"ZRK.INI", settingsFile()}};
  test::TmuxSession app(options);
  ASSERT_TRUE(app.started()) << app.error();
  ASSERT_TRUE(app.waitForText("Datum :", 24)) << app.dump();
  ASSERT_TRUE(app.sendKeys({"F3"}));
  ASSERT_TRUE(app.waitForText("»»»ZEIT«««", 15)) << app.dump();

  const Clock::time_point start = Clock::now();
  for (int i = 0; i < kKeys; ++i) {
    std::this_thread::sleep_until(start + i * kEvery);
    ASSERT_TRUE(app.sendKeys({"Enter"}));
  }
  const Clock::time_point due = Clock::now() + kDeadline;
  // The newest entry's number stands at column 54 of row 15. A look at the
  // screen that began after the deadline must find it there.
  const std::string last = std::to_string(kKeys) + ".";
  bool shown = false;
  std::string seen;
  for (;;) {
    const Clock::time_point looked = Clock::now();
    seen = app.text(54, 15, 4);
    if (seen == last) {
      shown = true;
      break;
    }
    if (looked >= due) break;
  }
  EXPECT_TRUE(shown) << "0.1 s after the last ENTER row 15 showed \"" << seen << "\"\n" << app.dump();
  ASSERT_TRUE(app.waitForText(last, 15, std::chrono::seconds(30))) << app.dump();

  ASSERT_TRUE(app.sendKeys({"Escape"}));
  const fs::path file = app.workDir() / "ZRK.LST";
  ASSERT_TRUE(app.waitUntil([&] { return fs::exists(file); })) << app.dump();
  ASSERT_TRUE(app.waitUntil([&] { return app.dump().find("»»»") == std::string::npos; })) << app.dump();
  const std::string bytes = readWhole(file);
  TimeList list;
  decodeTimeList(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), list);
  EXPECT_EQ(list.timeListCount, kKeys);
  ASSERT_TRUE(app.sendKeys({"C-c"}));
  EXPECT_TRUE(app.waitForExit()) << app.dump();
}

}  // namespace
}  // namespace zrk
