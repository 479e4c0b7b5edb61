#pragma once
// The start-number list: every record by start number, from a start number
// the user chooses up to the highest in the store. Each start number is a
// key with every record that carries it, in store order; a number nobody
// carries prints nothing. Start numbers are compared as unsigned 16-bit
// values, as the list file compares them.

#include <cstdint>
#include <string>
#include <vector>

#include "printing/printing.h"

namespace zrk {

struct EventStore;
struct ParticipantRecord;
struct Program;

struct StartNumberRange {
  int lowest = 0;
  int highest = 0;
};
// The lowest and the highest STNR of records 1..count (0 and 0 when empty).
StartNumberRange startNumberRange(const EventStore& store);

// "%5d   %-29s %-21s %4d   %s%-6s%-4s\n\r": start number; surname, ", " and
// first name joined and cut to 28 characters; club; year of birth; the
// age-class prefix AKVORSATZ and the class name; criterion.
std::string numberListLine(const ParticipantRecord& record, const EventStore& store);

class NumberListEntries final : public PagedListEntries {
 public:
  // From start number `first` on. The store must not change while the
  // entries are printed.
  NumberListEntries(const EventStore& store, int first);

  bool keysRemain() const override { return next_ < records_.size(); }
  void writeNextKey(ListPage& page) override;

 private:
  const EventStore& store_;
  std::vector<int> records_;  // by start number, then in store order
  std::size_t next_ = 0;
};

extern const PagedListLayout kNumberListLayout;

// The command: the start prompt, then the pages.
void PrintNumberList(Program& program);

}  // namespace zrk
