// The recovery copy at the finish line: a full field of 900 entrants, then
// one time captured after another up to 999, each handed to the copy and
// waited for, as when the runners come in one by one. Reported per captured
// time: the bytes the program wrote (every write call of the process, as
// the kernel counts them) and the CPU of the threads other than the main
// one (the writer's), so that the figure holds whatever the copy does
// inside.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "app/recovery_copy.h"
#include "core/event_store.h"
#include "core/time_list.h"
#include "platform/host_file_system.h"
#include "support/fake_host.h"

namespace {

// Bytes handed to write() by the whole process so far.
std::uint64_t bytesWrittenByProcess() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value)
    if (key == "wchar:") return value;
  return 0;
}

double seconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// CPU of every thread but the calling one.
double otherThreadsCpu() { return seconds(CLOCK_PROCESS_CPUTIME_ID) - seconds(CLOCK_THREAD_CPUTIME_ID); }

std::unique_ptr<zrk::EventStore> fullField() {
  auto store = std::make_unique<zrk::EventStore>();
  for (int k = 1; k <= zrk::kMaxRecords; ++k) {
    zrk::ParticipantRecord& r = store->record(k);
    r.STNR = static_cast<std::int16_t>(k);
    zrk::setText(r.NAME, "Teilnehmer");
    zrk::setText(r.VORNAME, "Vorname");
    zrk::setText(r.VEREIN, "Verein");
    r.JG = 1970;
  }
  store->count = zrk::kMaxRecords;
  return store;
}

void BM_RecoveryCopyPerCapturedTime(benchmark::State& state) {
  zrk::test::TempWorkDir dir;
  zrk::platform::HostFileSystem files;
  auto copy = zrk::RecoveryCopy::open(files, dir.path() / "recovery");
  if (!copy) {
    state.SkipWithError("no recovery copy");
    return;
  }
  const auto store = fullField();
  zrk::TimeList times;
  copy->update(*store, times);
  copy->flush();
  long captured = 0;
  double bytes = 0;
  double cpu = 0;
  for (auto _ : state) {
    if (times.timeListCount == zrk::kTimeListCapacity) {
      state.PauseTiming();
      zrk::clearTimeList(times);
      copy->update(*store, times);
      copy->flush();
      state.ResumeTiming();
    }
    const std::uint64_t bytesBefore = bytesWrittenByProcess();
    const double cpuBefore = otherThreadsCpu();
    zrk::appendTime(times, "1:23:45,67");
    copy->update(*store, times);
    copy->flush();
    bytes += static_cast<double>(bytesWrittenByProcess() - bytesBefore);
    cpu += otherThreadsCpu() - cpuBefore;
    ++captured;
  }
  state.counters["bytes_per_time"] = bytes / static_cast<double>(captured);
  state.counters["writer_cpu_us_per_time"] = cpu * 1e6 / static_cast<double>(captured);
  state.SetItemsProcessed(captured);
}
BENCHMARK(BM_RecoveryCopyPerCapturedTime)->Unit(benchmark::kMicrosecond)->Iterations(999);

}  // namespace
