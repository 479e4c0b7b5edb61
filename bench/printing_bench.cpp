// The result list of 900 placed participants: its pages formatted into the
// in-memory printer (the entries, the page headings and the job ends, no
// screen), and the whole print with its prompt and the questions between the
// pages answered on the headless backend.
#include <benchmark/benchmark.h>

#include <string>

#include "base/cp437.h"
#include "printing/printing.h"
#include "printing/result_list.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace {

using zrk::operator""_cp;
using zrk::test::TestProgram;

void fill(TestProgram& t) {
  zrk::setText(t->store.header.TITEL, "Volkslauf rund um den Stausee");
  zrk::setText(t->printing.profile.command(1).name, "SEITE");
  zrk::setText(t->printing.profile.command(2).name, "FETT");
  zrk::setText(t->printing.profile.command(3).name, "FETT!");
  for (int i = 1; i <= zrk::kMaxRecords; ++i) {
    zrk::ParticipantRecord& r = t.addRecord(i, "Müller-Lüdenscheidt", i);  // converted to CP437 there
    zrk::setText(r.VORNAME, "Friedrich");
    zrk::setText(r.VEREIN, "LG Stausee-Nord e.V."_cp);
    zrk::setText(r.ZEIT, "1:02:03,45");
    zrk::setText(r.KLASSE, "M40");
    r.JG = 1960;
    r.KLPLATZ = static_cast<std::int16_t>(i % 90 + 1);
  }
}

// Every page of the list, formatted and ended as a job, without the screen.
void BM_ResultListPages900(benchmark::State& state) {
  TestProgram t;
  fill(t);
  for (auto _ : state) {
    t.fake.printer.jobs.clear();
    zrk::ResultListEntries entries(t->store, 1);
    while (entries.keysRemain()) {
      zrk::ListPage page(t.program());
      while (entries.keysRemain()) {
        entries.writeNextKey(page);
        if (entries.pageFull(page)) break;
      }
      zrk::PrintText(t.program(), "\f");
      zrk::EndPrintJob(t.program());
    }
    benchmark::DoNotOptimize(t.fake.printer.jobs.data());
  }
  state.counters["pages"] = static_cast<double>(t.fake.printer.jobs.size());
}
BENCHMARK(BM_ResultListPages900)->Unit(benchmark::kMicrosecond);

// The command as the operator runs it: prompt, 17 pages, 16 questions.
void BM_PrintResultList900(benchmark::State& state) {
  TestProgram t;
  fill(t);
  for (auto _ : state) {
    state.PauseTiming();
    t.fake.printer.jobs.clear();
    for (int i = 0; i < 17; ++i) t.backend.key(zrk::key::Enter);
    state.ResumeTiming();
    zrk::PrintResultList(t.program());
  }
  state.counters["pages"] = static_cast<double>(t.fake.printer.jobs.size());
}
BENCHMARK(BM_PrintResultList900)->Unit(benchmark::kMicrosecond);

}  // namespace
