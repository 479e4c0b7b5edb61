#pragma once
// The age-class list: the ranked participants class by class, from a class
// the user chooses by name up to class 58. Within a class the ranks run from
// 1 up to the class's rank counter; each rank is a key with every record of
// that class holding it, in store order. Participants without a rank in
// their class (or with one above its counter) are not listed.
//
// A class heading stands before the class's rank 1 (a class whose rank 1 is
// missing has none) and counts two lines, one when it opens a page. The
// counter of a page starts at 1 and counts entry lines and headings: a page
// ends after a rank written at 53 or more, or before a heading that would
// bring it past 53. Class 58, the last, is never split after an entry. An
// entry that opens a page (the class resumed) has a blank line before it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "printing/printing.h"

namespace zrk {

struct AgeClassTable;
struct EventStore;
struct ParticipantRecord;
struct Program;

// " %3d. %-32s %-20s  %-10s  %4d\n\r": class rank; surname, ", " and first
// name joined and cut to 32 characters; club; time; year of birth.
std::string classListLine(const ParticipantRecord& record);

// The class a typed start names: an empty text is class 1; otherwise the
// class among 1..58 whose name is the text exactly (letter case counts;
// trailing blanks are not part of a name), the highest one when several
// carry it. Nothing when no class has that name.
std::optional<int> startClassNamed(const AgeClassTable& table, std::string_view typed);

class ClassListEntries final : public PagedListEntries {
 public:
  // From class `firstClass` on. The store must not change while the entries
  // are printed.
  ClassListEntries(const EventStore& store, int firstClass);

  bool keysRemain() const override { return next_ < ranked_.size(); }
  void writeNextKey(ListPage& page) override;
  bool pageFull(const ListPage& page) const override;
  bool pageEndsBefore(const ListPage& page) const override;

 private:
  struct Ranked {
    int ageClass;
    int rank;
    int record;
  };
  const EventStore& store_;
  std::vector<Ranked> ranked_;  // by class, rank and store order
  std::size_t next_ = 0;
  int lastClass_ = 0;  // the class of the key written last

  bool headingNext() const { return keysRemain() && ranked_[next_].rank == 1; }
  void heading(ListPage& page, const ParticipantRecord& first);
};

extern const PagedListLayout kClassListLayout;

// The command: the start prompt, then the pages.
void PrintClassList(Program& program);

}  // namespace zrk
