/*
 * Prints the records by start number from a number the user chooses. PrintNumberList first finds
 * the store's lowest and highest numbers, offers the lowest in the prompt and checks the typed one
 * against both. It then hands a sorted list of record indices to PagedList, which draws one start
 * number at a time from it. Numbers are compared through startNumberOf throughout, so selection,
 * sorting and grouping agree.
 */
#include "printing/number_list.h"

#include <algorithm>
#include <array>

#include "app/messages.h"
#include "app/program.h"
#include "base/cp437.h"
#include "core/event_store.h"
#include "printing/list_line.h"
#include "printing/printing.h"
#include "printing/printer_control.h"

namespace zrk {
namespace {

// The cast makes a stored -1 count as 65535, so it sorts last rather than first.
int startNumberOf(const ParticipantRecord& r) { return static_cast<std::uint16_t>(r.STNR); }

// Characters other than digits are skipped and an empty field gives 0. The cap at 99999 keeps
// longer input from overflowing.
int typedNumber(std::string_view typed) {
  int number = 0;
  for (const char c : typed)
    if (c >= '0' && c <= '9') number = std::min(number * 10 + (c - '0'), 99999);
  return number;
}

// The field's text for a number; 0 shows blank.
template <std::size_t N>
void setField(std::array<char, N>& field, int number) {
  field.fill('\0');
  if (number == 0) return;
  const std::string digits = std::to_string(number);
  // Copies at most N - 1 digits, so the last element stays NUL: five digits in the six-character
  // field.
  std::copy_n(digits.begin(), std::min(digits.size(), N - 1), field.begin());
}

}  // namespace

const PagedListLayout kNumberListLayout{
    .busyText = "Drucke Startnr.-Liste!"_cp,
    .ruleLine = kRuleLine<0, 78>.view(),
    .columnHeading = " Stnr   Name, Vorname                 Verein                Jg     Klasse     \n\r"_cp,
};

StartNumberRange startNumberRange(const EventStore& store) {
  // An empty store has no record 1 to start the comparison from.
  if (store.count < 1) return {};
  StartNumberRange range{startNumberOf(store.record(1)), startNumberOf(store.record(1))};
  for (int k = 2; k <= store.count; ++k) {
    range.lowest = std::min(range.lowest, startNumberOf(store.record(k)));
    range.highest = std::max(range.highest, startNumberOf(store.record(k)));
  }
  return range;
}

std::string numberListLine(const ParticipantRecord& r, const EventStore& store) {
  // The temporaries behind the c_str pointers live until formatLine returns. Cutting the name to
  // 28 in a 29-wide column leaves a blank before the club.
  return formatLine("%5d   %-29s %-21s %4d   %s%-6s%-4s\n\r", r.STNR, joinedName(r, 28).c_str(),
                    cstr(r.VEREIN).c_str(), r.JG, cstr(store.header.AKVORSATZ).c_str(), cstr(r.KLASSE).c_str(),
                    cstr(r.KRIT).c_str());
}

NumberListEntries::NumberListEntries(const EventStore& store, int first) : store_(store) {
  for (int k = 1; k <= store.count; ++k)
    if (startNumberOf(store.record(k)) >= first) records_.push_back(k);
  // The indices were collected in ascending order, and the stable sort keeps that order among
  // records sharing a number.
  std::stable_sort(records_.begin(), records_.end(), [&store](int a, int b) {
    return startNumberOf(store.record(a)) < startNumberOf(store.record(b));
  });
}

void NumberListEntries::writeNextKey(ListPage& page) {
  if (!keysRemain()) return;
  const int number = startNumberOf(store_.record(records_[next_]));
  // The bounds test must come first, since the last group runs up to the end of records_.
  // Advancing inside the call consumes each record as it is written.
  while (next_ < records_.size() && startNumberOf(store_.record(records_[next_])) == number)
    page.entryLine(numberListLine(store_.record(records_[next_++]), store_));
}

void PrintNumberList(Program& program) {
  static constexpr ListPrompt kPrompt{
      .title = "Drucke Startnummernliste"_cp,
      .prompt = "ab Startnummer : [     ]"_cp,
      .fieldColumn = 42,
      .fieldWidth = 5,
      .kind = ui::InputKind::Digits,
  };
  const StartNumberRange range = startNumberRange(program.store);
  std::array<char, 6> typed{};
  setField(typed, range.lowest);
  int first = range.lowest;
  const bool print = ListStartPrompt(program, kPrompt, typed, [&](std::span<char>) {
    first = typedNumber(fieldText(typed));
    // The field is reset to 1 and the prompt stays open; the next OK reads the number afresh.
    if (first > kHighestStartNumber) {
      MessageBox(program.messages(), msg::StartNumberTooHigh);
      setField(typed, 1);
      return false;
    }
    // A number below the lowest is raised, not refused: with 100 as the lowest, typing 5 starts
    // the list at 100. A blank field, read as 0, is treated the same way.
    if (first < range.lowest) {
      first = range.lowest;
      setField(typed, first);
    }
    if (first > range.highest) {
      MessageBox(program.messages(), msg::NoSuchPrintCriterion);
      return false;
    }
    // The printer is asked last, once the number itself has passed.
    if (!PrinterReadyOrSaySo(program)) return false;
    return true;
  });
  if (!print) return;
  NumberListEntries entries(program.store, first);
  PagedList(program, kNumberListLayout, entries);
}

}  // namespace zrk
