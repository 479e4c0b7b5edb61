#include "platform/clock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>


namespace zrk::platform {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kHundredthsPerDay = 24LL * 60 * 60 * 100;
// Larger offsets come only from a damaged state file; refusing them keeps
// every sum of host time and offset far from overflowing.
constexpr std::int64_t kMaxOffset = 400LL * 366 * kHundredthsPerDay;

// The state file: a header line and the offset in hundredths, e.g.
//   ZRK race clock 1
//   offset -3599900
constexpr std::string_view kStateHeader = "ZRK race clock 1\n";
constexpr std::string_view kOffsetKey = "offset ";
constexpr std::size_t kMaxStateFileSize = 256;
// The state directories hold this user's races: no one else looks in.
constexpr unsigned kStateDirectoryMode = 0700;
constexpr const char* kClockFileName = "race-clock";
// How far from the last change readAt() reaches; moments further back or
// ahead read as this far. It keeps the steady clock's arithmetic far from
// overflowing.
constexpr std::chrono::hours kLongestLookBack{24 * 366};
constexpr std::chrono::hours kLongestLookAhead{24 * 366 * 100};
constexpr std::int64_t kNanosecondsPerHundredth = 10'000'000;

constexpr bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

constexpr int daysInMonth(int month, int year) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
constexpr std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, DateTime& t) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  t.year = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
  t.month = static_cast<int>(m);
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool validTime(int hour, int minute, int second, int hundredth) {
  return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59 &&
         hundredth >= 0 && hundredth <= 99;
}

// The offset written in a sound state file; false for anything else.
bool parseState(std::string_view text, std::int64_t& offset) {
  if (text.substr(0, kStateHeader.size()) != kStateHeader) return false;
  text.remove_prefix(kStateHeader.size());
  if (text.substr(0, kOffsetKey.size()) != kOffsetKey) return false;
  text.remove_prefix(kOffsetKey.size());
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{}) return false;
  const std::string_view rest(end, static_cast<std::size_t>(text.data() + text.size() - end));
  if (rest != "\n" && !rest.empty()) return false;
  if (value < -kMaxOffset || value > kMaxOffset) return false;
  offset = value;
  return true;
}

// A file as it stood: a save that rename()s a new file in place gives the
// name a new inode and new change time, so the old one is told apart.
struct FileIdentity {
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modified = 0, changed = 0;
  bool operator==(const FileIdentity&) const = default;
};

FileIdentity identityOf(const FileInfo& info) {
  return {info.device, info.inode, info.length, info.modified, info.changed};
}

// State files that a failed save in this run could neither replace nor
// discard: they hold an older offset than the clock, and no clock in this
// run reads them while they stand unchanged.
class StaleStates {
 public:
  void remember(const FileIdentity& file) {
    const std::lock_guard lock(mutex_);
    if (!containsLocked(file)) files_.push_back(file);
  }
  bool contains(const FileIdentity& file) const {
    const std::lock_guard lock(mutex_);
    return containsLocked(file);
  }

 private:
  bool containsLocked(const FileIdentity& file) const {
    return std::find(files_.begin(), files_.end(), file) != files_.end();
  }

  mutable std::mutex mutex_;
  std::vector<FileIdentity> files_;
};

StaleStates& staleStates() {
  static StaleStates states;
  return states;
}

void rememberStale(FileSystem& files, const fs::path& file) {
  const FileInfo info = files.inspect(file);
  if (info.kind == EntryKind::Regular) staleStates().remember(identityOf(info));
}

enum class StateRead { Missing, Read, Untrusted };

