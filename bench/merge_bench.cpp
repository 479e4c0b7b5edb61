// A print run of 900 certificates: every copy's placeholders substituted
// into the in-memory printer's one job, without the screen.
#include <benchmark/benchmark.h>

#include "base/cp437.h"
#include "core/merge_template.h"
#include "merge/merge_print.h"
#include "printing/printing.h"
#include "support/test_program.h"

namespace {

using zrk::operator""_cp;
using zrk::test::TestProgram;

// Fills a certificate template whose placeholders the benchmark below has MergePrint substitute
// for every record in turn. All copies of a pass gather in the in-memory printer until a single
// EndPrintJob closes them as one job. Records and template are set up once, before the timed loop.
void certificateTemplate(zrk::MergeTemplate& t) {
  const char* lines[] = {"$«RESET»", "#«FETT»", "       URKUNDE", "#«FETT!»", "",
                         "«ANREDE» «VORNAME» «NAME»", "«STRASSE», «ORT» («LAND»)", "",
                         "belegte beim «TITEL» am «DATUM»", "den «PLATZ». Platz von «PLAETZE»",
                         "in der Klasse «AKVORSATZ»«KLASSE» den «KLPLATZ». Platz", "mit der Zeit «ZEIT»",
                         "Verein: «VEREIN»   Startnummer «STNR»"};
  int i = 0;
  // Template lines count from 1, hence the increment before use. The conversion turns each UTF-8
  // guillemet into its single CP437 byte.
  for (const char* line : lines) zrk::setText(t.line(++i), zrk::cp437::fromUtf8(line));
  // The count includes the end marker's line: 13 text lines give 14.
  t.lineCount = static_cast<std::int16_t>(i + 1);
  // Clearing comes first, since it would wipe out the marker set next.
  t.line(i + 1).fill('\0');
  t.line(i + 1)[0] = zrk::kEndMarker;
  t.pageFeed = 1;
  t.count = 99;
}

void BM_MergeRun900Certificates(benchmark::State& state) {
  TestProgram t;
  zrk::setText(t->store.header.TITEL, "Volkslauf rund um den Stausee");
  zrk::setText(t->printing.profile.command(1).name, "FETT");
  zrk::setText(t->printing.profile.command(2).name, "FETT!");
  for (int i = 1; i <= zrk::kMaxRecords; ++i) {
    // The name is passed as UTF-8 because addRecord converts it to CP437 itself.
    zrk::ParticipantRecord& r = t.addRecord(i, "Müller-Lüdenscheidt", i);
    zrk::setText(r.VORNAME, "Friedrich");
    zrk::setText(r.VEREIN, "LG Stausee-Nord e.V."_cp);
    zrk::setText(r.ZEIT, "1:02:03,45");
    zrk::setText(r.KLASSE, "M40");
    zrk::setText(r.GESCHLECHT, "M");
  }
  certificateTemplate(t->merge.tmpl);
  for (auto _ : state) {
    // Without this, every pass would leave another job of 900 certificates in memory.
    t.fake.printer.jobs.clear();
    for (int k = 1; k <= zrk::kMaxRecords; ++k) zrk::MergePrint(t.program(), k);
    zrk::EndPrintJob(t.program());
    // back() needs at least one job, so this must follow EndPrintJob.
    benchmark::DoNotOptimize(t.fake.printer.jobs.back().bytes.data());
  }
}
BENCHMARK(BM_MergeRun900Certificates)->Unit(benchmark::kMillisecond);

}  // namespace
