#include "platform/clock.h"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/atomic_file.h"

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
constexpr const char* kClockFileName = "race-clock";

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

// The offset written in a state file, or 0 for anything else.
std::int64_t parseState(std::string_view text) {
  if (text.substr(0, kStateHeader.size()) != kStateHeader) return 0;
  text.remove_prefix(kStateHeader.size());
  if (text.substr(0, kOffsetKey.size()) != kOffsetKey) return 0;
  text.remove_prefix(kOffsetKey.size());
  std::int64_t offset = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), offset);
  if (ec != std::errc{}) return 0;
  const std::string_view rest(end, static_cast<std::size_t>(text.data() + text.size() - end));
  if (rest != "\n" && !rest.empty()) return 0;
  return offset >= -kMaxOffset && offset <= kMaxOffset ? offset : 0;
}

// At most `limit` bytes of a file; more than that is no state file of ours.
bool readSmallFile(const fs::path& file, std::size_t limit, std::string& out) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (f == nullptr) return false;
  out.assign(limit + 1, '\0');
  const std::size_t n = std::fread(out.data(), 1, out.size(), f);
  const bool readError = std::ferror(f) != 0;
  std::fclose(f);
  if (readError || n > limit) return false;
  out.resize(n);
  return true;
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

RaceClock::RaceClock(const HostClock& host, fs::path stateFile)
    : host_(host), stateFile_(std::move(stateFile)) {
  load();
}

DateTime RaceClock::now() const { return fromHundredths(toHundredths(host_.now()) + offset_); }

bool RaceClock::setTime(int hour, int minute, int second, int hundredth) {
  if (!validTime(hour, minute, second, hundredth)) return false;
  const DateTime host = host_.now();
  DateTime wanted = fromHundredths(toHundredths(host) + offset_);
  wanted.hour = hour;
  wanted.minute = minute;
  wanted.second = second;
  wanted.hundredth = hundredth;
  offset_ = toHundredths(wanted) - toHundredths(host);
  save();
  return true;
}

bool RaceClock::setDate(int day, int month, int year) {
  if (!validDate(day, month, year)) return false;
  const DateTime host = host_.now();
  DateTime wanted = fromHundredths(toHundredths(host) + offset_);
  wanted.day = day;
  wanted.month = month;
  wanted.year = year;
  offset_ = toHundredths(wanted) - toHundredths(host);
  save();
  return true;
}

void RaceClock::load() {
  offset_ = 0;
  if (stateFile_.empty()) return;
  std::string text;
  if (readSmallFile(stateFile_, kMaxStateFileSize, text)) offset_ = parseState(text);
}

void RaceClock::save() {
  stateSaved_ = true;
  if (stateFile_.empty()) return;
  std::error_code ec;
  const fs::path dir = stateFile_.parent_path();
  if (!dir.empty()) fs::create_directories(dir, ec);
  // No DeviceErrors here: the clock runs on without its state file, and a
  // critical-error message would point at a file the user never named.
  AtomicFile file;
  const std::string text =
      std::string(kStateHeader) + std::string(kOffsetKey) + std::to_string(offset_) + "\n";
  stateSaved_ = file.create(stateFile_) && file.write(text) && file.commit();
}

}  // namespace zrk::platform
