#pragma once
// Writes one file in the background, always with the latest bytes handed
// over: a thread of its own takes the newest image and writes it through
// the atomic writer, so the caller never waits on the disk, and images
// handed over while a write runs cost one write, not one each.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace zrk::platform {

class LatestWriter {
 public:
  explicit LatestWriter(std::filesystem::path target);
  // Writes what is still pending, then ends the thread.
  ~LatestWriter();
  LatestWriter(const LatestWriter&) = delete;
  LatestWriter& operator=(const LatestWriter&) = delete;

  // Hands over the file's new content; returns at once.
  void submit(std::vector<std::uint8_t> image);
  // Waits until every image handed over so far is on disk (or failed).
  void flush();
  // Waits for pending writes, then removes the file; later images are dropped.
  void removeFile();

  const std::filesystem::path& target() const { return target_; }
  // Writes done and failed so far (for tests and benchmarks).
  long writes() const;
  long failures() const;

 private:
  void run();

  std::filesystem::path target_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::vector<std::uint8_t> pending_;
  bool hasPending_ = false;
  bool writing_ = false;
  bool stopping_ = false;
  bool removed_ = false;
  long writes_ = 0;
  long failures_ = 0;
  std::thread thread_;
};

}  // namespace zrk::platform
