#pragma once
// Keeps a file up to date in the background, always with the newest state
// handed over: a thread of its own takes the newest bytes and hands them to
// the `write` step, so the caller never waits on the disk, and states handed
// over while a write runs cost one write, not one each. A write that fails
// is tried again, with the newest state then, every `retry` until one
// succeeds. Once the state on disk has stood for `settle` with nothing new
// handed over (the input paused), the `settle` step runs once (to fold a
// journal into a new image, say); it too is tried again when it fails.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace zrk::platform {

struct WriterTiming {
  std::chrono::milliseconds retry{1000};
  std::chrono::milliseconds settle{1000};
};

class LatestWriter {
 public:
  using Timing = WriterTiming;
  struct Steps {
    // Writes the newest state; true once it is on disk.
    std::function<bool(std::span<const std::uint8_t>)> write;
    // Runs once the input paused after a write; true when done.
    std::function<bool()> settle;
  };
  explicit LatestWriter(Steps steps, Timing timing = {});
  // Tries once more what is still pending, then ends the thread.
  ~LatestWriter();
  LatestWriter(const LatestWriter&) = delete;
  LatestWriter& operator=(const LatestWriter&) = delete;

  // Hands over the newest state; returns at once.
  void submit(std::vector<std::uint8_t> state);
  // Waits until the newest state handed over so far was written, or its
  // write failed; a write waiting for its retry is tried at once.
  void flush();
  // Waits for a write under way, then stops: nothing more is written.
  void stop();

  // The last write failed and the writer is trying again.
  bool failing() const;
  // Writes done and failed so far.
  long writes() const;
  long failures() const;

 private:
  using Clock = std::chrono::steady_clock;
  void run();
  // What the thread does next, and from when.
  bool mayWrite(Clock::time_point now) const;
  Clock::time_point nextWake() const;

  Steps steps_;
  Timing timing_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::vector<std::uint8_t> pending_;
  bool hasPending_ = false;
  bool writing_ = false;
  bool urgent_ = false;     // flush asked: no waiting for the retry
  bool stopping_ = false;
  bool stopped_ = false;
  bool failing_ = false;
  bool settled_ = true;     // nothing written since the last settle
  Clock::time_point lastAttempt_{};
  Clock::time_point lastWrite_{};
  long writes_ = 0;
  long failures_ = 0;
  std::thread thread_;
};

}  // namespace zrk::platform
