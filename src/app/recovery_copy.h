#pragma once
// The recovery copy: after every change the race's whole state (the store in
// the event-file layout, the times list, the working directory, the file
// name and the record shown) is kept in this program's own copy in the
// recovery directory, off the key path, so that a crash, a kill or a power
// cut loses nothing. A normal end removes it; a copy left over by a program
// that died is offered at the next start.
//
// A change costs a journal entry appended to the copy and synced (a few
// dozen bytes for a captured time); once the input pauses, a new image
// replaces image and journal. A write that fails is tried again until one
// succeeds; meanwhile working() is false, and takeNewProblem() is true once
// for each time the copy stopped working, so that the program says so once.
//
// Each running program holds a lock on its own copy ("copy-<id>.lock" beside
// "copy-<id>.zrk"); only copies whose lock is free are left over, so a second
// program started beside a running one neither offers nor overwrites the
// first one's state. The directories are made 0700 and the copy is 0600: it
// holds names, addresses and years of birth.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/event_store.h"
#include "core/merge_template.h"
#include "core/time_list.h"
#include "platform/file_system.h"
#include "platform/latest_writer.h"

namespace zrk {

// A copy left over by a program that is no longer running, locked for as
// long as this object lives, so no other program takes it meanwhile.
struct LeftOverCopy {
  std::filesystem::path file;
  std::filesystem::path lockFile;
  std::unique_ptr<platform::HeldLock> lock;
};

class RecoveryCopy {
 public:
  // This program's own copy in `directory`, made when missing. Null only for
  // an empty directory (no state directory at all). A directory that cannot
  // be used yet is tried again with every write: see working().
  static std::unique_ptr<RecoveryCopy> open(platform::FileSystem& files, const std::filesystem::path& directory,
                                            platform::WriterTiming timing = {});
  ~RecoveryCopy();
  RecoveryCopy(const RecoveryCopy&) = delete;
  RecoveryCopy& operator=(const RecoveryCopy&) = delete;

  // Makes a left-over copy this program's own in one step a kill cannot
  // split: it is renamed to this program's name. False when this copy is
  // not working or the rename failed: the left-over copy is then held (its
  // lock moves here) and goes once this program's own copy has been
  // written, or at a normal end.
  bool takeOver(LeftOverCopy& leftOver);

  // Hands the state to the writer when it differs from the last one handed
  // over, or when the writer is failing (so it tries again at once). Cheap
  // enough to call several times a second.
  // `unsavedTemplate`: the merge template while it holds edits not saved.
  void update(const EventStore& store, const TimeList& times, const MergeTemplate* unsavedTemplate = nullptr);
  // Waits until the latest state is on disk (or its write failed).
  void flush();
  // A normal end: the copy and its lock file go.
  void remove();
  // A normal end that keeps the copy: it is renamed to
  // "kept-<date>-<time>-<name>" beside the others once the latest state is
  // on disk. The new name, or none when the copy is not working.
  std::optional<std::filesystem::path> keep(std::string_view dateTime);

  // False while the copy cannot be written (the directory cannot be used,
  // the disk is full, ...).
  bool working() const;
  // True once for each time the copy stopped working (at start-up too).
  bool takeNewProblem();

  const std::filesystem::path& directory() const { return directory_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  RecoveryCopy(platform::FileSystem& files, std::filesystem::path directory, const std::string& stem,
               platform::WriterTiming timing);

  // Writer steps (the writer thread).
  bool write(std::span<const std::uint8_t> image);
  bool fold();
  bool writeImage(std::span<const std::uint8_t> image);
  bool append(std::span<const std::uint8_t> entry);
  bool fileAsLeft();
  // Makes the directory and takes the lock when that is not done yet.
  bool ready();
  void release();
  // Removes a left-over copy that could not be taken over, once it is no
  // longer the only copy of the race.
  void dropSuperseded();
  // Working or failing after a write; counts each time writing stops working.
  void noteResult(bool ok);

  platform::FileSystem& files_;
  std::filesystem::path directory_;
  std::filesystem::path file_;
  std::filesystem::path lockFile_;

  // What the writer steps share with remove(), keep() and takeOver().
  std::mutex fileMutex_;
  std::unique_ptr<platform::HeldLock> lock_;
  std::uint64_t lockInode_ = 0;       // the lock file the lock is on
  std::uint64_t fileInode_ = 0;       // the copy as the last write left it
  std::vector<std::uint8_t> onDisk_;  // the image the file stands for
  bool imageNeeded_ = true;           // the next write is a whole image
  std::size_t imageSize_ = 0;
  std::size_t journalSize_ = 0;
  std::uint32_t nextEntry_ = 1;
  std::optional<LeftOverCopy> superseded_;  // a left-over copy not taken over
  std::atomic<bool> failing_ = false;
  std::atomic<long> outages_ = 0;

  std::vector<std::uint8_t> lastHandedOver_;
  long reportedOutages_ = 0;
  std::unique_ptr<platform::LatestWriter> writer_;
};

// The newest left-over copy in `directory`, if there is one.
std::optional<LeftOverCopy> FindLeftOverCopy(platform::FileSystem& files, const std::filesystem::path& directory);
// Keeps a left-over copy beside the others under a dated name that is no
// longer offered ("kept-<date>-<time>-<name>"), and drops its lock file.
bool KeepAsBackup(platform::FileSystem& files, LeftOverCopy& copy, std::string_view dateTime);
// Removes the temporary files of writes cut short in copies whose program
// no longer runs, and lock files left without a copy.
void ClearAbandonedFiles(platform::FileSystem& files, const std::filesystem::path& directory);

// The recovery directory under the user's state directory; empty when there
// is no state directory.
std::filesystem::path DefaultRecoveryDirectory();

}  // namespace zrk
