// Team and series scoring on full fields: the four team tables of 900
// placed runners, linking 450 entries into 450, and a series of 900 against
// 900 (the indexed pairing, beside the plain scan over every pair it
// replaces).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "core/event_file.h"
#include "scoring/link_event_file.h"
#include "scoring/scoring.h"
#include "scoring/series_match.h"
#include "scoring/series_scoring.h"
#include "support/fake_host.h"
#include "ui/console.h"
#include "ui/headless_backend.h"

namespace zrk {
namespace {

std::string timeText(int seconds) {
  const auto two = [](int v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
  return std::to_string(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60) + ",5";
}

// `count` placed runners: every third without a team, the others in teams
// 1..99 of both sexes, names from a few hundred surnames in 58 classes.
void fillRace(EventStore& store, int count, int seed) {
  store.count = static_cast<std::int16_t>(count);
  store.placed = static_cast<std::int16_t>(count);
  store.current = 1;
  setText(store.header.JAHR, "96");
  for (int k = 1; k <= count; ++k) {
    ParticipantRecord& r = store.record(k);
    r = ParticipantRecord{};
    r.STNR = static_cast<std::int16_t>(k + seed);
    setText(r.NAME, "Name" + std::to_string((k * 7 + seed) % 400));
    setText(r.VORNAME, std::string(1, static_cast<char>('A' + k % 26)) + "rno");
    r.KL_IDX = static_cast<std::int16_t>(1 + k % 58);
    r.JG = static_cast<std::int16_t>(1940 + k % 60);
    setText(r.GESCHLECHT, k % 2 ? "M" : "W");
    r.MA = static_cast<std::int16_t>(k % 3 == 0 ? 0 : 1 + k % 99);
    r.PLATZ = static_cast<std::int16_t>(k);
    r.KLPLATZ = static_cast<std::int16_t>(1 + k / 58);
    setText(r.ZEIT, timeText(1800 + (k * 337 + seed) % 2700));
  }
}

void BM_TeamListFourTables(benchmark::State& state) {
  auto store = std::make_unique<EventStore>();
  fillRace(*store, kMaxRecords, 0);
  for (auto _ : state) benchmark::DoNotOptimize(TeamListFileBytes(*store));
}
BENCHMARK(BM_TeamListFourTables)->Unit(benchmark::kMicrosecond);

void BM_RankTeamsFourTables(benchmark::State& state) {
  auto store = std::make_unique<EventStore>();
  fillRace(*store, kMaxRecords, 0);
  for (auto _ : state)
    for (const TeamMode mode : {TeamMode::Time, TeamMode::Points})
      for (const TeamSex sex : {TeamSex::Men, TeamSex::Women})
        benchmark::DoNotOptimize(RankTeams(*store, mode, sex).count);
}
BENCHMARK(BM_RankTeamsFourTables)->Unit(benchmark::kMicrosecond);

// A whole program on the headless backend in a temporary directory.
struct HeadlessProgram {
  test::TempWorkDir dir;
  ui::HeadlessBackend backend;
  ui::Console console{backend};
  test::FakeHost fake;
  platform::Host host = fake.host();
  std::unique_ptr<Program> program = std::make_unique<Program>(console, host);
};

// 450 unplaced entries linked behind 450, read from the disk each time; the
// start numbers of the two halves do not meet, so no report is printed.
void BM_Link450Into450(benchmark::State& state) {
  HeadlessProgram h;
  auto other = std::make_unique<EventStore>();
  fillRace(*other, 450, 5000);
  other->placed = 0;
  const std::vector<std::uint8_t> image = encodeEventFile(*other);
  h.dir.writeFile("ANDERS.ZRK", std::string(image.begin(), image.end()));
  fillRace(h.program->store, 450, 0);
  for (auto _ : state) {
    h.program->store.count = 450;
    benchmark::DoNotOptimize(LinkEventFile(*h.program, "", "ANDERS"));
  }
}
BENCHMARK(BM_Link450Into450)->Unit(benchmark::kMicrosecond);

// Two races of 900 whose runners mostly meet under other start numbers.
struct TwoRaces {
  std::unique_ptr<EventStore> store = std::make_unique<EventStore>();
  std::unique_ptr<EventStore> other = std::make_unique<EventStore>();
  TwoRaces() {
    fillRace(*store, kMaxRecords, 0);
    fillRace(*other, kMaxRecords, 3);
  }
  std::span<const ParticipantRecord> mine() const { return std::span(store->records).subspan(1, kMaxRecords); }
  std::span<const ParticipantRecord> theirs() const { return std::span(other->records).subspan(1, kMaxRecords); }
};

void BM_SeriesPairs900Against900(benchmark::State& state) {
  const TwoRaces races;
  for (auto _ : state) benchmark::DoNotOptimize(PairSeriesRecords(races.theirs(), races.mine()));
}
BENCHMARK(BM_SeriesPairs900Against900)->Unit(benchmark::kMicrosecond);

void BM_SeriesPairsByScan900Against900(benchmark::State& state) {
  const TwoRaces races;
  for (auto _ : state) benchmark::DoNotOptimize(PairSeriesRecordsByScan(races.theirs(), races.mine()));
}
BENCHMARK(BM_SeriesPairsByScan900Against900)->Unit(benchmark::kMillisecond);

// The whole series step on the store (pairs, sums, drop-outs, renaming),
// on a fresh copy of the race each time.
void BM_ApplySeries900Against900(benchmark::State& state) {
  const TwoRaces races;
  auto store = std::make_unique<EventStore>();
  for (auto _ : state) {
    state.PauseTiming();
    *store = *races.store;
    state.ResumeTiming();
    benchmark::DoNotOptimize(ApplySeries(*store, races.theirs(), "96").pairs);
  }
}
BENCHMARK(BM_ApplySeries900Against900)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zrk
