// Every export of a full store of 900 entrants: the bytes of each kind built
// in memory, and each file written as the program writes it (temporary file,
// sync, rename). The limit beside them is the disk's own share: the same
// number of bytes written and synced through the atomic writer alone.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "base/cp437.h"
#include "export/export.h"
#include "support/test_program.h"

namespace {

using zrk::ExportKind;
using zrk::operator""_cp;
using zrk::test::TestProgram;

constexpr std::array<const char*, 12> kSurnames = {"Müller", "Maier",  "Ärger",  "Öztürk", "Schmidt", "Lang",
                                                   "Zander", "Bauer",  "Übel",   "Weiß",   "Hoffmann", "Kraus"};

// 900 placed entrants in 58 classes, in 99 teams of both sexes.
void fill(TestProgram& t) {
  zrk::setText(t->store.header.TITEL, "Volkslauf rund um den Stausee");
  zrk::setText(t->store.header.AKVORSATZ, "AK");
  t.name("26STAU");
  for (int i = 1; i <= zrk::kMaxRecords; ++i) {
    const std::string name = std::string(kSurnames[static_cast<std::size_t>(i) % kSurnames.size()]) + "-Nord";
    zrk::ParticipantRecord& r = t.addRecord((i * 7919) % 29999 + 1, name, i);
    zrk::setText(r.VORNAME, "Friedrich");
    zrk::setText(r.STRASSE, "Am Stausee 12"_cp);
    zrk::setText(r.ORT, "12345 Nordheim"_cp);
    zrk::setText(r.LAND, "D");
    zrk::setText(r.VEREIN, "LG Stausee-Nord e.V."_cp);
    zrk::setText(r.ZEIT, ("1:" + std::to_string(10 + i % 50) + ":03,4").c_str());
    zrk::setText(r.KRIT, "A");
    r.MA = static_cast<std::int16_t>(i % 99 + 1);
    zrk::setText(r.GESCHLECHT, r.MA % 2 == 0 ? "M" : "W");
    r.JG = static_cast<std::int16_t>(1940 + i % 60);
    r.KL_IDX = static_cast<std::int16_t>(i % 58 + 1);
    zrk::setText(r.KLASSE, zrk::text(t->ageClasses.slots[static_cast<std::size_t>(r.KL_IDX)].name));
    std::int16_t& counter = t->store.classRankCounters[static_cast<std::size_t>(r.KL_IDX)];
    r.KLPLATZ = ++counter;
  }
}

constexpr std::array<ExportKind, 9> kKinds = {ExportKind::Results, ExportKind::Classes, ExportKind::Numbers,
                                              ExportKind::Alpha,   ExportKind::Teams,   ExportKind::Sdf,
                                              ExportKind::Dbf,     ExportKind::Html,    ExportKind::Csv};

void setLabel(benchmark::State& state, ExportKind kind) {
  state.SetLabel(std::string(zrk::ExportKindOf(kind).extension));
}

// The bytes alone.
void BM_ExportBytes(benchmark::State& state) {
  const ExportKind kind = kKinds[static_cast<std::size_t>(state.range(0))];
  TestProgram t;
  fill(t);
  std::size_t size = 0;
  for (auto _ : state) {
    const auto file = zrk::ExportBytes(kind, t->store, {2026, 12, 25});
    size = file ? file->bytes.size() : 0;
    benchmark::DoNotOptimize(size);
  }
  state.counters["bytes"] = static_cast<double>(size);
  setLabel(state, kind);
}
BENCHMARK(BM_ExportBytes)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

// The whole export as the menu writes it (the seven kinds of the menu) or as
// the command line writes it (html and csv): bytes, temporary file, sync,
// rename.
void BM_ExportWritten(benchmark::State& state) {
  const ExportKind kind = kKinds[static_cast<std::size_t>(state.range(0))];
  TestProgram t;
  fill(t);
  for (auto _ : state) {
    bool written = false;
    if (zrk::ExportKindOf(kind).listName.empty()) {
      written = zrk::WriteExportToDirectory(t->host.files, kind, t->store, {2026, 12, 25}, "").result ==
                zrk::ExportWrite::Result::Written;
    } else {
      written = zrk::WriteExport(t.program(), kind);
    }
    if (!written) state.SkipWithError("the export failed");
  }
  setLabel(state, kind);
}
BENCHMARK(BM_ExportWritten)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

// The limit: the disk's part of a write, the size of the largest export
// (the results page is about this size too) through the atomic writer alone.
void BM_SyncedWriteLimit(benchmark::State& state) {
  TestProgram t;
  const std::string bytes(static_cast<std::size_t>(state.range(0)), 'x');
  for (auto _ : state) {
    const auto out = t->host.files.create(t.dir.path() / "LIMIT.DAT", nullptr);
    if (!out->write(bytes) || !out->commit())
      state.SkipWithError("the write failed");
  }
}
BENCHMARK(BM_SyncedWriteLimit)->Arg(513 + 140 * 900)->Arg(300 * 1024)->Unit(benchmark::kMillisecond);

}  // namespace
