#include "app/recovery_copy.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <system_error>

#include "core/recovery_image.h"
#include "core/recovery_journal.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCopyPrefix = "copy-";
constexpr std::string_view kCopyExtension = ".zrk";
constexpr std::string_view kLockExtension = ".lock";
// A lock file without its copy is cleared only when it is older than this:
// a program that has just made its lock file has not taken the lock yet.
constexpr std::int64_t kStaleLockAge = std::chrono::nanoseconds(std::chrono::minutes(1)).count();
// The copy holds names, addresses and years of birth: the user's alone.
constexpr unsigned kPrivateDirectoryMode = 0700;
constexpr unsigned kPrivateFileMode = 0600;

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

std::unique_ptr<RecoveryCopy> RecoveryCopy::open(platform::FileSystem& files, const fs::path& directory,
                                                 platform::WriterTiming timing) {
  if (directory.empty()) return nullptr;
  return std::unique_ptr<RecoveryCopy>(new RecoveryCopy(files, directory, ownName(), timing));
}

RecoveryCopy::RecoveryCopy(platform::FileSystem& files, fs::path directory, const std::string& stem,
                           platform::WriterTiming timing)
    : files_(files),
      directory_(std::move(directory)),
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

// The directory is made and the lock taken when that is not done yet; a
// directory removed or replaced while the program runs is made again, and
// the lock taken anew in it.
bool RecoveryCopy::ready() {
  const platform::FileInfo info = files_.inspect(lockFile_, false);
  if (lock_ && info.kind == platform::EntryKind::Regular && info.inode == lockInode_) return true;
  lock_.reset();
  if (files_.makeDirectories(directory_, kPrivateDirectoryMode) != 0) return false;
  platform::LockResult taken = files_.lockFile(lockFile_);
  if (!taken.lock) return false;
  lock_ = std::move(taken.lock);
  lockInode_ = files_.inspect(lockFile_, false).inode;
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

// The copy is as the last write left it: a journal entry may go behind it.
bool RecoveryCopy::fileAsLeft() {
  const platform::FileInfo info = files_.inspect(file_, false);
  return info.kind == platform::EntryKind::Regular && info.inode == fileInode_ &&
         info.length == imageSize_ + journalSize_;
}

// A change is a journal entry behind what the file holds; a whole image when
// no image of this program is there as it left it (also after an append
// that failed part way), when the change is too big for an entry, when the
// journal is full, or when the append fails.
bool RecoveryCopy::write(std::span<const std::uint8_t> image) {
  std::lock_guard guard(fileMutex_);
  const bool ok = [&] {
    if (!ready()) return false;
    if (imageNeeded_ || !fileAsLeft()) return writeImage(image);
    if (std::equal(image.begin(), image.end(), onDisk_.begin(), onDisk_.end())) return true;
    const std::vector<std::uint8_t> entry = encodeJournalEntry(onDisk_, image, nextEntry_);
    if (!entry.empty() && journalSize_ + entry.size() <= kJournalMaxSize && append(entry)) {
      onDisk_.assign(image.begin(), image.end());
      journalSize_ += entry.size();
      ++nextEntry_;
      return true;
    }
    return writeImage(image);
  }();
  if (ok) dropSuperseded();
  noteResult(ok);
  return ok;
}

bool RecoveryCopy::append(std::span<const std::uint8_t> entry) {
  const std::unique_ptr<platform::FileAppend> journal =
      files_.openAppend(file_, nullptr, {.newFileMode = kPrivateFileMode});
  return journal->error() == 0 && journal->append(entry);
}

bool RecoveryCopy::fold() {
  std::lock_guard guard(fileMutex_);
  if (imageNeeded_ || journalSize_ == 0) return true;
  const std::vector<std::uint8_t> image = onDisk_;
  return writeImage(image);
}

bool RecoveryCopy::writeImage(std::span<const std::uint8_t> image) {
  const std::unique_ptr<platform::FileWrite> file = files_.create(file_, nullptr, {.newFileMode = kPrivateFileMode});
  if (!file->write(image) || !file->commit()) return false;
  onDisk_.assign(image.begin(), image.end());
  imageSize_ = image.size();
  journalSize_ = 0;
  nextEntry_ = 1;
  imageNeeded_ = false;
  fileInode_ = files_.inspect(file_, false).inode;
  return true;
}

bool RecoveryCopy::takeOver(LeftOverCopy& leftOver) {
  writer_->flush();
  std::lock_guard guard(fileMutex_);
  if (!ready() || files_.rename(leftOver.file, file_) != 0) {
    // The race stays in the left-over copy, held by this program, until its
    // own copy stands for the race: a normal end must not leave it behind
    // to be offered again, a kill must not lose it.
    superseded_ = std::move(leftOver);
    return false;
  }
  files_.remove(leftOver.lockFile);
  leftOver.lock.reset();
  // What the file holds now was written by the program that died: the next
  // write puts this program's own image in its place.
  imageNeeded_ = true;
  lastHandedOver_.clear();
  return true;
}

void RecoveryCopy::dropSuperseded() {
  if (!superseded_) return;
  files_.remove(superseded_->file);
  files_.remove(superseded_->lockFile);
  superseded_.reset();
}

void RecoveryCopy::update(const EventStore& store, const TimeList& times, const MergeTemplate* unsavedTemplate) {
  std::vector<std::uint8_t> image = encodeRecoveryImage(store, times, unsavedTemplate);
  if (image == lastHandedOver_ && working()) return;
  lastHandedOver_ = image;
  writer_->submit(std::move(image));
}

void RecoveryCopy::flush() { writer_->flush(); }

void RecoveryCopy::remove() {
  writer_->stop();
  std::lock_guard guard(fileMutex_);
  files_.remove(file_);
  dropSuperseded();
  release();
}

std::optional<fs::path> RecoveryCopy::keep(std::string_view dateTime) {
  writer_->flush();
  if (!working()) return std::nullopt;
  writer_->stop();
  std::lock_guard guard(fileMutex_);
  const fs::path kept = keptName(file_, dateTime);
  if (files_.rename(file_, kept, platform::Replace::Refused) != 0) return std::nullopt;
  release();
  return kept;
}

void RecoveryCopy::release() {
  files_.remove(lockFile_);
  lock_.reset();
}

bool RecoveryCopy::working() const { return !failing_; }

bool RecoveryCopy::takeNewProblem() {
  if (working()) return false;
  const long outages = outages_;
  if (outages == reportedOutages_) return false;
  reportedOutages_ = outages;
  return true;
}

std::optional<LeftOverCopy> FindLeftOverCopy(platform::FileSystem& files, const fs::path& directory) {
  if (directory.empty()) return std::nullopt;
  const platform::DirectoryListing listing = files.list(directory);
  std::vector<std::pair<std::int64_t, std::string>> copies;
  for (const platform::DirectoryEntry& e : listing.entries)
    if (isCopyName(e.name) && e.kind == platform::EntryKind::Regular && !e.link) copies.emplace_back(e.modified, e.name);
  std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [time, name] : copies) {
    const fs::path file = directory / name;
    const fs::path lockFile = fs::path(file).replace_extension(kLockExtension);
    // A lock that is held belongs to a program still running.
    if (platform::LockResult taken = files.lockFile(lockFile); taken.lock)
      return LeftOverCopy{file, lockFile, std::move(taken.lock)};
  }
  return std::nullopt;
}

