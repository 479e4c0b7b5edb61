// Another race's event file on arbitrary bytes, read as the program reads
// it when linking it to the race in memory and when scoring a series with
// it: from the file in the (in-memory) directory through the scratch copy to
// the race in memory, with the program's own commands. Afterwards every
// value of the race in memory is in range; what a command refused left the
// race as it was; a link appended the file's records after the race's own
// and changed nothing else; a series kept every record in its slot, placed
// anew by times.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/event_file.h"
#include "core/race_time.h"
#include "finish/finish.h"
#include "fuzz_check.h"
#include "fuzz_program.h"
#include "race_fixture.h"
#include "scoring/link_event_file.h"
#include "scoring/other_event_file.h"
#include "scoring/series_scoring.h"

namespace zrk {
namespace {

using fuzz::require;

constexpr std::string_view kDirectory = "C:\\RENNEN\\";
constexpr std::string_view kName = "ZWEI";
constexpr std::string_view kHostFile = "/RENNEN/ZWEI.ZRK";
constexpr int kHighestClassIndex = 58;

// The race in memory before a link: entered, nobody at the finish yet.
const EventStore& entered() {
  static const auto race = fuzz::raceOf(12, 0);
  return *race;
}

// The race in memory before a series: everybody placed, so that the seed
// files' runners of the same number are found in it.
const EventStore& finished() {
  static const auto race = fuzz::raceOf(120, 120);
  return *race;
}

template <std::size_t N>
bool ends(const TextSlot<N>& slot) {
  return text(slot).size() < N;
}

bool sameHeader(const EventHeader& a, const EventHeader& b) {
  return a.TITEL == b.TITEL && a.JAHR == b.JAHR && a.LAUFBEZ == b.LAUFBEZ && a.AKVORSATZ == b.AKVORSATZ &&
         a.DATEI == b.DATEI;
}

bool sameRace(const EventStore& a, const EventStore& b) {
  if (a.count != b.count || a.placed != b.placed || a.current != b.current || !sameHeader(a.header, b.header) ||
      a.classRankCounters != b.classRankCounters)
    return false;
  for (int k = 1; k <= a.count; ++k)
    if (!(a.record(k) == b.record(k))) return false;
  return true;
}

// A record the program may work with: a class index the tables have and a
// sex of one letter at most. A text from a file may fill its slot without a
// NUL; every reader of a slot stops at its width.
void checkRecord(const ParticipantRecord& r) {
  require(r.KL_IDX >= 0 && r.KL_IDX <= kHighestClassIndex);
  require(r.GESCHLECHT[1] == '\0');
}

void checkRace(const EventStore& store) {
  require(store.count >= 0 && store.count <= kMaxRecords);
  require(store.current >= (store.count > 0 ? 1 : 0) && store.current <= store.count);
  require(store.placed >= 0);
  for (int k = 1; k <= store.count; ++k) checkRecord(store.record(k));
}

// The scratch copy both commands work from.
void checkScratch(const OtherEventFile& other, std::size_t size) {
  require(other.status == OtherFileRead::Read);
  const EventStore& file = *other.store;
  if (other.layout == EventFileRead::BadVersion) {
    require(file.count == 0 && file.placed == 0);
    return;
  }
  require(kEventHeaderSize + kRecordSize * static_cast<std::size_t>(file.count) <= size || file.count == 0);
  checkRace(file);
}

void checkLink(const EventStore& before, const EventStore& after, const OtherEventFile& other, bool linked) {
  checkRace(after);
  const bool refused = other.layout == EventFileRead::BadVersion || other.store->placed > 0;
  require(linked == !refused);
  if (!linked) {
    require(sameRace(after, before));
    return;
  }
  const EventStore& file = *other.store;
  require(after.count == std::min(before.count + file.count, kMaxRecords));
  require(after.current == after.count);
  require(after.placed == before.placed && sameHeader(after.header, before.header));
  for (int k = 1; k <= before.count; ++k) require(after.record(k) == before.record(k));
  for (int i = 1; before.count + i <= after.count; ++i) {
    // The file's record, its age class derived afresh.
    ParticipantRecord linkedRecord = after.record(before.count + i);
    ParticipantRecord fileRecord = file.record(i);
    linkedRecord.KL_IDX = fileRecord.KL_IDX = 0;
    linkedRecord.KLASSE = fileRecord.KLASSE = {};
    require(linkedRecord == fileRecord);
  }
}

// After a series placed by times: every record in its slot; the placed ones
// have a time and the places 1..placed once each; the others no place.
void checkSeries(const EventStore& before, const EventStore& after, bool scored) {
  checkRace(after);
  if (!scored) {
    require(sameRace(after, before));
    return;
  }
  require(after.count == before.count);
  require(text(after.header.LAUFBEZ) == "SERIE");
  require(ends(after.header.DATEI) && text(after.header.DATEI) == std::string(text(after.header.JAHR)) + "SERIE");
  std::vector<bool> seen(static_cast<std::size_t>(after.count) + 1, false);
  int placed = 0;
  for (int k = 1; k <= after.count; ++k) {
    const ParticipantRecord& r = after.record(k);
    require(r.KL_IDX == before.record(k).KL_IDX && r.NAME == before.record(k).NAME);
    require(ends(r.ZEIT));
    const double seconds = TimeToSecondsUnchecked(text(r.ZEIT));
    require(seconds >= 0.0 && seconds <= kTimeLimitSeconds);
    if (r.PLATZ == 0) {
      require(r.KLPLATZ == 0);
      continue;
    }
    require(r.PLATZ >= 1 && r.PLATZ <= after.count && !seen[static_cast<std::size_t>(r.PLATZ)]);
    seen[static_cast<std::size_t>(r.PLATZ)] = true;
    require(seconds > 0.0);
    require(r.KLPLATZ >= 1 && r.KLPLATZ <= r.PLATZ);
    ++placed;
  }
  require(after.placed == placed);
}

}  // namespace
}  // namespace zrk

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zrk;
  static fuzz::FuzzProgram* const run = new fuzz::FuzzProgram(fuzz::kRaceYear);
  static auto before = std::make_unique<EventStore>();
  Program& program = run->program;
  run->putFile(kHostFile, std::string_view(reinterpret_cast<const char*>(data), size));

  const OtherEventFile other = ReadOtherEventFile(program, kDirectory, kName);
  checkScratch(other, size);

  *before = entered();
  program.store = *before;
  const bool linked = LinkEventFile(program, kDirectory, kName);
  checkLink(*before, program.store, other, linked);
  run->printer.jobs.clear();

  *before = finished();
  program.store = *before;
  const bool scored = SeriesScoring(program, kDirectory, kName);
  if (scored) PlaceByTimes(program);
  checkSeries(*before, program.store, scored);
  require(run->errors.pending() == platform::kNoCriticalError);
  return 0;
}
