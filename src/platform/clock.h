#pragma once
// The race clock. On DOS the race clock was the system clock, set to zero at
// the start shot. Here it is virtual: the host's local time plus one offset
// kept in the state directory, so setting the time or the date never touches
// the host clock, and a program restarted during a race reads on. It runs on
// the host's steady clock alone: the local time is read once, when the
// offset is set or loaded, to anchor the race clock there, so that two keys
// that arrived together read the same time and a later key never reads
// earlier, however the local time is stepped or slewed meanwhile.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/file_system.h"

namespace zrk::platform {

struct DateTime {
  int year = 1980, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, hundredth = 0;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Where the host's local time comes from (a fixed one in tests), together
// with a steady clock that only ever runs on: the time a key arrived is taken
// on it, as the local time may be stepped meanwhile.
class HostClock {
 public:
  virtual ~HostClock() = default;
  virtual DateTime now() const = 0;
  virtual std::chrono::steady_clock::time_point steadyNow() const = 0;
};
std::unique_ptr<HostClock> makeSystemClock();

// $XDG_STATE_HOME/zrk (when absolute), else ~/.local/state/zrk; empty when
// no home directory is known.
std::filesystem::path defaultStateDirectory();
// The race clock's state file in that directory; empty when it is.
std::filesystem::path defaultClockStateFile();

// What became of a change to the race clock.
enum class ClockChange {
  Refused,   // values out of range: nothing changed
  Saved,     // set, and kept in the state file for a restart (or no state file is kept)
  NotSaved,  // set for this run only: the state file could not be written, and a
             // restart reads no offset (the time of day) instead of an older one
};

class RaceClock {
 public:
  // `stateFile` empty: the offset is not kept between runs. The state file's
  // directory is created on the first save. A state file is read only when it
  // can be trusted: a regular file, sound, and one this program could replace
  // (else an earlier save may have failed on it and left an older race's
  // offset). Anything else reads as offset 0 and sets stateIgnored().
  RaceClock(const HostClock& host, FileSystem& files, std::filesystem::path stateFile);

  DateTime now() const;
  // The race clock at a moment of the host's steady clock, in whole
  // hundredths (cut, as a clock shows them), across midnight into the next
  // or the date before: the same moment always reads the same, a later one
  // never earlier. Measured from the last change, so a moment before it
  // reads as if the clock had been set then.
  DateTime readAt(std::chrono::steady_clock::time_point moment) const;

  // Sets the race time to 0:00:00,00 at the start shot (now, or when the key
  // for it arrived), keeping the race clock's date.
  [[nodiscard]] ClockChange startStopwatch();
  [[nodiscard]] ClockChange startStopwatch(std::chrono::steady_clock::time_point startShot);
  // Refuse what DOS refused: hours 0-23, minutes 0-59, seconds 0-59,
  // hundredths 0-99; a real calendar date in the years 1980-2099.
  [[nodiscard]] ClockChange changeTime(int hour, int minute, int second, int hundredth);
  [[nodiscard]] ClockChange changeDate(int day, int month, int year);
  // The same, telling only whether the values were taken; whether they were
  // kept is left to stateSaved().
  bool setTime(int hour, int minute, int second, int hundredth);
  bool setDate(int day, int month, int year);

  std::int64_t offsetHundredths() const { return offset_; }
  // False when the last change could not write the state file: the clock is
  // set for this run, but a restart reads the time of day.
  bool stateSaved() const { return stateSaved_; }
  // True when a state file was there at start but was not read: see above.
  bool stateIgnored() const { return stateIgnored_; }

 private:
  void load();
  // The race clock at `moment`, in hundredths since 1970.
  std::int64_t readingAt(std::chrono::steady_clock::time_point moment) const;
  std::int64_t hundredthsSince(std::chrono::steady_clock::time_point moment) const;
  // The race clock is to read `wanted` at the steady `moment`, when the
  // host's own time is `hostThen` (hundredths since 1970).
  ClockChange setReading(std::chrono::steady_clock::time_point moment, std::int64_t hostThen,
                         const DateTime& wanted);
  ClockChange save();

  const HostClock& host_;
  FileSystem& files_;
  std::filesystem::path stateFile_;
  std::int64_t offset_ = 0;  // virtual minus host, in hundredths of a second
  // The one reading every other is measured from: the race clock read
  // `anchorReading_` (hundredths since 1970) at the steady moment `anchor_`.
  std::chrono::steady_clock::time_point anchor_{};
  std::int64_t anchorReading_ = 0;
  bool stateSaved_ = true;
  bool stateIgnored_ = false;
};

// Calendar helpers shared by the clock and its tests.
bool validDate(int day, int month, int year);
std::int64_t toHundredths(const DateTime& t);  // since 1970-01-01 00:00
DateTime fromHundredths(std::int64_t h);

}  // namespace zrk::platform
