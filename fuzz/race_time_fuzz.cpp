// Time texts and seconds on arbitrary input: reading any text never fails,
// a text a time field can hold reads as a finite, non-negative time, and
// every total written fits the 11-byte time slot and reads back as itself.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "core/race_time.h"
#include "fuzz_check.h"

namespace zrk {
namespace {

using fuzz::require;

constexpr std::size_t kTimeSlotLength = 10;  // characters before the NUL
constexpr double kLargestShown = 10'000.0 * 3600.0;

// What a time field accepts: digits, ":" and ",".
bool isTimeFieldText(std::string_view s) {
  for (const char c : s)
    if (!((c >= '0' && c <= '9') || c == ':' || c == ',')) return false;
  return true;
}

// H:MM:SS with 1..4 hour digits.
bool isHoursMinutesSeconds(std::string_view s) {
  const std::size_t colon = s.find(':');
  if (colon == std::string_view::npos || colon < 1 || colon > 4 || s.size() != colon + 6) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const bool wantColon = i == colon || i == colon + 3;
    if (wantColon != (s[i] == ':')) return false;
    if (!wantColon && !(s[i] >= '0' && s[i] <= '9')) return false;
  }
  return s[colon + 1] <= '5' && s[colon + 4] <= '5';
}

void checkTextRead(std::string_view s) {
  const double seconds = TimeToSecondsUnchecked(s);
  const std::string_view stored = s.substr(0, s.find('\0'));
  if (stored.size() <= kTimeSlotLength && isTimeFieldText(stored))
    require(std::isfinite(seconds) && seconds >= 0.0);
}

void checkSecondsWritten(double seconds) {
  TimeText slot;
  slot.fill('#');
  SecondsToTimeText(seconds, slot);
  const std::string_view shown = text(slot);
  require(shown.size() <= kTimeSlotLength);  // the NUL lies inside the slot
  require(isHoursMinutesSeconds(shown));
  // The whole seconds, cut towards zero and held within what the slot shows.
  double expected = 0.0;
  if (seconds >= kLargestShown) expected = kLargestShown - 1.0;
  else if (seconds > 0.0) expected = std::floor(seconds);
  require(TimeToSecondsUnchecked(shown) == expected);
}

// Totals at the edges of what the slot shows, moved by a few whole seconds
// or a few units in the last place: raw bit patterns hardly ever hit them.
double edgeTotal(FuzzedDataProvider& input) {
  constexpr double kEdges[] = {0.0, -0.0, 0.5, 59.0, 3599.0, 35'999.0, 359'999.0, kLargestShown,
                               kTimeLimitSeconds, std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::denorm_min()};
  double total = input.PickValueInArray(kEdges) + input.ConsumeIntegralInRange(-3, 3);
  for (int steps = input.ConsumeIntegralInRange(-3, 3); steps != 0; steps += steps > 0 ? -1 : 1)
    total = std::nextafter(total, steps > 0 ? std::numeric_limits<double>::infinity()
                                            : -std::numeric_limits<double>::infinity());
  return total;
}

void checkClockText(FuzzedDataProvider& input) {
  platform::DateTime time;
  time.hour = input.ConsumeIntegral<int>();
  time.minute = input.ConsumeIntegral<int>();
  time.second = input.ConsumeIntegral<int>();
  time.hundredth = input.ConsumeIntegral<int>();
  const std::string shown = FormatClock(time, input.ConsumeIntegral<int>());
  require(shown.size() <= kTimeSlotLength);
  require(std::isfinite(TimeToSecondsUnchecked(shown)));
}

}  // namespace
}  // namespace zrk

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zrk;
  // Every 8 bytes as a double, all bit patterns included (NaN, infinities,
  // subnormals); then the whole input as a text.
  for (std::size_t at = 0; at + sizeof(double) <= size && at < 64; at += sizeof(double)) {
    double seconds = 0.0;
    std::memcpy(&seconds, data + at, sizeof seconds);
    checkSecondsWritten(seconds);
  }
  checkTextRead(std::string_view(reinterpret_cast<const char*>(data), size));
  FuzzedDataProvider input(data, size);
  checkClockText(input);
  checkSecondsWritten(edgeTotal(input));
  return 0;
}
