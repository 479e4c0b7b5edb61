#include "app/recovery_copy.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <system_error>

#include "core/recovery_image.h"
#include "platform/clock.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCopyPrefix = "copy-";
constexpr std::string_view kCopyExtension = ".zrk";
constexpr std::string_view kLockExtension = ".lock";

// A name no other program picks: the process and the moment it started.
std::string ownName() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
  return std::string(kCopyPrefix) + std::to_string(::getpid()) + "-" + std::to_string(micros);
}

fs::path withExtension(const fs::path& directory, const std::string& stem, std::string_view extension) {
  return directory / (stem + std::string(extension));
}

}  // namespace

std::unique_ptr<RecoveryCopy> RecoveryCopy::open(const fs::path& directory) {
  if (directory.empty()) return nullptr;
  std::error_code error;
  fs::create_directories(directory, error);
  if (!fs::is_directory(directory, error)) return nullptr;
  const std::string stem = ownName();
  const fs::path lockFile = withExtension(directory, stem, kLockExtension);
  platform::FileLock lock;
  if (!lock.tryLock(lockFile)) return nullptr;
  return std::unique_ptr<RecoveryCopy>(
      new RecoveryCopy(withExtension(directory, stem, kCopyExtension), lockFile, std::move(lock)));
}

RecoveryCopy::RecoveryCopy(fs::path file, fs::path lockFile, platform::FileLock lock)
    : lockFile_(std::move(lockFile)),
      lock_(std::move(lock)),
      writer_(std::make_unique<platform::LatestWriter>(std::move(file))) {}

RecoveryCopy::~RecoveryCopy() {
  // The writer finishes what is pending before the lock goes.
  writer_.reset();
}

void RecoveryCopy::update(const EventStore& store, const TimeList& times) {
  std::vector<std::uint8_t> image = encodeRecoveryImage(store, times);
  if (image == lastImage_) return;
  lastImage_ = image;
  writer_->submit(std::move(image));
}

void RecoveryCopy::flush() { writer_->flush(); }

void RecoveryCopy::remove() {
  writer_->removeFile();
  std::error_code error;
  fs::remove(lockFile_, error);
  lock_.unlock();
}

std::optional<LeftOverCopy> FindLeftOverCopy(const fs::path& directory) {
  std::error_code error;
  if (directory.empty() || !fs::is_directory(directory, error)) return std::nullopt;
  std::vector<std::pair<fs::file_time_type, fs::path>> copies;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    const fs::path& path = it->path();
    const std::string name = path.filename().string();
    if (!name.starts_with(kCopyPrefix) || path.extension() != kCopyExtension) continue;
    if (!it->is_regular_file(error)) continue;
    copies.emplace_back(it->last_write_time(error), path);
  }
  std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [time, path] : copies) {
    LeftOverCopy copy{path, fs::path(path).replace_extension(kLockExtension), {}};
    // A lock that is held belongs to a program still running.
    if (copy.lock.tryLock(copy.lockFile)) return copy;
  }
  return std::nullopt;
}

bool KeepAsBackup(LeftOverCopy& copy, std::string_view dateTime) {
  const fs::path kept = copy.file.parent_path() / ("kept-" + std::string(dateTime) + "-" + copy.file.filename().string());
  std::error_code error;
  fs::rename(copy.file, kept, error);
  if (error) return false;
  fs::remove(copy.lockFile, error);
  copy.lock.unlock();
  return true;
}

void DiscardLeftOver(LeftOverCopy& copy) {
  std::error_code error;
  fs::remove(copy.file, error);
  fs::remove(copy.lockFile, error);
  copy.lock.unlock();
}

fs::path DefaultRecoveryDirectory() {
  const fs::path state = platform::defaultStateDirectory();
  return state.empty() ? fs::path() : state / "recovery";
}

}  // namespace zrk
