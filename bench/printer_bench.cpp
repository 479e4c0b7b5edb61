// Handing print jobs to CUPS. Ending a page (endJob) returns once the
// spooler holds it, so that a print command learns the fate of every page;
// the line printed at a capture (endLineJob) only queues it for the port's
// sender thread, so no key ever waits on the spooler.
//
//   BM_CupsEndJob          endJob() on the caller's thread for a page of the
//                          result list: until the private cupsd holds it
//   BM_CupsEndLineJob      endLineJob() on the caller's thread for the line of
//                          a capture (the key path), the sender busy with the
//                          lines before it
//   BM_CupsJobThroughSpooler  the time per job until the scheduler holds the
//                          bytes (pages handed in batches of 16, then waited for)
//   BM_CupsEndJobHungSpooler  endLineJob() while the spooler takes connections
//                          and never answers a single request
//   BM_CupsOneJobHeld      one print command of one page through the port,
//                          from its readiness check to the job held by cupsd
//                          (port_ms), against the yardstick in the same run: a
//                          libcups client of its own that keeps its connection,
//                          destination and its info and submits the same page
//                          (client_ms), and their ratio
//
// The private scheduler listens on a Unix socket in a temporary directory;
// its raw queue sends each job to a capture device on 127.0.0.1. A machine
// without cupsd skips all but the hung spooler.
#include <benchmark/benchmark.h>
#include <cups/cups.h>
#include <sys/socket.h>

#include <chrono>
#include <memory>
#include <string>

#include "base/cp437.h"
#include "platform/cups_printer.h"
#include "platform/device_errors.h"
#include "platform/printer_queue_state.h"
#include "support/cups_sandbox.h"

namespace {

using namespace std::chrono_literals;
using zrk::operator""_cp;
using zrk::platform::CupsPrinter;
using zrk::platform::CupsPrinterOptions;
using zrk::platform::DeviceErrors;
using zrk::test::CaptureListener;
using zrk::test::CupsSandbox;

constexpr int kBatch = 16;  // pages handed before waiting for the spooler

// A page as the result list writes it: the page commands, the heading and
// 53 entry lines in code page 437, a form feed (about 4.6 KB).
void writePage(zrk::platform::PrinterPort& printer) {
  printer.writeCommand(std::string("\x1b" "C") + '\0' + "H\x1b" "E");
  printer.write("   Volkslauf am Schluchsee\n\r"_cp);
  printer.writeCommand("\x1b" "F");
  printer.write("\n\r" + std::string(78, '\xCD') + "\n\r");
  printer.write("     Name, Vorname            Verein               Zeit       Jg    Kl./Rang  \n\r\n\r");
  for (int place = 1; place <= 53; ++place) {
    char number[8];
    std::snprintf(number, sizeof number, "%3d. ", place % 1000);
    printer.write(number);
    printer.write("Müller-Lüdenscheidt, Fri LG Überlingen        0:41:07,93 1975  M40     3\n\r"_cp);
  }
  printer.write("\f");
}

// The scheduler with its raw queue as the default, or why there is none.
struct Spooler {
  std::string whyNot;
  CaptureListener device;
  std::unique_ptr<CupsSandbox> sandbox;

