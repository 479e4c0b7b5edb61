#pragma once
// The index card ("Karteikarte") of the record on screen: its address, start
// number, year of birth, class, club and criterion, and the team, time and
// overall place where it has them, on a page of its own headed by the event
// title.

#include <string>

#include "printing/printing.h"

namespace zrk {

struct EventStore;
struct ParticipantRecord;
struct Program;

// The card's lines below its heading. The team line needs a team number,
// the time line a time and the place line a place; the class line shows
// "Pl.:" only with a class rank.
std::string indexCardBody(const ParticipantRecord& record, const EventStore& store);

}  // namespace zrk
