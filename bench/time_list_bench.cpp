// The times list at the finish line: the CPU one captured time costs, with
// the redraw of the list and the frame handed to the backend; and the same
// with its line printed. Each must stay far below the tenth of a second
// between two runners (the aim: well under 0.1 ms).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/recovery_copy.h"
#include "core/time_list.h"
#include "finish/time_list_screen.h"
#include "finish/time_list_window.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace {

using zrk::test::TestProgram;

void captureLoop(benchmark::State& state, bool printerReady, bool recoveryCopy = false) {
  TestProgram t;
  zrk::Program& program = t.program();
  // The recovery copy is brought up to date while the program waits for
  // input, not on the key's path: with it on, the capture runs the same code.
  if (recoveryCopy) program.recovery = zrk::RecoveryCopy::open(program.host.files, t.dir.path() / "recovery");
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

void BM_CaptureTimeWithTheRecoveryCopy(benchmark::State& state) { captureLoop(state, true, true); }
BENCHMARK(BM_CaptureTimeWithTheRecoveryCopy)->Unit(benchmark::kMicrosecond);

// What the wait after a burst of captures costs: the state of a full field
// and a long times list encoded, compared with the last copy and handed to
// the writer thread (the disk is the thread's). Once per pause in the
// input, never once per key.
void BM_RecoveryCopyAfterABurst(benchmark::State& state) {
  TestProgram t;
  zrk::Program& program = t.program();
  program.recovery = zrk::RecoveryCopy::open(program.host.files, t.dir.path() / "recovery");
  for (int k = 1; k <= zrk::kMaxRecords; ++k) t.addRecord(k, "Teilnehmer");
  for (int i = 0; i < 500; ++i) zrk::appendTime(program.timeList, "12:34,56");
  zrk::Program& p = program;
  for (auto _ : state) {
    zrk::appendTime(p.timeList, "12:35,00");  // the burst changed the state
    p.recovery->update(p.store, p.timeList);
    if (p.timeList.timeListCount >= zrk::kTimeListCapacity) {
      state.PauseTiming();
      p.recovery->flush();
      p.timeList.timeListCount = 500;
      state.ResumeTiming();
    }
  }
  p.recovery->flush();
}
BENCHMARK(BM_RecoveryCopyAfterABurst)->Unit(benchmark::kMicrosecond);

}  // namespace
