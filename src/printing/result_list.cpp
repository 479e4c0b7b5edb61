/*
 * Prints the placed participants by place. The prompt settles a start place that is not beyond the
 * highest one; ResultListEntries then sorts the record numbers once, in its constructor, and
 * PagedList draws them place by place through writeNextKey. The entries hold record numbers and a
 * reference to the store, not copies.
 */
#include "printing/result_list.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "app/messages.h"
#include "app/program.h"
#include "base/cp437.h"
#include "core/event_store.h"
#include "printing/list_line.h"
#include "printing/printing.h"
#include "printing/printer_control.h"

namespace zrk {
namespace {

constexpr std::size_t kNameWidth = 24;

// The start place as typed: a whole number; 0 or nothing is 1.
int typedPlace(std::string_view typed) {
  // Characters other than digits are skipped, so " 12" gives 12. The three-column field keeps the
  // number far below overflow.
  int place = 0;
  for (const char c : typed)
    if (c >= '0' && c <= '9') place = place * 10 + (c - '0');
  return std::max(place, 1);
}

constexpr std::string_view kRule = kRuleLine<0, 78>.view();

}  // namespace

const PagedListLayout kResultListLayout{
    .busyText = "Drucke Ergebnisliste!"_cp,
    .ruleLine = kRule,
    .columnHeading = "     Name, Vorname            Verein               Zeit       Jg    Kl./Rang  \n\r"_cp,
};

// A store with nobody placed gives 0, which makes the prompt's check refuse every start place.
int highestPlace(const EventStore& store) {
  int highest = 0;
  for (int k = 1; k <= store.count; ++k) highest = std::max<int>(highest, store.record(k).PLATZ);
  return highest;
}

std::string resultListLine(const ParticipantRecord& r) {
  const std::string name = joinedName(r, kNameWidth);
  const std::string club(text(r.VEREIN));
  const std::string time(text(r.ZEIT));
  const std::string className(text(r.KLASSE));
  // Every text is bounded by its slot, so the line stays well within the buffer.
  std::array<char, 128> line{};
  const int n = std::snprintf(line.data(), line.size(), "%3d. %-24s %-20s %-10s %4d  %-5s %3d\n\r", r.PLATZ,
                              name.c_str(), club.c_str(), time.c_str(), r.JG, className.c_str(), r.KLPLATZ);
  // snprintf returns the length the whole line would have had, or a negative number on failure;
  // the clamp keeps the string inside the buffer in both cases.
  return std::string(line.data(), static_cast<std::size_t>(std::clamp<int>(n, 0, line.size() - 1)));
}

// Example with start place 1 and records 1, 2, 3 holding places 3, 1, 1: end_ is 3, the counts are
// 0 2 0 1, their running sums 0 2 2 3, and records_ becomes 2 3 1. A start place past the highest
// leaves end_ at 0 and the list empty.
ResultListEntries::ResultListEntries(const EventStore& store, int startPlace) : store_(store) {
  const int first = std::max(startPlace, 1);
  end_ = std::max(highestPlace(store) - first + 1, 0);
  // A counting sort by place keeps store order within each place.
  placeStart_.assign(static_cast<std::size_t>(end_) + 1, 0);
  // Counts go one slot higher than their place, so that the running sums below turn them into
  // start positions. An unplaced record (PLATZ 0) has a negative index and drops out here and in
  // the second pass; both passes need the same test.
  for (int k = 1; k <= store.count; ++k) {
    const int index = store.record(k).PLATZ - first;
    if (index >= 0 && index < end_) ++placeStart_[static_cast<std::size_t>(index) + 1];
  }
  for (std::size_t i = 1; i < placeStart_.size(); ++i) placeStart_[i] += placeStart_[i - 1];
  records_.resize(static_cast<std::size_t>(placeStart_.back()));
  // A copy serves as the write positions, because placeStart_ must stay unchanged for
  // writeNextKey.
  std::vector<int> fill(placeStart_.begin(), placeStart_.end() - 1);
  for (int k = 1; k <= store.count; ++k) {
    const int index = store.record(k).PLATZ - first;
    if (index >= 0 && index < end_) records_[static_cast<std::size_t>(fill[static_cast<std::size_t>(index)]++)] = k;
  }
  skipEmptyPlaces();
}

// Keeps next_ on a place that has records, or at end_. keysRemain relies on this: without it, a
// gap in the places would count as a key and could open a page with no entry.
void ResultListEntries::skipEmptyPlaces() {
  const auto empty = [this](int place) {
    const auto i = static_cast<std::size_t>(place);
    return placeStart_[i] == placeStart_[i + 1];
  };
  while (next_ < end_ && empty(next_)) ++next_;
}

void ResultListEntries::writeNextKey(ListPage& page) {
  if (!keysRemain()) return;
  const auto place = static_cast<std::size_t>(next_);
  for (int i = placeStart_[place]; i < placeStart_[place + 1]; ++i)
    page.entryLine(resultListLine(store_.record(records_[static_cast<std::size_t>(i)])));
  ++next_;
  skipEmptyPlaces();
}

void PrintResultList(Program& program) {
  static constexpr ListPrompt kPrompt{
      .title = "Drucke Ergebnisliste"_cp,
      .prompt = "ab Gesamtplatz Nr. : [   ]"_cp,
      .fieldColumn = 46,
      .fieldWidth = 3,
      .kind = ui::InputKind::Digits,
  };
  std::array<char, 4> typed{'1', '\0'};
  int startPlace = 1;
  // The place is checked before the printer, so a wrong number gets its own message whatever the
  // printer's state. startPlace is captured by reference and holds the accepted value once the
  // prompt returns true.
  const bool print = ListStartPrompt(program, kPrompt, typed, [&](std::span<char> field) {
    startPlace = typedPlace(fieldText(field));
    if (startPlace > highestPlace(program.store)) {
      MessageBox(program.messages(), msg::NoSuchPrintCriterion);
      return false;
    }
    if (!PrinterReadyOrSaySo(program)) return false;
    return true;
  });
  if (!print) return;
  ResultListEntries entries(program.store, startPlace);
  PagedList(program, kResultListLayout, entries);
}

}  // namespace zrk
