#include "app/recovery_copy.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <system_error>

#include "core/recovery_image.h"
#include "core/recovery_journal.h"
#include "platform/append_file.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/private_directory.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCopyPrefix = "copy-";
constexpr std::string_view kCopyExtension = ".zrk";
constexpr std::string_view kLockExtension = ".lock";
// A lock file without its copy is cleared only when it is older than this:
// a program that has just made its lock file has not taken the lock yet.
constexpr auto kStaleLockAge = std::chrono::minutes(1);

// A name no other program picks: the process and the moment it started.
std::string ownName() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
  return std::string(kCopyPrefix) + std::to_string(::getpid()) + "-" + std::to_string(micros);
}

fs::path withExtension(const fs::path& directory, const std::string& stem, std::string_view extension) {
  return directory / (stem + std::string(extension));
}

bool isCopyName(const std::string& name) {
  return name.starts_with(kCopyPrefix) && name.ends_with(kCopyExtension);
}

fs::path keptName(const fs::path& file, std::string_view dateTime) {
  return file.parent_path() / ("kept-" + std::string(dateTime) + "-" + file.filename().string());
}

}  // namespace

std::unique_ptr<RecoveryCopy> RecoveryCopy::open(const fs::path& directory, platform::WriterTiming timing) {
  if (directory.empty()) return nullptr;
  return std::unique_ptr<RecoveryCopy>(new RecoveryCopy(directory, ownName(), timing));
}

RecoveryCopy::RecoveryCopy(fs::path directory, const std::string& stem, platform::WriterTiming timing)
    : directory_(std::move(directory)),
      file_(withExtension(directory_, stem, kCopyExtension)),
      lockFile_(withExtension(directory_, stem, kLockExtension)) {
  {
    std::lock_guard guard(fileMutex_);
    if (!ready()) noteResult(false);
  }
  writer_ = std::make_unique<platform::LatestWriter>(
      platform::LatestWriter::Steps{.write = [this](std::span<const std::uint8_t> image) { return write(image); },
                                    .settle = [this] { return fold(); }},
      timing);
}

RecoveryCopy::~RecoveryCopy() {
  // The writer finishes what is pending before the lock goes.
  writer_.reset();
}

// A directory removed or replaced while the program runs is made again,
// and the lock taken anew in it.
bool RecoveryCopy::ready() {
  if (lock_.heldAt(lockFile_)) return true;
  if (platform::MakePrivateDirectories(directory_) != 0 || !lock_.tryLock(lockFile_)) return false;
  imageNeeded_ = true;
  return true;
}

void RecoveryCopy::noteResult(bool ok) {
  if (ok) {
    failing_ = false;
  } else if (!failing_.exchange(true)) {
    ++outages_;
  }
}

// A change is a journal entry behind what the file holds; a whole image when
// no image of this program is there yet, when the change is too big for an
// entry, when the journal is full, or when the append fails.
bool RecoveryCopy::write(std::span<const std::uint8_t> image) {
  std::lock_guard guard(fileMutex_);
  const bool ok = [&] {
    if (!ready()) return false;
    if (imageNeeded_) return writeImage(image);
    if (std::equal(image.begin(), image.end(), onDisk_.begin(), onDisk_.end())) return true;
    const std::vector<std::uint8_t> entry = encodeJournalEntry(onDisk_, image, nextEntry_);
    if (!entry.empty() && journalSize_ + entry.size() <= kJournalMaxSize &&
        platform::AppendSynced(file_, imageSize_ + journalSize_, entry) == 0) {
      onDisk_.assign(image.begin(), image.end());
      journalSize_ += entry.size();
      ++nextEntry_;
      return true;
    }
    return writeImage(image);
  }();
  noteResult(ok);
  return ok;
}

bool RecoveryCopy::fold() {
  std::lock_guard guard(fileMutex_);
  if (imageNeeded_ || journalSize_ == 0) return true;
  const std::vector<std::uint8_t> image = onDisk_;
  return writeImage(image);
}

