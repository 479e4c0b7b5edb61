#pragma once
// The printed result list: the placed participants in the order of the
// finish, from a start place the user chooses, in the page scheme of the
// paged lists. The keys are the places from the start place up to the
// highest place; each place prints every record that holds it, in store
// order, and a place nobody holds prints nothing.

#include <string>
#include <vector>

#include "printing/printing.h"

namespace zrk {

struct EventStore;
struct ParticipantRecord;
struct Program;

// The highest PLATZ in the store, 0 when nobody is placed.
int highestPlace(const EventStore& store);

// "%3d. %-24s %-20s %-10s %4d  %-5s %3d\n\r": place; surname, ", " and first
// name joined and cut to 24 characters; club; time; year of birth; class
// name; class rank. Longer club or time texts are not cut.
std::string resultListLine(const ParticipantRecord& record);

class ResultListEntries final : public PagedListEntries {
 public:
  // From `startPlace` (at least 1) on. The store must not change while the
  // entries are printed.
  ResultListEntries(const EventStore& store, int startPlace);

  bool keysRemain() const override { return next_ < end_; }
  void writeNextKey(ListPage& page) override;

 private:
  const EventStore& store_;
  // The record numbers by place and then in store order, and where the
  // records of each place begin (index: place - startPlace).
  std::vector<int> records_;
  std::vector<int> placeStart_;
  int next_ = 0;  // index of the next place that holds a record
  int end_ = 0;   // one past the last place
  void skipEmptyPlaces();
};

extern const PagedListLayout kResultListLayout;

// The command: the start prompt, then the pages.
void PrintResultList(Program& program);

}  // namespace zrk
