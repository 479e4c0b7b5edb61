/*
 * One thread, started in the constructor and joined in the destructor, loops in run() between
 * writing the waiting state, running the settle step and sleeping on wake_ until either is due.
 * submit, flush, stop and the destructor change the shared state under mutex_ and then notify that
 * thread. The mutex is released while a step runs, with writing_ set meanwhile, and idle_ tells
 * flush and stop that the step has ended.
 */
#include "platform/latest_writer.h"

#include <pthread.h>
#include <signal.h>

#include <utility>

namespace zrk::platform {
namespace {

// The signals that end the program are the main thread's to handle.
void blockEndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) sigaddset(&set, s);
  // The mask holds for the calling thread alone, so run() sets it before anything else.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

}  // namespace

LatestWriter::LatestWriter(Steps steps, Timing timing) : steps_(std::move(steps)), timing_(timing) {
  thread_ = std::thread([this] { run(); });
}

LatestWriter::~LatestWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void LatestWriter::submit(std::vector<std::uint8_t> state) {
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    pending_ = std::move(state);
    hasPending_ = true;
  }
  wake_.notify_one();
}

void LatestWriter::flush() {
  std::unique_lock lock(mutex_);
  const long before = writes_ + failures_;
  // Only a state that waits is hurried, never the retry of one whose write
  // is failing right now.
  if (hasPending_) urgent_ = true;
  wake_.notify_one();
  idle_.wait(lock, [&] {
    // While a write fails, its state stays pending, so waiting for an empty slot could last
    // forever; one more attempt than at the call is enough then.
    return stopped_ || (!writing_ && (!hasPending_ || (failing_ && writes_ + failures_ > before)));
  });
}

void LatestWriter::stop() {
  std::unique_lock lock(mutex_);
  stopped_ = true;
  hasPending_ = false;
  pending_.clear();
  wake_.notify_one();
  idle_.notify_all();
  // A write under way still finishes, but with stopped_ set its failure is not queued again.
  idle_.wait(lock, [this] { return !writing_; });
}

bool LatestWriter::failing() const {
  std::lock_guard lock(mutex_);
  return failing_;
}

long LatestWriter::writes() const {
  std::lock_guard lock(mutex_);
  return writes_;
}

long LatestWriter::failures() const {
  std::lock_guard lock(mutex_);
  return failures_;
}

bool LatestWriter::mayWrite(Clock::time_point now) const {
  return !failing_ || urgent_ || now - lastAttempt_ >= timing_.retry;
}

LatestWriter::Clock::time_point LatestWriter::nextWake() const {
  // Reached with a state pending only while writes fail: a failure at 5000 ms with a retry of 1000
  // is due at 6000.
  if (hasPending_) return lastAttempt_ + timing_.retry;
  if (!settled_) return lastWrite_ + timing_.settle;
  return Clock::time_point::max();
}

void LatestWriter::run() {
  blockEndingSignals();
  std::unique_lock lock(mutex_);
  // One attempt at the newest state; a failed one stays pending for the
  // retry unless a newer state came meanwhile.
  const auto attempt = [&] {
    // Moved out under the lock, so submit can fill pending_ again while the write runs.
    std::vector<std::uint8_t> state = std::move(pending_);
    hasPending_ = false;
    urgent_ = false;
    writing_ = true;
    lock.unlock();
    const bool ok = steps_.write(state);
    lock.lock();
    writing_ = false;
    lastAttempt_ = Clock::now();
    if (ok) {
      ++writes_;
      failing_ = false;
      settled_ = false;
      lastWrite_ = lastAttempt_;
    } else {
      ++failures_;
      failing_ = true;
      if (!hasPending_ && !stopped_) {
        pending_ = std::move(state);
        hasPending_ = true;
      }
    }
    idle_.notify_all();
  };
  for (;;) {
    if (stopped_) return;
    if (stopping_) {
      // The last attempt ignores the retry delay, and no settle step follows it.
      if (hasPending_) attempt();
      return;
    }
    const Clock::time_point now = Clock::now();
    if (hasPending_ && mayWrite(now)) {
      attempt();
      continue;
    }
    if (!hasPending_ && !settled_ && !failing_ && now - lastWrite_ >= timing_.settle) {
      // Set for the settle step too, so flush and stop wait for it as for a write.
      writing_ = true;
      lock.unlock();
      const bool ok = steps_.settle ? steps_.settle() : true;
      lock.lock();
      writing_ = false;
      if (ok) settled_ = true;
      else lastWrite_ = Clock::now();  // tried again after another pause
      idle_.notify_all();
      continue;
    }
    const Clock::time_point until = hasPending_ || !settled_ ? nextWake() : Clock::time_point::max();
    if (until == Clock::time_point::max()) wake_.wait(lock);
    else wake_.wait_until(lock, until);
  }
}

}  // namespace zrk::platform