  Spooler() {
    sandbox = CupsSandbox::start(whyNot);
    if (!sandbox) return;
    if (!device.ok() || !sandbox->addRawQueue("nadel", device.uri()) || !sandbox->run({"lpadmin", "-d", "nadel"})) {
      whyNot = "the capture queue could not be set up";
      sandbox.reset();
    }
  }
};

// Waits for the sender; reports a failed job or a spooler that did not
// catch up as the benchmark's error.
bool settled(benchmark::State& state, CupsPrinter& printer, DeviceErrors& errors) {
  if (!printer.settle(10s)) {
    state.SkipWithError("the spooler did not take the jobs within 10 s");
    return false;
  }
  if (errors.pending() != zrk::platform::kNoCriticalError) {
    state.SkipWithError("the spooler refused a job");
    return false;
  }
  return true;
}

void BM_CupsEndJob(benchmark::State& state) {
  Spooler spooler;
  if (!spooler.sandbox) {
    state.SkipWithError(spooler.whyNot.c_str());
    return;
  }
  DeviceErrors errors;
  CupsPrinter printer(errors);
  if (!settled(state, printer, errors) || printer.status() != zrk::platform::kPrinterReady) {
    state.SkipWithError("the capture queue is not ready");
    return;
  }
  int inBatch = 0;
  for (auto _ : state) {
    state.PauseTiming();
    writePage(printer);
    state.ResumeTiming();
    benchmark::DoNotOptimize(printer.endJob());
    if (++inBatch == kBatch) {
      state.PauseTiming();
      inBatch = 0;
      if (!settled(state, printer, errors)) break;
      state.ResumeTiming();
    }
  }
  state.counters["jobs"] = static_cast<double>(state.iterations());
}
BENCHMARK(BM_CupsEndJob)->Iterations(20 * kBatch)->Unit(benchmark::kMicrosecond);

void BM_CupsEndLineJob(benchmark::State& state) {
  Spooler spooler;
  if (!spooler.sandbox) {
    state.SkipWithError(spooler.whyNot.c_str());
    return;
  }
  DeviceErrors errors;
  CupsPrinter printer(errors);
  if (printer.status() != zrk::platform::kPrinterReady) {
    state.SkipWithError("the capture queue is not ready");
    return;
  }
  int inBatch = 0;
  for (auto _ : state) {
    state.PauseTiming();
    printer.write("                12. __________  0:41:07,93\n\r\n\r");
    state.ResumeTiming();
    benchmark::DoNotOptimize(printer.endLineJob());
    if (++inBatch == kBatch) {
      state.PauseTiming();
      inBatch = 0;
      if (!settled(state, printer, errors)) break;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_CupsEndLineJob)->Iterations(20 * kBatch)->Unit(benchmark::kMicrosecond);

void BM_CupsJobThroughSpooler(benchmark::State& state) {
  Spooler spooler;
  if (!spooler.sandbox) {
    state.SkipWithError(spooler.whyNot.c_str());
    return;
  }
  DeviceErrors errors;
  CupsPrinter printer(errors);
  if (!settled(state, printer, errors)) return;
  for (auto _ : state) {
    for (int page = 0; page < kBatch; ++page) {
      writePage(printer);
      printer.endJob();
    }
    if (!settled(state, printer, errors)) break;
  }
  const auto jobs = static_cast<double>(state.iterations() * kBatch);
  state.counters["per_job"] = benchmark::Counter(jobs, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Every job also reached the device.
  const auto delivered = spooler.device.waitForJobs(static_cast<std::size_t>(jobs), 10000ms).size();
  state.counters["delivered"] = static_cast<double>(delivered);
}
BENCHMARK(BM_CupsJobThroughSpooler)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CupsEndJobHungSpooler(benchmark::State& state) {
  zrk::test::TempDir dir;
  zrk::test::SilentSocket hung(dir.path() + "/hung.sock");
  if (!hung.ok()) {
    state.SkipWithError("no socket for the hung spooler");
    return;
  }
  zrk::test::CupsClientEnvironment environment(hung.path(), dir.path(), dir.path());
  DeviceErrors errors;
  CupsPrinterOptions options;
  options.requestTimeout = 1000ms;
  options.maxWaitingJobs = 1 << 16;
  CupsPrinter printer(errors, options);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    state.PauseTiming();
    printer.write("                12. __________  0:41:07,93\n\r\n\r");
    state.ResumeTiming();
    benchmark::DoNotOptimize(printer.endLineJob());
  }
  // The spooler has not answered anything yet: the first request is still
  // within its timeout.
  const auto elapsed = std::chrono::steady_clock::now() - start;
  state.counters["loop_ms"] = std::chrono::duration<double, std::milli>(elapsed).count();
  state.counters["not_ready"] = printer.lastStatus() == zrk::platform::kPrinterNotReady ? 1 : 0;
}
BENCHMARK(BM_CupsEndJobHungSpooler)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// One print command of one page through the port (a fresh look at the
// queue, the page, its end once cupsd holds it) against the same page sent
// by a kept-connection libcups client, alternating in the same run.
void BM_CupsOneJobHeld(benchmark::State& state) {
  Spooler spooler;
  if (!spooler.sandbox) {
    state.SkipWithError(spooler.whyNot.c_str());
    return;
  }
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 3000, nullptr);
  cups_dest_t* dest = http ? cupsGetNamedDest(http, nullptr, nullptr) : nullptr;
  cups_dinfo_t* info = dest ? cupsCopyDestInfo(http, dest) : nullptr;
  DeviceErrors errors;
  CupsPrinter printer(errors);
  if (!info || printer.status() != zrk::platform::kPrinterReady) {
    state.SkipWithError("no destination");
    return;
  }
  // The same page's bytes, as a raw queue gets them from the port.
  zrk::platform::MemoryPrinter memory;
  writePage(memory);
  const std::vector<std::uint8_t>& page = memory.pending().bytes;
  using Clock = std::chrono::steady_clock;
  Clock::duration port{}, client{};
  for (auto _ : state) {
    writePage(printer);
    auto start = Clock::now();
    if (printer.status() != zrk::platform::kPrinterReady || !printer.endJob()) {
      state.SkipWithError("the job did not reach the spooler");
      break;
    }
    port += Clock::now() - start;
    start = Clock::now();
    int id = 0;
    bool ok = cupsCreateDestJob(http, dest, info, &id, "ZRK", 0, nullptr) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    ok = ok && cupsStartDestDocument(http, dest, info, id, "ZRK", CUPS_FORMAT_RAW, 0, nullptr, 1) ==
                   HTTP_STATUS_CONTINUE;
    ok = ok && cupsWriteRequestData(http, reinterpret_cast<const char*>(page.data()), page.size()) ==
                   HTTP_STATUS_CONTINUE;
    ok = ok && cupsFinishDestDocument(http, dest, info) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    client += Clock::now() - start;
    if (!ok) {
      state.SkipWithError("the kept client's job did not reach the spooler");
      break;
    }
  }
  const double n = static_cast<double>(state.iterations());
  const double portMs = std::chrono::duration<double, std::milli>(port).count() / n;
  const double clientMs = std::chrono::duration<double, std::milli>(client).count() / n;
  state.counters["port_ms"] = portMs;
  state.counters["client_ms"] = clientMs;
  state.counters["ratio"] = clientMs > 0 ? portMs / clientMs : 0;
  cupsFreeDestInfo(info);
  cupsFreeDests(1, dest);
  httpClose(http);
}
BENCHMARK(BM_CupsOneJobHeld)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