// Reads the offset from a state file that can be trusted. Only a regular
// file is read: a named pipe under the name neither blocks the open nor is
// read. A file this program could not replace is not trusted, as a save that
// failed on it in an earlier run had to leave it as it was.
StateRead readState(FileSystem& files, const fs::path& file, std::int64_t& offset) {
  const FileInfo info = files.inspect(file);
  if (info.error == ENOENT) return StateRead::Missing;
  if (info.kind != EntryKind::Regular || staleStates().contains(identityOf(info))) return StateRead::Untrusted;
  const FileContents contents = files.read(file, kMaxStateFileSize + 1);
  if (contents.status == ReadStatus::CannotOpen && contents.error == ENOENT) return StateRead::Missing;
  // More than the limit is no state file.
  if (contents.status != ReadStatus::Ok || contents.bytes.size() > kMaxStateFileSize) return StateRead::Untrusted;
  const std::string text(contents.bytes.begin(), contents.bytes.end());
  if (!parseState(text, offset)) return StateRead::Untrusted;
  if (files.refusal(file) != 0) return StateRead::Untrusted;
  return StateRead::Read;
}

class SystemClock : public HostClock {
 public:
  SystemClock() { ::tzset(); }

  DateTime now() const override {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    ::localtime_r(&ts.tv_sec, &local);
    DateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second
    t.hundredth = static_cast<int>(ts.tv_nsec / 10'000'000);
    return t;
  }

  std::chrono::steady_clock::time_point steadyNow() const override {
    return std::chrono::steady_clock::now();
  }
};

fs::path homeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
  passwd entry{};
  passwd* found = nullptr;
  char buffer[4096];
  if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] != '\0')
    return found->pw_dir;
  return {};
}

}  // namespace

std::unique_ptr<HostClock> makeSystemClock() { return std::make_unique<SystemClock>(); }

fs::path defaultStateDirectory() {
  // A relative XDG_STATE_HOME is to be ignored, as the base directory rules say.
  if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg != nullptr && xdg[0] == '/')
    return fs::path(xdg) / "zrk";
  const fs::path home = homeDirectory();
  if (home.empty()) return {};
  return home / ".local" / "state" / "zrk";
}

fs::path defaultClockStateFile() {
  const fs::path dir = defaultStateDirectory();
  return dir.empty() ? fs::path() : dir / kClockFileName;
}

bool validDate(int day, int month, int year) {
  return year >= 1980 && year <= 2099 && month >= 1 && month <= 12 && day >= 1 &&
         day <= daysInMonth(month, year);
}

std::int64_t toHundredths(const DateTime& t) {
  const std::int64_t seconds = (std::int64_t{t.hour} * 60 + t.minute) * 60 + t.second;
  return daysFromCivil(t.year, t.month, t.day) * kHundredthsPerDay + seconds * 100 + t.hundredth;
}

DateTime fromHundredths(std::int64_t h) {
  const std::int64_t days = floorDiv(h, kHundredthsPerDay);
  std::int64_t rest = h - days * kHundredthsPerDay;
  DateTime t;
  civilFromDays(days, t);
  t.hundredth = static_cast<int>(rest % 100);
  rest /= 100;
  t.second = static_cast<int>(rest % 60);
  rest /= 60;
  t.minute = static_cast<int>(rest % 60);
  t.hour = static_cast<int>(rest / 60);
  return t;
}

RaceClock::RaceClock(const HostClock& host, FileSystem& files, fs::path stateFile)
    : host_(host), files_(files), stateFile_(std::move(stateFile)) {
  load();
  anchor_ = host_.steadyNow();
  anchorReading_ = toHundredths(host_.now()) + offset_;
}

DateTime RaceClock::now() const { return readAt(host_.steadyNow()); }

DateTime RaceClock::readAt(std::chrono::steady_clock::time_point moment) const {
  return fromHundredths(readingAt(moment));
}

std::int64_t RaceClock::readingAt(std::chrono::steady_clock::time_point moment) const {
  moment = std::clamp(moment, anchor_ - kLongestLookBack, anchor_ + kLongestLookAhead);
  const std::int64_t nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(moment - anchor_).count();
  return anchorReading_ + floorDiv(nanoseconds, kNanosecondsPerHundredth);
}

