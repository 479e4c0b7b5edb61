/*
 * Prints the ranked participants class by class. The command asks for a start class, and the
 * entries object collects and sorts the matching records once, in its constructor. The paged list
 * then draws one key at a time and asks the two page rules where to break. The position in the
 * sorted list and the class written last carry the state from page to page.
 */
#include "printing/class_list.h"

#include <algorithm>
#include <array>

#include "app/messages.h"
#include "app/program.h"
#include "base/cp437.h"
#include "core/age_classes.h"
#include "core/event_store.h"
#include "core/printer_profile.h"
#include "printing/list_line.h"
#include "printing/printing.h"
#include "printing/printer_control.h"

namespace zrk {
namespace {

constexpr int kFirstClass = 1;
constexpr int kLastClass = kStoredAgeClasses;
constexpr int kHeadingLines = 2;

std::string_view withoutTrailingBlanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

// No blank line follows the column heading, because the entries write their own: a class heading
// begins with a line end, and a resumed class gets one.
const PagedListLayout kClassListLayout{
    .busyText = "Drucke Alterskl.-Liste!"_cp,
    .ruleLine = kRuleLine<1, 78>.view(),
    .columnHeading = "      Name, Vorname                    Verein                Zeit        Jg    \n\r"_cp,
    .blankAfterHeading = false,
};

std::string classListLine(const ParticipantRecord& r) {
  return formatLine(" %3d. %-32s %-20s  %-10s  %4d\n\r", r.KLPLATZ, joinedName(r, 32).c_str(),
                    cstr(r.VEREIN).c_str(), cstr(r.ZEIT).c_str(), r.JG);
}

// The empty text is settled before the search, where it would match a class without a name.
// Searching from 58 downwards makes the highest class win when names repeat.
std::optional<int> startClassNamed(const AgeClassTable& table, std::string_view typed) {
  if (typed.empty()) return kFirstClass;
  for (int c = kLastClass; c >= kFirstClass; --c)
    if (withoutTrailingBlanks(text(table.slots[static_cast<std::size_t>(c)].name)) == typed) return c;
  return std::nullopt;
}

// Records are numbered from 1. A start below 1 is raised to 1, so records of class 0 stay out
// whatever the caller passes.
ClassListEntries::ClassListEntries(const EventStore& store, int firstClass) : store_(store) {
  for (int k = 1; k <= store.count; ++k) {
    const ParticipantRecord& r = store.record(k);
    if (r.KL_IDX < std::max(firstClass, kFirstClass) || r.KL_IDX > kLastClass) continue;
    if (r.KLPLATZ < 1 || r.KLPLATZ > store.classRankCounters[static_cast<std::size_t>(r.KL_IDX)]) continue;
    ranked_.push_back({r.KL_IDX, r.KLPLATZ, k});
  }
  // The sort must be stable: records tied in class and rank keep the store order in which they
  // were collected.
  std::stable_sort(ranked_.begin(), ranked_.end(), [](const Ranked& a, const Ranked& b) {
    return a.ageClass != b.ageClass ? a.ageClass < b.ageClass : a.rank < b.rank;
  });
}

// The lines are counted before they are written, while the page can still tell whether the heading
// opens it.
void ClassListEntries::heading(ListPage& page, const ParticipantRecord& first) {
  page.countLines(page.atTop() ? 1 : kHeadingLines);
  page.command(kBoldOnCommand);
  page.text(formatLine("\n\r      %s%s:", cstr(store_.header.AKVORSATZ).c_str(), cstr(first.KLASSE).c_str()));
  page.command(kBoldOffCommand);
  page.text(kPrintedLineEnd);
}

// Writes all records that share a class and rank in one call, so a page break cannot part a tie:
// ranks 1, 2, 2, 4 make three keys, the second with two lines.
void ClassListEntries::writeNextKey(ListPage& page) {
  if (!keysRemain()) return;
  // A copy, since the loop below moves next_ on while still comparing with this key.
  const Ranked key = ranked_[next_];
  if (key.rank == 1) {
    heading(page, store_.record(key.record));
  } else if (page.atTop()) {
    page.text(kPrintedLineEnd);
  }
  while (next_ < ranked_.size() && ranked_[next_].ageClass == key.ageClass && ranked_[next_].rank == key.rank)
    page.entryLine(classListLine(store_.record(ranked_[next_++].record)));
  lastClass_ = key.ageClass;
}

// Looks at the class just written, so class 58 runs on however high the counter climbs.
bool ClassListEntries::pageFull(const ListPage& page) const {
  return lastClass_ != kLastClass && page.fullByCount();
}

// Looks at the key to come. With 53 lines to a page, a counter of 51 still admits a heading (51 +
// 2 = 53), while 52 ends the page.
bool ClassListEntries::pageEndsBefore(const ListPage& page) const {
  return headingNext() && page.counter() + kHeadingLines > kListPageLines;
}

void PrintClassList(Program& program) {
  static constexpr ListPrompt kPrompt{
      .title = "Drucke Altersklassenliste"_cp,
      .prompt = "ab Altersklasse : [     ]"_cp,
      .fieldColumn = 43,
      .fieldWidth = 5,
      .kind = ui::InputKind::Text,
  };
  // One element more than the five-character field. It is filled with the name of class 1 as the
  // suggested start.
  std::array<char, 6> typed{};
  setText(typed, text(program.ageClasses.slots[kFirstClass].name));
  int firstClass = kFirstClass;
  // The name is checked before the printer, so a wrong name is reported whatever the printer's
  // state. The start class is set only once both checks have passed.
  const bool print = ListStartPrompt(program, kPrompt, typed, [&](std::span<char> field) {
    const std::optional<int> named = startClassNamed(program.ageClasses, fieldText(field));
    if (!named) {
      MessageBox(program.messages(), msg::NoSuchPrintCriterion);
      return false;
    }
    if (!PrinterReadyOrSaySo(program)) return false;
    firstClass = *named;
    return true;
  });
  if (!print) return;
  ClassListEntries entries(program.store, firstClass);
  PagedList(program, kClassListLayout, entries);
}

}  // namespace zrk
