#pragma once
// A race as an end-to-end test reads it back from the program's files: who
// is entered (in store order), who is placed (in place order) and how many
// times are captured. Reading checks what placing promises, so that a file
// whose places, class ranks or times are damaged reads as no race at all.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/event_store.h"

namespace zrk::test {

struct Entrant {
  int stnr = 0;
  std::string name, firstName;
  int year = 0;
  bool operator==(const Entrant&) const = default;
};

struct RaceState {
  std::vector<Entrant> entries;  // in store order
  std::vector<int> placedOrder;  // start numbers by place
  int times = 0;                 // captured times
  bool operator==(const RaceState&) const = default;
};

// What the event file holds of a race: all but the times list.
RaceState withoutTimes(RaceState race);
// "41 entries, 3 placed, 12 times".
std::string describe(const RaceState& race);

// A finish time as stopwatch mode 3 writes it: MM:SS,hh.
bool isHundredthsTime(std::string_view text);

// The race in `store` (its times left at 0), after checking places 1 to
// `placed` given once each, class ranks counted by place within each class,
// and a time for every finisher none earlier than the place before's; none,
// with why, when a check fails.
std::optional<RaceState> raceOf(const EventStore& store, std::string& why);
// The same for an event file on disk, decoded into `store`.
std::optional<RaceState> raceInEventFile(const std::filesystem::path& file, EventStore& store, std::string& why);
// The race in the one recovery copy in `directory` (copy-*.zrk), read as the
// next start reads it, with its times; none, with why, when there is not
// exactly one copy, or it is damaged, or a check fails.
std::optional<RaceState> raceInRecoveryCopy(const std::filesystem::path& directory, std::string& why);

}  // namespace zrk::test
