#pragma once
// The paged lists in two-letter prefix order, the report and the
// alphabetical list: their start prompt "ab Buchstaben : [  ]" and their
// entries, one record to a key, so that a page ends as soon as it carries 53
// entry lines and the next page goes on within the same prefix.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "printing/printing.h"

namespace zrk {

struct EventStore;
struct ParticipantRecord;
struct Program;

// A list's entry line for one record; the store gives the header's values.
using PrefixListLine = std::string (*)(const ParticipantRecord& record, const EventStore& store);

class PrefixListEntries final : public PagedListEntries {
 public:
  // The records from prefix `firstRank` on (see recordsInPrefixOrder). The
  // store must not change while the entries are printed.
  PrefixListEntries(const EventStore& store, int firstRank, PrefixListLine line);

  bool keysRemain() const override { return next_ < records_.size(); }
  void writeNextKey(ListPage& page) override;

 private:
  const EventStore& store_;
  PrefixListLine line_;
  std::vector<int> records_;
  std::size_t next_ = 0;
};

// The start prompt with the list's title, starting at "AA". On OK the printer
// must be ready (else message 38), then `beforePrint`, when given, must agree
// (the report's condensed print). The prefix rank to start at, or nothing
// when the prompt was left without printing.
std::optional<int> PrefixListStartPrompt(Program& program, std::string_view title,
                                         bool (*beforePrint)(Program&) = nullptr);

}  // namespace zrk
