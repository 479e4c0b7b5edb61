// The further printed lists over 900 participants: each list's order built
// and all its pages formatted into the in-memory printer (entries and job
// ends, no screen), and two whole prints with their prompt and the questions
// between the pages answered on the headless backend.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "base/cp437.h"
#include "printing/alpha_list.h"
#include "printing/class_list.h"
#include "printing/number_list.h"
#include "printing/prefix_list.h"
#include "printing/printing.h"
#include "printing/report_list.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace {

using zrk::operator""_cp;
using zrk::test::TestProgram;

constexpr std::array<const char*, 12> kSurnames = {"Müller", "Maier",  "Ärger",  "Öztürk", "Schmidt", "Lang",
                                                   "Zander", "Bauer",  "Übel",   "Weiß",   "Hoffmann", "Kraus"};

// 900 entrants in 58 classes, ranked within each class, the start numbers
// in no order.
void fill(TestProgram& t) {
  zrk::setText(t->store.header.TITEL, "Volkslauf rund um den Stausee");
  zrk::setText(t->store.header.AKVORSATZ, "AK-");
  zrk::setText(t->printing.profile.command(1).name, "SEITE");
  zrk::setText(t->printing.profile.command(2).name, "FETT");
  zrk::setText(t->printing.profile.command(3).name, "FETT!");
  for (int i = 1; i <= zrk::kMaxRecords; ++i) {
    const std::string name = std::string(kSurnames[static_cast<std::size_t>(i) % kSurnames.size()]) + "-Lüdenscheidt";
    zrk::ParticipantRecord& r = t.addRecord((i * 7919) % 29999 + 1, name, i);  // converted to CP437 there
    zrk::setText(r.VORNAME, "Friedrich");
    zrk::setText(r.STRASSE, "Am Stausee 12"_cp);
    zrk::setText(r.ORT, "12345 Nordheim"_cp);
    zrk::setText(r.LAND, "D");
    zrk::setText(r.VEREIN, "LG Stausee-Nord e.V."_cp);
    zrk::setText(r.ZEIT, "1:02:03,45");
    zrk::setText(r.KRIT, "A");
    r.JG = 1960;
    r.KL_IDX = static_cast<std::int16_t>(i % 58 + 1);
    zrk::setText(r.KLASSE, zrk::text(t->ageClasses.slots[static_cast<std::size_t>(r.KL_IDX)].name));
    std::int16_t& counter = t->store.classRankCounters[static_cast<std::size_t>(r.KL_IDX)];
    r.KLPLATZ = ++counter;
  }
}

// Every page of the entries, cut by the list's own rules and ended as a job.
void formatPages(TestProgram& t, zrk::PagedListEntries& entries) {
  while (entries.keysRemain()) {
    zrk::ListPage page(t.program());
    bool first = true;
    while (entries.keysRemain()) {
      if (!first && entries.pageEndsBefore(page)) break;
      entries.writeNextKey(page);
      first = false;
      if (entries.pageFull(page)) break;
    }
    zrk::PrintText(t.program(), "\f");
    zrk::EndPrintJob(t.program());
  }
}

template <typename MakeEntries>
void benchPages(benchmark::State& state, MakeEntries make) {
  TestProgram t;
  fill(t);
  for (auto _ : state) {
    t.fake.printer.jobs.clear();
    auto entries = make(t->store);
    formatPages(t, entries);
    benchmark::DoNotOptimize(t.fake.printer.jobs.data());
  }
  state.counters["pages"] = static_cast<double>(t.fake.printer.jobs.size());
}

void BM_ReportPages900(benchmark::State& state) {
  benchPages(state, [](const zrk::EventStore& s) { return zrk::PrefixListEntries(s, 0, zrk::reportLine); });
}
BENCHMARK(BM_ReportPages900)->Unit(benchmark::kMicrosecond);

void BM_AlphaListPages900(benchmark::State& state) {
  benchPages(state, [](const zrk::EventStore& s) { return zrk::PrefixListEntries(s, 0, zrk::alphaListLine); });
}
BENCHMARK(BM_AlphaListPages900)->Unit(benchmark::kMicrosecond);

void BM_NumberListPages900(benchmark::State& state) {
  benchPages(state, [](const zrk::EventStore& s) { return zrk::NumberListEntries(s, 0); });
}
BENCHMARK(BM_NumberListPages900)->Unit(benchmark::kMicrosecond);

void BM_ClassListPages900(benchmark::State& state) {
  benchPages(state, [](const zrk::EventStore& s) { return zrk::ClassListEntries(s, 1); });
}
BENCHMARK(BM_ClassListPages900)->Unit(benchmark::kMicrosecond);

// A command as the operator runs it: the prompt, every page, a yes to every
// question between them.
template <void (*Print)(zrk::Program&)>
void benchCommand(benchmark::State& state) {
  TestProgram t;
  fill(t);
  for (auto _ : state) {
    state.PauseTiming();
    t.fake.printer.jobs.clear();
    // More than the prompt and the questions take, the queue kept at that.
    while (t.backend.remaining() < 40) t.backend.key(zrk::key::Enter);
    state.ResumeTiming();
    Print(t.program());
  }
  state.counters["pages"] = static_cast<double>(t.fake.printer.jobs.size());
}

void BM_PrintAlphaList900(benchmark::State& state) { benchCommand<zrk::PrintAlphaList>(state); }
BENCHMARK(BM_PrintAlphaList900)->Unit(benchmark::kMicrosecond);

void BM_PrintClassList900(benchmark::State& state) { benchCommand<zrk::PrintClassList>(state); }
BENCHMARK(BM_PrintClassList900)->Unit(benchmark::kMicrosecond);

}  // namespace
