/*
 * Walks the records of an EventStore as a ring, starting after `current`, and returns the number
 * of the first one that passes a test. Each Find function hands its own test to scanRound, which
 * settles the order and the stop. The store is only read, so a caller that wants to move on must
 * set `current` to the hit itself.
 */
#include "registration/record_search.h"

#include <algorithm>
#include <array>

namespace zrk {
namespace {

template <typename Matches>
int scanRound(const EventStore& store, Matches matches) {
  // With a count of 0 the loop below does not run, so the modulo never divides by zero.
  const int count = std::clamp<int>(store.count, 0, kMaxRecords);
  // Nothing on screen (an empty store): the round starts at record 1.
  const int current = store.current >= 1 && store.current <= count ? store.current : 0;
  for (int step = 1; step <= count; ++step) {
    // With count 5 and current 4 the steps give 5, 1, 2, 3 and then 4, which ends the round. With
    // current 0 they give 1 to 5, and all are tested.
    const int r = (current + step - 1) % count + 1;
    if (r == current) break;  // round complete
    if (matches(store.record(r))) return r;
  }
  return 0;
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

int FindPlace(const EventStore& store, int place) {
  return scanRound(store, [place](const ParticipantRecord& r) { return r.PLATZ == place; });
}

int FindStartNumber(const EventStore& store, int number) {
  return scanRound(store, [number](const ParticipantRecord& r) { return r.STNR == number; });
}

int FindName(const EventStore& store, std::string_view part) {
  // find() meets an empty part at position 0 of any text, so without this the very next record
  // would be a hit.
  if (part.empty()) return 0;
  return scanRound(store, [part](const ParticipantRecord& r) { return contains(text(r.NAME), part); });
}

int FindText(const EventStore& store, std::string_view part) {
  if (part.empty()) return 0;
  return scanRound(store, [part](const ParticipantRecord& r) {
    const std::array<std::string_view, 9> texts = {text(r.NAME),   text(r.VORNAME), text(r.STRASSE),
                                                   text(r.ORT),    text(r.LAND),    text(r.VEREIN),
                                                   text(r.KLASSE), text(r.KRIT),    text(r.ZEIT)};
    return std::any_of(texts.begin(), texts.end(), [part](std::string_view t) { return contains(t, part); });
  });
}

}  // namespace zrk
