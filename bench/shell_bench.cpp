// The main screen: a full redraw of the entry screen, one paging step, and
// start-up to the first complete frame, all on the headless backend.
#include <benchmark/benchmark.h>

#include "app/entry_screen.h"
#include "app/paging.h"
#include "shell/startup.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace {

using zrk::test::TestProgram;

void fill(TestProgram& t, int n) {
  for (int i = 1; i <= n; ++i) t.addRecord(i, "Läufer", i);
}

void BM_FullEntryScreenRedraw(benchmark::State& state) {
  TestProgram t;
  fill(t, 900);
  int k = 1;
  for (auto _ : state) {
    zrk::ShowRecord(t.program(), k, true);
    k = k % 900 + 1;
    benchmark::DoNotOptimize(t.console.screen().cells().data());
  }
}
BENCHMARK(BM_FullEntryScreenRedraw);

void BM_PagingStep(benchmark::State& state) {
  TestProgram t;
  fill(t, 900);
  t->store.current = 1;
  int key = zrk::key::PgDn;
  for (auto _ : state) {
    if (t->store.current == 900) key = zrk::key::PgUp;
    if (t->store.current == 1) key = zrk::key::PgDn;
    zrk::Page(t.program(), key);
  }
}
BENCHMARK(BM_PagingStep);

void BM_StartUpToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    TestProgram t;
    t.startUp();
    t.console.present();
    benchmark::DoNotOptimize(t.backend.frames());
  }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

