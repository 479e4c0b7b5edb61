#pragma once
// The alphabetical list: name, start number, club, year of birth, class and
// criterion of every record, in the two-letter prefix order from a prefix
// the user chooses.

#include <string>

#include "printing/printing.h"

namespace zrk {

struct EventStore;
struct ParticipantRecord;
struct Program;

// "  %-28s%6d    %-20s %-4d  %s%-5s %-4s\n\r": surname, ", " and first name
// joined and cut to 28 characters; start number; club; year of birth; the
// age-class prefix AKVORSATZ and the class name; criterion.
std::string alphaListLine(const ParticipantRecord& record, const EventStore& store);

extern const PagedListLayout kAlphaListLayout;

// The command: the start prompt, then the pages.
void PrintAlphaList(Program& program);

}  // namespace zrk
