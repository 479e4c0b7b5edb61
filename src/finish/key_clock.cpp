#include "finish/key_clock.h"

#include "app/program.h"
#include "core/race_time.h"

namespace zrk {

std::optional<std::chrono::steady_clock::time_point> KeyArrival(const ui::Event&) { return std::nullopt; }

void ReadClockAtKey(Program& program, std::optional<std::chrono::steady_clock::time_point> arrival) {
  const platform::RaceClock& clock = program.host.clock;
  const platform::DateTime reading = arrival ? clock.readAt(*arrival) : clock.now();
  setText(program.timeText, FormatClock(reading, program.settings.stopwatchMode));
}

}  // namespace zrk
