#pragma once
// Watching the real program from outside while an end-to-end test races it:
// its recovery writer's thread and whether that thread is at work (from
// /proc, nothing in the program), and a thread of the test's own that keeps
// the moment each of a run of changes first showed on the screen.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace zrk::test {

// The recovery writer of the program `pid`: its thread that is not the main
// one (nor the printer's sender, which a run that prints nothing never
// starts).
std::optional<int> recoveryWriterThread(int pid);
// Whether the thread runs or waits on the disk, rather than sleeping until
// it has work.
bool threadAtWork(int pid, int tid);

// Calls `progress` (how many of `changes` changes the screen shows done)
// every few milliseconds from a thread of its own until stopped or all are
// seen, and keeps the moment each was first seen (time_point::max() for one
// never seen).
class ScreenObserver {
 public:
  using Clock = std::chrono::steady_clock;
  ScreenObserver(std::function<int()> progress, std::size_t changes);
  ~ScreenObserver();
  ScreenObserver(const ScreenObserver&) = delete;
  ScreenObserver& operator=(const ScreenObserver&) = delete;
  // Stops watching; the moments seen.
  const std::vector<Clock::time_point>& stop();

 private:
  std::function<int()> progress_;
  std::atomic<bool> stop_ = false;
  std::vector<Clock::time_point> seen_;
  std::thread thread_;
};

}  // namespace zrk::test
