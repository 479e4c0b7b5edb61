#pragma once
// The race clock. On DOS the race clock was the system clock, set to zero at
// the start shot. Here it is virtual: the host's local time plus one offset
// kept in the state directory, so setting the time or the date never touches
// the host clock, and a program restarted during a race reads on.

#include <cstdint>
#include <filesystem>
#include <memory>

namespace zrk::platform {

struct DateTime {
  int year = 1980, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, hundredth = 0;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Where the host's local time comes from (a fixed one in tests).
class HostClock {
 public:
  virtual ~HostClock() = default;
  virtual DateTime now() const = 0;
};
std::unique_ptr<HostClock> makeSystemClock();

// $XDG_STATE_HOME/zrk (when absolute), else ~/.local/state/zrk; empty when
// no home directory is known.
std::filesystem::path defaultStateDirectory();
// The race clock's state file in that directory; empty when it is.
std::filesystem::path defaultClockStateFile();

class RaceClock {
 public:
  // `stateFile` empty: the offset is not kept between runs. A missing or
  // damaged state file reads as offset 0. The state file's directory is
  // created on the first save.
  RaceClock(const HostClock& host, std::filesystem::path stateFile);

  DateTime now() const;
  // Refuse what DOS refused: hours 0-23, minutes 0-59, seconds 0-59,
  // hundredths 0-99; a real calendar date in the years 1980-2099.
  bool setTime(int hour, int minute, int second, int hundredth);
  bool setDate(int day, int month, int year);

  std::int64_t offsetHundredths() const { return offset_; }
  // False when the last setTime/setDate could not write the state file: the
  // clock is set for this run, but a restart would not read it.
  bool stateSaved() const { return stateSaved_; }

 private:
  void load();
  void save();

  const HostClock& host_;
  std::filesystem::path stateFile_;
  std::int64_t offset_ = 0;  // virtual minus host, in hundredths of a second
  bool stateSaved_ = true;
};

// Calendar helpers shared by the clock and its tests.
bool validDate(int day, int month, int year);
std::int64_t toHundredths(const DateTime& t);  // since 1970-01-01 00:00
DateTime fromHundredths(std::int64_t h);

}  // namespace zrk::platform
