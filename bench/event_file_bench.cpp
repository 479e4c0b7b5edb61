// Saving and opening the event file of a full field (900 records) through
// the commands, temporary file, sync and rename included, on the headless
// backend in a temporary directory.
#include <benchmark/benchmark.h>

#include "shell/event_file_commands.h"
#include "core/event_store.h"
#include "app/new_event.h"
#include "support/test_program.h"

namespace {

using zrk::test::TestProgram;

void fullField(TestProgram& t) {
  for (int i = 1; i <= zrk::kMaxRecords; ++i) t.addRecord(i, "Läufer", i);
  zrk::setText(t->store.header.DATEI, "VOLL");
}

void BM_SaveFullEventFile(benchmark::State& state) {
  TestProgram t;
  fullField(t);
  for (auto _ : state) benchmark::DoNotOptimize(zrk::SaveEventFile(t.program()));
  state.SetItemsProcessed(state.iterations() * zrk::kMaxRecords);
}
BENCHMARK(BM_SaveFullEventFile)->Unit(benchmark::kMillisecond);

void BM_OpenFullEventFile(benchmark::State& state) {
  TestProgram t;
  fullField(t);
  if (!zrk::SaveEventFile(t.program())) state.SkipWithError("the event file could not be saved");
  for (auto _ : state) {
    zrk::NewEvent(t.program());
    zrk::setText(t->store.header.DATEI, "VOLL");
    benchmark::DoNotOptimize(zrk::OpenEventFile(t.program(), ""));
  }
  state.SetItemsProcessed(state.iterations() * zrk::kMaxRecords);
}
BENCHMARK(BM_OpenFullEventFile)->Unit(benchmark::kMillisecond);

}  // namespace