bool KeepAsBackup(platform::FileSystem& files, LeftOverCopy& copy, std::string_view dateTime) {
  if (files.rename(copy.file, keptName(copy.file, dateTime), platform::Replace::Refused) != 0) return false;
  files.remove(copy.lockFile);
  copy.lock.reset();
  return true;
}

void ClearAbandonedFiles(platform::FileSystem& files, const fs::path& directory) {
  if (directory.empty()) return;
  const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  for (const platform::DirectoryEntry& e : files.list(directory).entries) {
    if (e.kind != platform::EntryKind::Regular || e.link) continue;
    const fs::path path = directory / e.name;
    const std::string target = platform::AtomicFile::targetOfTemporary(e.name);
    if (isCopyName(target)) {
      // A write cut short: its program no longer runs when its lock is free
      // (or gone with the copy it belonged to).
      const fs::path lockFile = directory / fs::path(target).replace_extension(kLockExtension);
      if (files.inspect(lockFile, false).kind == platform::EntryKind::Missing || files.lockFile(lockFile).lock)
        files.remove(path);
    } else if (e.name.starts_with(kCopyPrefix) && e.name.ends_with(kLockExtension)) {
      const fs::path copy = fs::path(path).replace_extension(kCopyExtension);
      if (files.inspect(copy, false).kind != platform::EntryKind::Missing || now - e.modified < kStaleLockAge)
        continue;
      if (const platform::LockResult taken = files.lockFile(path); taken.lock) files.remove(path);
    }
  }
}

fs::path DefaultRecoveryDirectory() {
  const fs::path state = platform::defaultStateDirectory();
  return state.empty() ? fs::path() : state / "recovery";
}

}  // namespace zrk