// How long ago `moment` was, to the nearest hundredth; 0 for one still to come.
std::int64_t RaceClock::hundredthsSince(std::chrono::steady_clock::time_point moment) const {
  const auto steadyNow = host_.steadyNow();
  if (moment >= steadyNow) return 0;
  moment = std::max(moment, steadyNow - kLongestLookBack);
  const std::int64_t nanoseconds =
      std::chrono::duration_cast<std::chrono::nanoseconds>(steadyNow - moment).count();
  return (nanoseconds + kNanosecondsPerHundredth / 2) / kNanosecondsPerHundredth;
}

ClockChange RaceClock::startStopwatch() { return startStopwatch(host_.steadyNow()); }

ClockChange RaceClock::startStopwatch(std::chrono::steady_clock::time_point startShot) {
  // The shot is the zero of the race: readings are measured from it exactly.
  const std::int64_t hostThen = toHundredths(host_.now()) - hundredthsSince(startShot);
  DateTime wanted = readAt(startShot);
  wanted.hour = 0;
  wanted.minute = 0;
  wanted.second = 0;
  wanted.hundredth = 0;
  return setReading(startShot, hostThen, wanted);
}

ClockChange RaceClock::changeTime(int hour, int minute, int second, int hundredth) {
  if (!validTime(hour, minute, second, hundredth)) return ClockChange::Refused;
  const auto moment = host_.steadyNow();
  DateTime wanted = readAt(moment);
  wanted.hour = hour;
  wanted.minute = minute;
  wanted.second = second;
  wanted.hundredth = hundredth;
  return setReading(moment, toHundredths(host_.now()), wanted);
}

// A new date leaves the time of day running as it runs, to the nanosecond.
ClockChange RaceClock::changeDate(int day, int month, int year) {
  if (!validDate(day, month, year)) return ClockChange::Refused;
  const std::int64_t reading = readingAt(host_.steadyNow());
  DateTime wanted = fromHundredths(reading);
  wanted.day = day;
  wanted.month = month;
  wanted.year = year;
  const std::int64_t step = toHundredths(wanted) - reading;
  anchorReading_ += step;
  offset_ += step;
  return save();
}

bool RaceClock::setTime(int hour, int minute, int second, int hundredth) {
  return changeTime(hour, minute, second, hundredth) != ClockChange::Refused;
}

bool RaceClock::setDate(int day, int month, int year) {
  return changeDate(day, month, year) != ClockChange::Refused;
}

ClockChange RaceClock::setReading(std::chrono::steady_clock::time_point moment, std::int64_t hostThen,
                                  const DateTime& wanted) {
  anchor_ = moment;
  anchorReading_ = toHundredths(wanted);
  offset_ = anchorReading_ - hostThen;
  return save();
}

void RaceClock::load() {
  offset_ = 0;
  stateIgnored_ = false;
  if (stateFile_.empty()) return;
  std::int64_t offset = 0;
  switch (readState(files_, stateFile_, offset)) {
    case StateRead::Missing:
      break;
    case StateRead::Read:
      offset_ = offset;
      break;
    case StateRead::Untrusted:
      stateIgnored_ = true;
      break;
  }
}

ClockChange RaceClock::save() {
  stateSaved_ = true;
  if (stateFile_.empty()) return ClockChange::Saved;
  const fs::path dir = stateFile_.parent_path();
  if (!dir.empty()) files_.makeDirectories(dir, kStateDirectoryMode);
  // No DeviceErrors here: the clock runs on without its state file, and a
  // critical-error message would point at a file the user never named.
  const std::unique_ptr<FileWrite> file = files_.create(stateFile_, nullptr);
  const std::string text =
      std::string(kStateHeader) + std::string(kOffsetKey) + std::to_string(offset_) + "\n";
  if (file->write(text) && file->commit()) return ClockChange::Saved;
  stateSaved_ = false;
  // The older state must not be read as this race's by a restart.
  if (!files_.discard(stateFile_)) rememberStale(files_, stateFile_);
  return ClockChange::NotSaved;
}

}  // namespace zrk::platform
