// The placing on a full field: placing one start number, closing the gaps
// and placing everybody by their times, each as the store operation alone
// and as the operator runs it (headless screen, status line, redraw).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/program.h"
#include "core/race_time.h"
#include "finish/correction.h"
#include "finish/finish.h"
#include "finish/ranking.h"
#include "support/fake_host.h"
#include "ui/console.h"
#include "ui/headless_backend.h"

namespace zrk {
namespace {

// 900 placed records in 58 classes; the times have many equals (one in
// three shares its time with a neighbour) and are in no order.
void fillField(EventStore& store) {
  store.count = kMaxRecords;
  store.placed = kMaxRecords;
  store.current = 1;
  for (int k = 1; k <= kMaxRecords; ++k) {
    ParticipantRecord& r = store.record(k);
    r.STNR = static_cast<std::int16_t>(k);
    setText(r.NAME, "Mustermann");
    r.KL_IDX = static_cast<std::int16_t>(1 + k % 58);
    const int s = 1800 + (k * 337) % 2700 - (k % 3 == 0 ? 1 : 0) * 7;
    const std::string time = std::to_string(s / 3600) + ":" + std::to_string(s / 60 % 60 / 10) +
                             std::to_string(s / 60 % 10) + ":" + std::to_string(s % 60 / 10) +
                             std::to_string(s % 10) + "," + std::to_string(k % 10);
    setText(r.ZEIT, time);
    r.PLATZ = static_cast<std::int16_t>(k);
  }
}

// A whole program on the headless backend with a full field.
struct HeadlessProgram {
  ui::HeadlessBackend backend;
  ui::Console console{backend};
  test::FakeHost fake;
  platform::Host host = fake.host();
  std::unique_ptr<Program> program = std::make_unique<Program>(console, host);

  HeadlessProgram() { fillField(program->store); }
};

void BM_PlaceStoreByTimes(benchmark::State& state) {
  auto store = std::make_unique<EventStore>();
  fillField(*store);
  SecondsTable seconds{};
  for (auto _ : state) {
    ComputeAllSeconds(*store, seconds);
    benchmark::DoNotOptimize(PlaceStoreByTimes(*store, seconds));
  }
  state.SetItemsProcessed(state.iterations() * kMaxRecords);
}
BENCHMARK(BM_PlaceStoreByTimes);

void BM_PlaceByTimes(benchmark::State& state) {
  HeadlessProgram h;
  for (auto _ : state) {
    PlaceByTimes(*h.program);
    benchmark::DoNotOptimize(h.program->store.placed);
  }
  state.SetItemsProcessed(state.iterations() * kMaxRecords);
}
BENCHMARK(BM_PlaceByTimes);

// Places with gaps and a doubled place near the top, so that the shift moves
// nearly every place; the store is set up afresh outside the timing.
void BM_RenumberStorePlaces(benchmark::State& state) {
  auto messy = std::make_unique<EventStore>();
  fillField(*messy);
  for (int k = 1; k <= kMaxRecords; ++k) messy->record(k).PLATZ = static_cast<std::int16_t>(k + k / 10);
  messy->record(3).PLATZ = messy->record(2).PLATZ;
  messy->placed = messy->record(kMaxRecords).PLATZ;
  auto store = std::make_unique<EventStore>();
  for (auto _ : state) {
    state.PauseTiming();
    *store = *messy;
    state.ResumeTiming();
    benchmark::DoNotOptimize(RenumberStorePlaces(*store));
  }
  state.SetItemsProcessed(state.iterations() * kMaxRecords);
}
BENCHMARK(BM_RenumberStorePlaces);

void BM_RenumberPlaces(benchmark::State& state) {
  HeadlessProgram h;
  for (auto _ : state) {
    RenumberPlaces(*h.program);
    benchmark::DoNotOptimize(h.program->store.placed);
  }
}
BENCHMARK(BM_RenumberPlaces);

// The worst case at the line: the number of the last record of a full
// field, shown beside the placing window at once.
void BM_PlaceStartNumber(benchmark::State& state) {
  HeadlessProgram h;
  EventStore& store = h.program->store;
  store.placed = 0;
  for (int k = 1; k <= kMaxRecords; ++k) store.record(k).PLATZ = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PlaceStartNumber(*h.program, kMaxRecords, "0:31:02"));
    store.record(kMaxRecords).PLATZ = 0;
    store.placed = 0;
  }
}
BENCHMARK(BM_PlaceStartNumber);

}  // namespace
}  // namespace zrk
