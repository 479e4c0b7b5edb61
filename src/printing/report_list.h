#pragma once
// The report ("Bericht"): every field of every record, 156 columns wide in
// condensed print, in the two-letter prefix order from a prefix the user
// chooses. The printer is switched to condensed print before the first page
// ("BERICHT", or question 9 without it) and reset when the printing ends,
// however it ends ("RESET", or message 47 without it). No "SEITE" command.

#include <string>

#include "printing/printing.h"

namespace zrk {

struct EventStore;
struct ParticipantRecord;
struct Program;

// "%5d;  %-20s %-15s;%-20s;%-20s;%-6s;%4d;%-3s%-5s %3d;%-20s;%-2d;%-4s;%-10s;%3d\n\r":
// start number, surname, first name, street, town, country, year of birth,
// the age-class prefix AKVORSATZ, class name, class rank, club, team, criterion,
// time and place.
std::string reportLine(const ParticipantRecord& record, const EventStore& store);

extern const PagedListLayout kReportLayout;

// The command: the start prompt, then the pages in condensed print.
void PrintReport(Program& program);

}  // namespace zrk
