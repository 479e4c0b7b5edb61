// Time conversion over a full field and the event file of a full field.

#include <benchmark/benchmark.h>

#include <string>

#include "core/event_file.h"
#include "core/race_time.h"
#include "support/message_probe.h"

namespace zrk {
namespace {

// Builds the full field that both benchmarks here read, every record placed, so that the
// conversion of times and the trip through the file's bytes run over all kMaxRecords entries. The
// store is returned by value and built before the timed loops, so its cost stays out of the
// results.
EventStore fullField() {
  EventStore store;
  store.count = kMaxRecords;
  store.placed = kMaxRecords;
  for (int k = 1; k <= kMaxRecords; ++k) {
    ParticipantRecord& r = store.record(k);
    r.STNR = static_cast<std::int16_t>(k);
    setText(r.NAME, "Mustermann");
    setText(r.VORNAME, "Erika");
    setText(r.VEREIN, "LG Musterstadt");
    // Seven seconds more per record keep the times rising with k, in step with the places. Minutes
    // and seconds are written digit by digit because std::to_string pads nothing: k = 1 gives 1807
    // s and "0:30:07,1".
    const int s = 1800 + k * 7;
    const std::string time = std::to_string(s / 3600) + ":" + std::to_string(s / 60 % 60 / 10) +
                             std::to_string(s / 60 % 10) + ":" + std::to_string(s % 60 / 10) +
                             std::to_string(s % 10) + "," + std::to_string(k % 100);
    setText(r.ZEIT, time);
    r.PLATZ = static_cast<std::int16_t>(k);
  }
  return store;
}

void BM_ComputeAllSeconds(benchmark::State& state) {
  const EventStore store = fullField();
  SecondsTable table;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ComputeAllSeconds(store, table));
    // The table is filled through a reference, so it is marked as used too, not just the returned
    // value.
    benchmark::DoNotOptimize(table);
  }
  state.SetItemsProcessed(state.iterations() * kMaxRecords);
}
BENCHMARK(BM_ComputeAllSeconds);

void BM_EventFileEncodeDecode(benchmark::State& state) {
  const EventStore store = fullField();
  EventStore target;
  for (auto _ : state) {
    const std::vector<std::uint8_t> bytes = encodeEventFile(store);
    benchmark::DoNotOptimize(decodeEventFile(bytes, target));
  }
  // The factor two counts the bytes once for encoding and once for decoding, each at
  // kEventFileMaxSize.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kEventFileMaxSize) * 2);
}
BENCHMARK(BM_EventFileEncodeDecode);

}  // namespace
}  // namespace zrk
