/*
 * Formats the clock reading for a key's arrival and overwrites the shared timeText with it.
 */
#include "finish/key_clock.h"

#include "app/program.h"
#include "core/race_time.h"

namespace zrk {

void ReadClockAtKey(Program& program, const ui::Event& key) {
  const platform::DateTime reading = program.host.clock.readAt(key.arrival);
  setText(program.finish.timeText, FormatClock(reading, program.settings.stopwatchMode));
}

}  // namespace zrk
