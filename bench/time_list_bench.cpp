// The times list at the finish line: the CPU one captured time costs, with
// the redraw of the list and the frame handed to the backend; and the same
// with its line printed. Each must stay far below the tenth of a second
// between two runners (the aim: well under 0.1 ms).
#include <benchmark/benchmark.h>

#include "core/time_list.h"
#include "finish/time_list_screen.h"
#include "finish/time_list_window.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace {

using zrk::test::TestProgram;

void captureLoop(benchmark::State& state, bool printerReady) {
  TestProgram t;
  zrk::Program& program = t.program();
  program.settings.stopwatchMode = 3;
  // The tone is the terminal's bell and a wait, no CPU; the headless backend
  // would only keep a record of each.
  program.settings.beepOn = false;
  t.fake.printer.statusByte = printerReady ? zrk::platform::kPrinterReady : 0;
  zrk::timelist::OpenTimeListWindow(program);
  zrk::ui::Event enter;
  enter.key = zrk::key::Enter;
  for (auto _ : state) {
    if (program.timeList.timeListCount == zrk::kTimeListCapacity) {
      state.PauseTiming();
      zrk::clearTimeList(program.timeList);
      t.fake.printer.jobs.clear();
      state.ResumeTiming();
    }
    t.fake.hostClock.advance(1);
    zrk::CaptureTime(program, enter);
    zrk::timelist::ShowCaptureView(program);
    t.console.present();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_CaptureTime(benchmark::State& state) { captureLoop(state, false); }
BENCHMARK(BM_CaptureTime)->Unit(benchmark::kMicrosecond);

void BM_CaptureTimeWithItsPrintedLine(benchmark::State& state) { captureLoop(state, true); }
BENCHMARK(BM_CaptureTimeWithItsPrintedLine)->Unit(benchmark::kMicrosecond);

}  // namespace