bool RecoveryCopy::writeImage(std::span<const std::uint8_t> image) {
  platform::AtomicFile file;
  if (!file.create(file_, platform::FileMode::Private) || !file.write(image) || !file.commit()) return false;
  onDisk_.assign(image.begin(), image.end());
  imageSize_ = image.size();
  journalSize_ = 0;
  nextEntry_ = 1;
  imageNeeded_ = false;
  return true;
}

bool RecoveryCopy::takeOver(LeftOverCopy& leftOver) {
  writer_->flush();
  std::lock_guard guard(fileMutex_);
  if (!ready()) return false;
  std::error_code error;
  fs::rename(leftOver.file, file_, error);
  if (error) return false;
  fs::remove(leftOver.lockFile, error);
  leftOver.lock.unlock();
  // What the file holds now was written by the program that died: the next
  // write puts this program's own image in its place.
  imageNeeded_ = true;
  lastHandedOver_.clear();
  return true;
}

void RecoveryCopy::update(const EventStore& store, const TimeList& times) {
  std::vector<std::uint8_t> image = encodeRecoveryImage(store, times);
  if (image == lastHandedOver_ && working()) return;
  lastHandedOver_ = image;
  writer_->submit(std::move(image));
}

void RecoveryCopy::flush() { writer_->flush(); }

void RecoveryCopy::remove() {
  writer_->stop();
  std::lock_guard guard(fileMutex_);
  std::error_code error;
  fs::remove(file_, error);
  release();
}

std::optional<fs::path> RecoveryCopy::keep(std::string_view dateTime) {
  writer_->flush();
  if (!working()) return std::nullopt;
  writer_->stop();
  std::lock_guard guard(fileMutex_);
  const fs::path kept = keptName(file_, dateTime);
  std::error_code error;
  fs::rename(file_, kept, error);
  if (error) return std::nullopt;
  release();
  return kept;
}

void RecoveryCopy::release() {
  std::error_code error;
  fs::remove(lockFile_, error);
  lock_.unlock();
}

bool RecoveryCopy::working() const { return !failing_; }

bool RecoveryCopy::takeNewProblem() {
  if (working()) return false;
  const long outages = outages_;
  if (outages == reportedOutages_) return false;
  reportedOutages_ = outages;
  return true;
}

std::optional<LeftOverCopy> FindLeftOverCopy(const fs::path& directory) {
  std::error_code error;
  if (directory.empty() || !fs::is_directory(directory, error)) return std::nullopt;
  std::vector<std::pair<fs::file_time_type, fs::path>> copies;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    const fs::path& path = it->path();
    if (!isCopyName(path.filename().string())) continue;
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
  std::error_code error;
  fs::rename(copy.file, keptName(copy.file, dateTime), error);
  if (error) return false;
  fs::remove(copy.lockFile, error);
  copy.lock.unlock();
  return true;
}

void ClearAbandonedFiles(const fs::path& directory) {
  std::error_code error;
  if (directory.empty() || !fs::is_directory(directory, error)) return;
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error))
    if (it->symlink_status(error).type() == fs::file_type::regular) entries.push_back(it->path());
  const auto now = fs::file_time_type::clock::now();
  for (const fs::path& path : entries) {
    const std::string name = path.filename().string();
    const std::string target = platform::AtomicFile::targetOfTemporary(name);
    if (isCopyName(target)) {
      // A write cut short: its program no longer runs when its lock is free
      // (or gone with the copy it belonged to).
      const fs::path lockFile = directory / fs::path(target).replace_extension(kLockExtension);
      platform::FileLock lock;
      if (!fs::exists(lockFile, error) || lock.tryLock(lockFile)) fs::remove(path, error);
    } else if (name.starts_with(kCopyPrefix) && name.ends_with(kLockExtension)) {
      const fs::path copy = fs::path(path).replace_extension(kCopyExtension);
      if (fs::exists(copy, error) || now - fs::last_write_time(path, error) < kStaleLockAge) continue;
      platform::FileLock lock;
      if (lock.tryLock(path)) fs::remove(path, error);
    }
  }
}

fs::path DefaultRecoveryDirectory() {
  const fs::path state = platform::defaultStateDirectory();
  return state.empty() ? fs::path() : state / "recovery";
}

}  // namespace zrk
