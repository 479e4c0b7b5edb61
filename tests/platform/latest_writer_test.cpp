// The background writer: flush waits for the write that runs; a write that
// fails is tried again with the newest state; the settle step runs once the
// input pauses.
#include "platform/latest_writer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace zrk::platform {
namespace {

using namespace std::chrono_literals;

bool waitFor(const std::function<bool()>& condition) {
  const auto until = std::chrono::steady_clock::now() + 5s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

TEST(LatestWriter, FlushWaitsForTheWriteInProgress) {
  std::atomic<bool> started = false, done = false;
  LatestWriter writer({.write =
                           [&](std::span<const std::uint8_t>) {
                             started = true;
                             std::this_thread::sleep_for(100ms);
                             done = true;
                             return true;
                           },
                       .settle = nullptr},
                      {.retry = 1h, .settle = 1h});
  writer.submit({1});
  ASSERT_TRUE(waitFor([&] { return started.load(); }));
  writer.flush();
  EXPECT_TRUE(done);
  EXPECT_EQ(writer.writes(), 1);
  EXPECT_EQ(writer.failures(), 0);
}

TEST(LatestWriter, AFailedWriteIsTriedAgainWithTheNewestStateThenSettles) {
  std::mutex mutex;
  std::vector<std::uint8_t> written;  // the first byte of each write tried
  std::atomic<int> failuresLeft = 2, settles = 0;
  LatestWriter writer({.write =
                           [&](std::span<const std::uint8_t> state) {
                             std::lock_guard lock(mutex);
                             written.push_back(state[0]);
                             return failuresLeft-- <= 0;
                           },
                       .settle =
                           [&] {
                             ++settles;
                             return true;
                           }},
                      {.retry = 30ms, .settle = 60ms});
  writer.submit({1});
  ASSERT_TRUE(waitFor([&] { return writer.failing(); }));
  writer.submit({2});  // newer than the one that failed: the retry takes it
  ASSERT_TRUE(waitFor([&] { return writer.writes() == 1; }));
  EXPECT_FALSE(writer.failing());
  ASSERT_TRUE(waitFor([&] { return settles.load() == 1; }));
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(settles.load(), 1);  // once per pause
  std::lock_guard lock(mutex);
  ASSERT_GE(written.size(), 3u);
  EXPECT_EQ(written.front(), 1);
  EXPECT_EQ(written.back(), 2);
  EXPECT_EQ(writer.failures(), 2);
}

}  // namespace
}  // namespace zrk::platform
