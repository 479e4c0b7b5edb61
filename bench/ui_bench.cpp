// The costs on the path of every key: the console's round trip through a
// backend, and redrawing the whole screen.
#include <benchmark/benchmark.h>

#include <string>

#include "ui/console.h"
#include "ui/headless_backend.h"
#include "ui/keys.h"

namespace {

using namespace zrk::ui;

void BM_KeyThroughConsole(benchmark::State& state) {
  HeadlessBackend backend;
  Console console(backend);
  for (auto _ : state) {
    backend.key('a');
    benchmark::DoNotOptimize(console.nextEvent());
  }
}
BENCHMARK(BM_KeyThroughConsole);

void BM_FullScreenWrite(benchmark::State& state) {
  Screen screen;
  const std::string lines[2] = {std::string(kColumns, 'x'), std::string(kColumns, 'y')};
  int flip = 0;
  for (auto _ : state) {
    // Alternate the content so every write really changes every cell.
    for (int row = 0; row < kRows; ++row) screen.write(0, row, lines[flip], 0x1E);
    flip ^= 1;
    benchmark::DoNotOptimize(screen.generation());
  }
}
BENCHMARK(BM_FullScreenWrite);

}  // namespace
