#pragma once
// Stand-ins for the host in tests: a clock that moves only when told, a disk
// with a settable free figure, a shell that records its runs, files with the
// faults a test hands them, and a temporary working directory with its
// own state directory (XDG_STATE_HOME), so that no test touches the real
// date, the user's files or a real printer.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/command_processor.h"
#include "platform/device_errors.h"
#include "platform/disk.h"
#include "platform/faulty_file_system.h"
#include "platform/host_file_system.h"
#include "platform/memory_file_system.h"
#include "platform/host.h"
#include "platform/printer_port.h"
#include "support/scoped_env.h"

namespace zrk::platform {
// Shows a DateTime as "1995-06-17 10:00:00,37" in test failures.
void PrintTo(const DateTime& t, std::ostream* out);
}  // namespace zrk::platform

namespace zrk::test {

// The host's local time and its steady clock, fixed until set or advanced.
class FixedHostClock : public platform::HostClock {
 public:
  FixedHostClock() = default;
  explicit FixedHostClock(const platform::DateTime& t) : now_(t) {}

  platform::DateTime now() const override { return now_; }
  std::chrono::steady_clock::time_point steadyNow() const override { return steady_; }
  // The program waited (a pause, a tone, a read): time passed, the local
  // time with the steady clock.
  void pass(std::chrono::steady_clock::duration d) {
    advance(std::chrono::duration_cast<std::chrono::milliseconds>(d).count() / 10);
  }
  // Time passes to the nanosecond, as on a real host: the steady clock moves
  // by `d`, the local time (which shows whole hundredths) once the time
  // passed so completes a hundredth.
  void passExactly(std::chrono::nanoseconds d);
  // Steps the local time, as setting the host's clock would; the steady
  // clock stays where it is.
  void set(const platform::DateTime& t) { now_ = t; }
  // Moves on (or back) by whole hundredths, across midnight and months. Time
  // that passes moves the steady clock with it; going back is a step of the
  // local time only, as a steady clock never runs back.
  void advance(std::int64_t hundredths);

 private:
  platform::DateTime now_{1995, 6, 17, 10, 0, 0, 0};
  // Far enough from the steady clock's epoch that any moment a test looks back to exists.
  std::chrono::steady_clock::time_point steady_{std::chrono::hours(1000)};
  // How far the local time is into its current hundredth.
  std::chrono::nanoseconds phase_{0};
};

// Reports `available` bytes free wherever asked, and remembers where.
class FakeDisk : public platform::Disk {
 public:
  explicit FakeDisk(std::uint32_t free = 0xFFFFFFFFu) : available(free) {}
  std::uint32_t freeBytes(const std::filesystem::path& hostPath) const override {
    asked.push_back(hostPath);
    return available;
  }

  std::uint32_t available;
  mutable std::vector<std::filesystem::path> asked;
};

// Counts its runs instead of starting a shell; `duringRun` lets a test look
// at the program while "the shell" runs.
class RecordingShell : public platform::CommandProcessor {
 public:
  int run() override {
    ++runs;
    if (duringRun) duringRun();
    return status;
  }

  int runs = 0;
  int status = 0;
  std::function<void()> duringRun;
};

// Every host service as a fake, wired into one platform::Host. The files
// are the host's own (a test works in a TempWorkDir), or with `inMemory`
// the in-memory tree `memoryFiles`, behind the faults this instance is
// handed: `files.inject({FileStep::Write, EIO})`. The race clock keeps no
// state file.
struct FakeHost {
  explicit FakeHost(bool inMemory = false)
      : files(inMemory ? static_cast<platform::FileSystem&>(memoryFiles) : hostFiles) {}
  FakeHost(const FakeHost&) = delete;
  FakeHost& operator=(const FakeHost&) = delete;

  platform::Host host() { return {clock, errors, disk, files, printer, shell}; }

  FixedHostClock hostClock;
  platform::HostFileSystem hostFiles;
  platform::MemoryTree memoryFiles;
  platform::FaultyFileSystem files;
  platform::RaceClock clock{hostClock, files, {}};
  platform::DeviceErrors errors;
  FakeDisk disk;
  platform::MemoryPrinter printer;
  RecordingShell shell;
};

// A fresh temporary directory as the current directory for the guard's
// lifetime, and XDG_STATE_HOME pointed at a sibling directory (not created
// in advance). Restores the previous directory and XDG_STATE_HOME and
// removes both directories on destruction.
class TempWorkDir {
 public:
  TempWorkDir();
  ~TempWorkDir();
  TempWorkDir(const TempWorkDir&) = delete;
  TempWorkDir& operator=(const TempWorkDir&) = delete;

  const std::filesystem::path& path() const { return work_; }
  const std::filesystem::path& stateHome() const { return state_; }
  // Where RaceClock keeps its state under this XDG_STATE_HOME.
  std::filesystem::path clockStateFile() const { return state_ / "zrk" / "race-clock"; }

  // Files relative to the working directory (an absolute path stays as it
  // is); bytes as they are (CP437).
  void writeFile(const std::filesystem::path& relative, std::string_view bytes) const;
  std::optional<std::string> readFile(const std::filesystem::path& relative) const;
  // The names in the working directory (hidden ones included), sorted.
  std::vector<std::string> listing() const;

 private:
  std::filesystem::path root_;
  std::filesystem::path work_;
  std::filesystem::path state_;
  std::filesystem::path previousDirectory_;
  std::optional<std::string> previousStateHome_;
};

// The names in a directory (hidden ones included), sorted; none when it
// cannot be read.
std::vector<std::string> namesIn(const std::filesystem::path& directory);

}  // namespace zrk::test
