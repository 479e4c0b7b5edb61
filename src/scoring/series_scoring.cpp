/*
 * Turns the event in memory into a series by adding the times of another race file.
 * SeriesDialogAndScoring gets the file's path, SeriesScoring reads and checks the file, and
 * ApplySeries pairs the records and rewrites the store in place. The places of matched records are
 * still those of the old race when ApplySeries returns, so PlaceByTimes has to follow a success.
 */
#include "scoring/series_scoring.h"

#include <string>

#include "app/entry_screen.h"
#include "app/event_path.h"
#include "app/file_dialog.h"
#include "app/menu_states.h"
#include "app/messages.h"
#include "app/program.h"
#include "base/cp437.h"
#include "core/race_time.h"
#include "finish/finish.h"
#include "scoring/other_event_file.h"
#include "scoring/series_match.h"

namespace zrk {
namespace {

// A year the file name can carry: one or two digits and nothing else.
bool usableYear(std::string_view year) {
  // The length test also turns away an empty year, for which all_of alone would be true.
  return (year.size() == 1 || year.size() == 2) &&
         std::all_of(year.begin(), year.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The record keeps its slot, name and class, so the indices of the others hold; with no place and
// no time it cannot match in a further series run.
void dropOut(ParticipantRecord& r) {
  r.STNR = 0;
  clearText(r.ZEIT);
  r.MA = 0;
  r.KLPLATZ = 0;
  r.PLATZ = 0;
}

void renameAsSeries(EventHeader& header, std::string_view otherYear) {
  if (usableYear(otherYear)) setText(header.JAHR, otherYear);
  const std::string year(text(header.JAHR));
  setText(header.LAUFBEZ, "SERIE");
  setText(header.DATEI, year + "SERIE");
  setText(header.TITEL, "SERIE '" + year);
}

}  // namespace

SeriesApplied ApplySeries(EventStore& store, std::span<const ParticipantRecord> other, std::string_view otherYear) {
  SeriesApplied applied;
  const int count = std::clamp<int>(store.count, 0, kMaxRecords);
  // Records count from 1 and the pairs from 0, so record k has its partner at k - 1.
  const std::span<ParticipantRecord> records = std::span(store.records).subspan(1, static_cast<std::size_t>(count));
  const SeriesPairs partner = PairSeriesRecords(other, records);
  for (const int p : partner) applied.pairs += p >= 0;
  if (applied.pairs == 0) return applied;

  // Own times are read before the loop overwrites ZEIT, and after the pair check, so that a run
  // without pairs reports no time over the limit.
  SecondsTable seconds{};
  applied.overLimit += ComputeAllSeconds(store, seconds);
  for (int k = 1; k <= count; ++k) {
    ParticipantRecord& r = store.record(k);
    const int p = partner[static_cast<std::size_t>(k - 1)];
    if (p < 0) {
      dropOut(r);
      continue;
    }
    const ParticipantRecord& o = other[static_cast<std::size_t>(p)];
    r.STNR = o.STNR;
    if (r.MA != o.MA) r.MA = 0;
    const LimitedSeconds added = TimeToSeconds(text(o.ZEIT));
    applied.overLimit += added.overLimit;
    double& sum = seconds[static_cast<std::size_t>(k)];
    sum += added.value;
    // Two times within the limit can still exceed it together: 3 000 000 s + 600 000 s becomes 61
    // s and adds one more message.
    if (sum > kTimeLimitSeconds) {
      ++applied.overLimit;
      sum = kOverLimitSeconds;
    }
    SecondsToTimeText(sum, r.ZEIT);
  }
  renameAsSeries(store.header, otherYear);
  return applied;
}

bool SeriesScoring(Program& program, std::string_view directory, std::string_view name) {
  const MessageContext context = program.messages();
  // A device error left from before belongs to what went before.
  TakeCriticalError(context);
  const OtherEventFile other = ReadOtherEventFile(program, directory, name);
  if (other.whole() && other.store->placed == 0) {
    MessageBox(context, msg::SeriesNeedsPlacedFile);
    return false;
  }
  // The device error is asked for first: with the operands swapped, a failed read would return
  // early and leave the error pending for a later step.
  if (TakeCriticalError(context) || other.status == OtherFileRead::ReadFailed) return false;
  if (other.readButNotWhole()) {
    MessageBox(context, msg::UnknownFormat);
    return false;
  }
  SeriesApplied applied;
  // A file that could not be opened skips this block, keeps zero pairs and ends in the same
  // message as a race without common participants.
  if (other.status == OtherFileRead::Read) {
    BusyNotice notice(program.console, "Öffne ZRK-Serien-Datei!"_cp);
    const EventStore& file = *other.store;
    applied = ApplySeries(program.store, std::span(file.records).subspan(1, static_cast<std::size_t>(file.count)),
                          text(file.header.JAHR));
  }
  for (int i = 0; i < applied.overLimit; ++i) MessageBox(context, msg::TimeLimit);
  if (applied.pairs == 0) {
    MessageBox(context, msg::NoIdenticalParticipants);
    return false;
  }
  ShowEventName(program);
  return true;
}

void SeriesDialogAndScoring(Program& program) {
  EventStore& store = program.store;
  const TextSlot<9> keptName = store.header.DATEI;
  const std::string keptDirectory = store.workingDirectory;
  const std::string chosen = cp437::upper(FileDialog(program, "  »Serienwertung«"_cp, "*.ZRK"));
  store.workingDirectory = keptDirectory;
  bool scored = false;
  if (!chosen.empty()) {
    const EventPathParts parts = SplitEventPath(chosen);
    scored = SeriesScoring(program, parts.directory, parts.name);
  }
  if (scored) {
    PlaceByTimes(program);
  } else {
    // On success DATEI must keep the series name set by renameAsSeries, so the old name comes back
    // only after a cancelled or failed run.
    store.header.DATEI = keptName;
    ShowEventName(program);
  }
  store.workingDirectory = keptDirectory;
  RefreshMenuStates(program);
}

}  // namespace zrk
