#include "core/race_time.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

namespace zrk {
namespace {

constexpr std::size_t npos = std::string_view::npos;

constexpr bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal exponent of the first significant digit of `number` (digits,
// an optional point, an optional exponent), used only to tell an overflow
// from an underflow.
long decimalMagnitude(std::string_view number) {
  const std::size_t e = number.find_first_of("eE");
  const std::string_view mantissa = number.substr(0, e);
  long exponent = 0;
  if (e != npos) {
    std::size_t i = e + 1;
    const bool negative = i < number.size() && number[i] == '-';
    if (i < number.size() && (number[i] == '-' || number[i] == '+')) ++i;
    for (; i < number.size(); ++i) exponent = std::min(exponent * 10 + (number[i] - '0'), 1'000'000L);
    if (negative) exponent = -exponent;
  }
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_of("123456789");
  if (first == npos) return 0;
  const long position = first < point ? static_cast<long>(point - first)
                                      : -static_cast<long>(first - point - 1);
  return position + exponent;
}

// The leading decimal number of `s` as the C library's text-to-double
// conversion reads it: blanks skipped, an optional sign, digits with an
// optional decimal point, an optional exponent. Without digits it is 0.
// Read here rather than by strtod so that neither the locale's decimal
// point nor hexadecimal, "inf" or "nan" texts change what a time means.
double leadingNumber(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && isBlank(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  const std::size_t start = i;
  std::size_t digits = 0;
  for (; i < s.size() && isDigit(s[i]); ++i) ++digits;
  if (i < s.size() && s[i] == '.') {
    for (++i; i < s.size() && isDigit(s[i]); ++i) ++digits;
  }
  if (digits == 0) return 0.0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && isDigit(s[j])) {
      while (j < s.size() && isDigit(s[j])) ++j;
      i = j;
    }
  }
  const std::string_view number = s.substr(start, i - start);
  double value = 0.0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                      std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range)
    value = decimalMagnitude(number) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  return negative ? -value : value;
}

// Takes the last ':'-separated part off `rest`. When there is no colon, or
// nothing follows the last one, the whole rest is the part ("5:" is 5).
double takeLastPart(std::string_view& rest) {
  const std::size_t colon = rest.rfind(':');
  if (colon == npos || colon + 1 == rest.size()) {
    const double value = leadingNumber(rest);
    rest = {};
    return value;
  }
  const double value = leadingNumber(rest.substr(colon + 1));
  rest = rest.substr(0, colon);
  return value;
}

void putTwoDigits(char* out, int value) {
  out[0] = static_cast<char>('0' + value / 10);
  out[1] = static_cast<char>('0' + value % 10);
}

}  // namespace

std::string FormatClock(const platform::DateTime& time, int stopwatchMode) {
  const int hour = std::clamp(time.hour, 0, 23);
  const int minute = std::clamp(time.minute, 0, 59);
  const int second = std::clamp(time.second, 0, 59);
  const int hundredth = std::clamp(time.hundredth, 0, 99);

  // HH:MM:SS,hh, cut below according to the mode.
  std::string full = "00:00:00,00";
  putTwoDigits(&full[0], hour);
  putTwoDigits(&full[3], minute);
  putTwoDigits(&full[6], second);
  putTwoDigits(&full[9], hundredth);
  const bool firstHundredMinutes = hour == 0 || (hour == 1 && minute < 40);
  // MM:SS... counted from the start of the race within the first 100 minutes.
  const auto minutesFromStart = [&](std::size_t length) {
    std::string cut = full.substr(3, length);
    if (hour == 1) putTwoDigits(&cut[0], minute + 60);
    return cut;
  };

  switch (stopwatchMode) {
    case 1:
      if (firstHundredMinutes) return minutesFromStart(5);
      return full.substr(1, 7);  // the last digit of the hour only
    case 2:
      if (hour == 0) return full.substr(3, 7);
      if (hour < 10) return full.substr(1, 9);
      return full.substr(0, 10);
    case 3:
      if (firstHundredMinutes) return minutesFromStart(8);
      return full.substr(3, 8);
    default:
      return hour < 10 ? full.substr(1, 7) : full.substr(0, 8);
  }
}

void ReadClock(const platform::RaceClock& clock, int stopwatchMode, TimeText& timeText) {
  setText(timeText, FormatClock(clock.now(), stopwatchMode));
}

double TimeToSecondsUnchecked(std::string_view text) {
  text = text.substr(0, text.find('\0'));  // a stored text ends at its NUL
  if (text.empty()) return 0.0;

  std::string_view rest = text;
  double fraction = 0.0;
  const std::size_t separator = rest.find_last_of(",.");
  if (separator != npos) {
    const std::string_view digits = rest.substr(separator + 1, 2);
    fraction = leadingNumber(digits) * (digits.size() == 1 ? 0.1 : 0.01);
    rest = rest.substr(0, separator);
  }
  double seconds = 0.0;
  double minutes = 0.0;
  double hours = 0.0;
  if (!rest.empty()) seconds = takeLastPart(rest);
  if (!rest.empty()) minutes = takeLastPart(rest) * 60.0;
  if (!rest.empty()) hours = leadingNumber(rest) * 3600.0;
  return hours + minutes + seconds + fraction;
}

LimitedSeconds TimeToSeconds(std::string_view text) {
  const double total = TimeToSecondsUnchecked(text);
  // Written so that a total that is not a number (inf - inf) fails the test too.
  if (!(total < kTimeLimitSeconds)) return {kOverLimitSeconds, true};
  return {total, false};
}

void SecondsToTimeText(double seconds, TimeText& timeText) {
  constexpr double kLargestShown = 10'000.0 * 3600.0;  // 9999:59:59 fills the buffer
  long long whole = 0;
  if (seconds >= kLargestShown)
    whole = static_cast<long long>(kLargestShown) - 1;
  else if (seconds > 0.0)
    whole = static_cast<long long>(seconds);  // cuts towards zero
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", whole / 3600, whole % 3600 / 60,
                whole % 60);
  setText(timeText, buffer);
}

int ComputeAllSeconds(const EventStore& store, SecondsTable& table) {
  table.fill(0.0);
  int overLimit = 0;
  const int count = std::clamp<int>(store.count, 0, kMaxRecords);
  for (int k = 1; k <= count; ++k) {
    const ParticipantRecord& record = store.record(k);
    if (isEmpty(record.ZEIT)) continue;
    const LimitedSeconds seconds = TimeToSeconds(text(record.ZEIT));
    table[static_cast<std::size_t>(k)] = seconds.value;
    if (seconds.overLimit) ++overLimit;
  }
  return overLimit;
}

}  // namespace zrk
