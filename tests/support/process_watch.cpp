/*
 * Watches a running program from outside: its threads through /proc, and its progress through a
 * callback polled about every 2 ms on a thread of its own.
 */
#include "support/process_watch.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace zrk::test {

namespace fs = std::filesystem;

std::optional<int> recoveryWriterThread(int pid) {
  std::error_code error;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    const int tid = std::atoi(task.path().filename().c_str());
    // The main thread's id equals the process id.
    if (tid == pid) continue;
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (name != "zrk-printer") return tid;
  }
  return std::nullopt;
}

bool threadAtWork(int pid, int tid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/stat");
  std::string all;
  std::getline(stat, all);
  // The state follows the name in parentheses, which may hold anything.
  const std::size_t close = all.rfind(')');
  // For "12 (a) b) R 1" the last parenthesis is the one after b, and the state stands two
  // characters on.
  if (close == std::string::npos || close + 2 >= all.size()) return false;
  const char state = all[close + 2];
  return state == 'R' || state == 'D';
}

// A jump from 0 to 3 between two polls gives the first three entries the same time; changes not
// seen by the stop keep time_point::max().
ScreenObserver::ScreenObserver(std::function<int()> progress, std::size_t changes)
    : progress_(std::move(progress)), seen_(changes, Clock::time_point::max()) {
  thread_ = std::thread([this] {
    std::size_t next = 0;
    while (!stop_ && next < seen_.size()) {
      const int shown = progress_();
      const Clock::time_point now = Clock::now();
      while (next < seen_.size() && static_cast<int>(next) < shown) seen_[next++] = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
}

ScreenObserver::~ScreenObserver() { stop(); }

// The join comes before seen_ is handed out, as the thread writes it without a lock. A second
// call, such as the destructor's, finds nothing left to join.
const std::vector<ScreenObserver::Clock::time_point>& ScreenObserver::stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  return seen_;
}

}  // namespace zrk::test
