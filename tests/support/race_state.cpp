/*
 * Rebuilds a race from decoded files and refuses it at the first inconsistency, with the reason in
 * `why`. Both file readers read the bytes whole, decode them into an EventStore and hand it to
 * raceOf(), which walks the records once to collect entrants and index them by place, then walks
 * the places to check class ranks and times. The recovery path alone fills in the number of
 * captured times, after raceOf() has accepted the store.
 */
#include "support/race_state.h"

#include <algorithm>
#include <map>
#include <memory>
#include <span>
#include <sstream>
#include <system_error>

#include "core/event_file.h"
#include "core/race_time.h"
#include "core/recovery_journal.h"
#include "core/time_list.h"
#include "support/file_text.h"

namespace zrk::test {
namespace {

namespace fs = std::filesystem;

// The view borrows the string's bytes, so `bytes` has to outlive the decoding.
std::span<const std::uint8_t> spanOf(const std::string& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

}  // namespace

RaceState withoutTimes(RaceState race) {
  race.times = 0;
  return race;
}

std::string describe(const RaceState& race) {
  std::ostringstream out;
  out << race.entries.size() << " entries, " << race.placedOrder.size() << " placed, " << race.times << " times";
  return out.str();
}

bool isHundredthsTime(std::string_view text) {
  return text.size() == 8 && text[2] == ':' && text[5] == ',' &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == ':' || c == ','; });
}

std::optional<RaceState> raceOf(const EventStore& store, std::string& why) {
  RaceState race;
  // Slot p holds the number of the record at place p, and 0 means free; slot 0 stays unused. A
  // negative `placed` still gives a vector of one slot.
  std::vector<int> byPlace(static_cast<std::size_t>(std::max<int>(store.placed, 0)) + 1, 0);
  for (int k = 1; k <= store.count; ++k) {
    const ParticipantRecord& r = store.record(k);
    race.entries.push_back({r.STNR, std::string(text(r.NAME)), std::string(text(r.VORNAME)), r.JG});
    if (r.PLATZ == 0) continue;
    if (r.PLATZ < 0 || r.PLATZ > store.placed || byPlace[static_cast<std::size_t>(r.PLATZ)] != 0) {
      why = "place " + std::to_string(r.PLATZ) + " of record " + std::to_string(k) + " is out of order";
      return std::nullopt;
    }
    byPlace[static_cast<std::size_t>(r.PLATZ)] = k;
  }
  std::map<int, int> rankInClass;
  double previous = 0;
  for (int p = 1; p <= store.placed; ++p) {
    const int k = byPlace[static_cast<std::size_t>(p)];
    if (k == 0) {
      why = "place " + std::to_string(p) + " is missing";
      return std::nullopt;
    }
    const ParticipantRecord& r = store.record(k);
    race.placedOrder.push_back(r.STNR);
    // Ranks count on separately for each KL_IDX: places 1, 2, 3 in classes 4, 7, 4 need KLPLATZ 1,
    // 1, 2.
    if (r.KLPLATZ != ++rankInClass[r.KL_IDX]) {
      why = "class rank " + std::to_string(r.KLPLATZ) + " at place " + std::to_string(p);
      return std::nullopt;
    }
    const std::string_view zeit = text(r.ZEIT);
    const double seconds = TimeToSecondsUnchecked(zeit);
    // Equal times pass, since two finishers may share one; a time below the previous place's
    // fails.
    if (!isHundredthsTime(zeit) || seconds < previous) {
      why = "time \"" + std::string(zeit) + "\" at place " + std::to_string(p);
      return std::nullopt;
    }
    previous = seconds;
  }
  return race;
}

std::optional<RaceState> raceInEventFile(const fs::path& file, EventStore& store, std::string& why) {
  const std::string bytes = readWhole(file);
  if (decodeEventFile(spanOf(bytes), store) != EventFileRead::Ok) {
    why = "the event file (" + std::to_string(bytes.size()) + " bytes) does not decode";
    return std::nullopt;
  }
  return raceOf(store, why);
}

std::optional<RaceState> raceInRecoveryCopy(const fs::path& directory, std::string& why) {
  std::vector<fs::path> copies;
  std::error_code error;
  // With `error` passed, a directory that can't be opened yields no entries instead of throwing,
  // and is then reported as 0 copies.
  for (const auto& e : fs::directory_iterator(directory, error))
    if (e.path().extension() == ".zrk" && e.path().filename().string().starts_with("copy-"))
      copies.push_back(e.path());
  if (copies.size() != 1) {
    why = std::to_string(copies.size()) + " copies in " + directory.string();
    return std::nullopt;
  }
  const std::string bytes = readWhole(copies.front());
  auto store = std::make_unique<EventStore>();
  TimeList times;
  if (decodeRecoveryCopy(spanOf(bytes), *store, times) != RecoveryRead::Ok) {
    why = "the copy (" + std::to_string(bytes.size()) + " bytes) is damaged";
    return std::nullopt;
  }
  std::optional<RaceState> race = raceOf(*store, why);
  if (race) race->times = times.timeListCount;
  return race;
}

}  // namespace zrk::test
