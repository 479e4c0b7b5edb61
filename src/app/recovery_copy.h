#pragma once
// The recovery copy: after every change the race's whole state (the store in
// the event-file layout, the times list, the working directory, the file
// name and the record shown) is written to this program's own copy in the
// recovery directory, off the key path, so that a crash, a kill or a power
// cut loses nothing. A normal end removes it; a copy left over by a program
// that died is offered at the next start.
//
// Each running program holds a lock on its own copy ("copy-<id>.lock" beside
// "copy-<id>.zrk"); only copies whose lock is free are left over, so a second
// program started beside a running one neither offers nor overwrites the
// first one's state.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "core/event_store.h"
#include "core/time_list.h"
#include "platform/file_lock.h"
#include "platform/latest_writer.h"

namespace zrk {

class RecoveryCopy {
 public:
  // Takes this program's own copy in `directory` (created when missing).
  // Null when the directory cannot be used: the program then runs without.
  static std::unique_ptr<RecoveryCopy> open(const std::filesystem::path& directory);
  ~RecoveryCopy();

  // Writes the state in the background when it differs from what was
  // written last. Cheap to call whenever the program waits for input.
  void update(const EventStore& store, const TimeList& times);
  // Waits until the latest state is on disk.
  void flush();
  // A normal end: the copy and its lock file go.
  void remove();

  const std::filesystem::path& file() const { return writer_->target(); }

 private:
  RecoveryCopy(std::filesystem::path directory, std::filesystem::path lockFile, platform::FileLock lock);

  std::filesystem::path lockFile_;
  platform::FileLock lock_;
  std::unique_ptr<platform::LatestWriter> writer_;
  std::vector<std::uint8_t> lastImage_;
};

// A copy left over by a program that is no longer running, locked for as
// long as this object lives, so no other program takes it meanwhile.
struct LeftOverCopy {
  std::filesystem::path file;
  std::filesystem::path lockFile;
  platform::FileLock lock;
};

// The newest left-over copy in `directory`, if there is one.
std::optional<LeftOverCopy> FindLeftOverCopy(const std::filesystem::path& directory);
// Keeps a left-over copy beside the others under a dated name that is no
// longer offered ("kept-<date>-<time>-<name>"), and drops its lock file.
bool KeepAsBackup(LeftOverCopy& copy, std::string_view dateTime);
// Removes a left-over copy that was restored, with its lock file.
void DiscardLeftOver(LeftOverCopy& copy);

// The recovery directory under the user's state directory; empty when there
// is no state directory.
std::filesystem::path DefaultRecoveryDirectory();

}  // namespace zrk
