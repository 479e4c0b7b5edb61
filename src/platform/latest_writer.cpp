#include "platform/latest_writer.h"

#include <pthread.h>
#include <signal.h>

#include <system_error>
#include <utility>

#include "platform/atomic_file.h"

namespace zrk::platform {
namespace {

// The signals that end the program are the main thread's to handle.
void blockEndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) sigaddset(&set, s);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

}  // namespace

LatestWriter::LatestWriter(std::filesystem::path target) : target_(std::move(target)) {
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

void LatestWriter::submit(std::vector<std::uint8_t> image) {
  {
    std::lock_guard lock(mutex_);
    if (removed_) return;
    pending_ = std::move(image);
    hasPending_ = true;
  }
  wake_.notify_one();
}

void LatestWriter::flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !hasPending_ && !writing_; });
}

void LatestWriter::removeFile() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !hasPending_ && !writing_; });
  removed_ = true;
  std::error_code error;
  std::filesystem::remove(target_, error);
}

long LatestWriter::writes() const {
  std::lock_guard lock(mutex_);
  return writes_;
}

long LatestWriter::failures() const {
  std::lock_guard lock(mutex_);
  return failures_;
}

void LatestWriter::run() {
  blockEndingSignals();
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return hasPending_ || stopping_; });
    if (!hasPending_) return;  // stopping with nothing left to write
    std::vector<std::uint8_t> image = std::move(pending_);
    hasPending_ = false;
    writing_ = true;
    lock.unlock();
    // No DeviceErrors here: they belong to the main thread. A failed write
    // leaves the previous copy whole; the next image tries again.
    AtomicFile file;
    const bool ok = file.create(target_) && file.write(std::span<const std::uint8_t>(image)) && file.commit();
    lock.lock();
    writing_ = false;
    ok ? ++writes_ : ++failures_;
    if (!hasPending_) idle_.notify_all();
  }
}

}  // namespace zrk::platform
