// Registration: the cost of one key in the entry form (typed characters,
// field changes, record completion with its start-number check over the
// store), and one archive lookup over 900 archived records, file read
// included.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/cp437.h"
#include "core/event_file.h"
#include "registration/archive_lookup.h"
#include "registration/entry_form.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace {

using zrk::test::TestProgram;
namespace key = zrk::key;

constexpr int kEntriesPerRun = 20;

// One whole entry; returns the number of keys scripted.
int scriptEntry(TestProgram& t, int startNumber) {
  int keys = 0;
  const auto field = [&](const std::string& typed) {
    t.backend.type(typed).key(key::Enter);
    keys += static_cast<int>(typed.size()) + 1;
  };
  field(std::to_string(startNumber));
  for (const char* text :
       {"Mustermann", "Max", "Hauptstr. 5", "79100 Freiburg", "d", "m", "61", "LG Dreisam", "3", "A"})
    field(text);
  return keys;
}

// Arg: records already in the store, so the start-number check has them to scan.
void BM_EntryFormKey(benchmark::State& state) {
  TestProgram t;
  t.startUp();
  t.name("95LAUF");
  const int already = static_cast<int>(state.range(0));
  for (int i = 1; i <= already; ++i) t.addRecord(10000 + i, "Läufer");
  long long keys = 0;
  for (auto _ : state) {
    state.PauseTiming();
    t->store.count = static_cast<std::int16_t>(already);
    t->store.current = static_cast<std::int16_t>(already);
    for (int i = 1; i <= kEntriesPerRun; ++i) keys += scriptEntry(t, i);
    t.backend.key(key::Esc);
    ++keys;
    state.ResumeTiming();
    zrk::NewEntryForm(t.program());
    if (t->store.count != already + kEntriesPerRun) state.SkipWithError("the entries were not all kept");
  }
  state.counters["per_key"] =
      benchmark::Counter(static_cast<double>(keys), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EntryFormKey)->Arg(0)->Arg(870)->Unit(benchmark::kMillisecond);

std::string archiveFile(int records) {
  auto store = std::make_unique<zrk::EventStore>();
  for (int k = 1; k <= records; ++k) {
    zrk::ParticipantRecord& r = store->record(k);
    r.STNR = static_cast<std::int16_t>(k);
    zrk::setText(r.NAME, "Meier" + std::to_string(k));
    zrk::setText(r.VORNAME, "Hans");
    r.JG = 1960;
    zrk::setText(r.GESCHLECHT, "M");
  }
  store->count = static_cast<std::int16_t>(records);
  const auto bytes = zrk::encodeEventFile(*store);
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Arg 0: nothing matches, every record is compared; 1: the last one matches.
void BM_ArchiveLookup900(benchmark::State& state) {
  TestProgram t;
  t.dir.writeFile("ARCHIV.ZRK", archiveFile(zrk::kMaxRecords));
  t.startUp();
  t->settings.beepOn = false;
  const bool lastMatches = state.range(0) == 1;
  zrk::ParticipantRecord& r = t.addRecord(1, lastMatches ? "MEIER900" : "Niemand");
  for (auto _ : state) {
    zrk::setText(r.VORNAME, "Ha");
    if (zrk::ArchiveLookup(t.program(), r) != lastMatches) state.SkipWithError("wrong lookup result");
  }
}
BENCHMARK(BM_ArchiveLookup900)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
