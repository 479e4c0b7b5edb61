#pragma once
// Printer control: the readiness rule every print job tests first, the
// printer profile's named commands sent to the printer, the end of a print
// job, and the condensed-print bracket around the one list wider than 80
// columns.
//
// A print command writes its text and its commands, ends its pages with a
// form feed, and ends every page (every single print) with EndPrintJob: that
// is the job boundary, after which nothing of it waits in a buffer.

#include <cstdint>
#include <string_view>

namespace zrk {

struct Program;

inline constexpr char kFormFeed = '\f';  // byte 12: the end of a page
inline constexpr std::string_view kPrintedLineEnd = "\n\r";

// The readiness rule: ready only when the status byte is exactly 0x90 (not
// busy and selected, every error or acknowledge bit clear).
bool isReadyStatus(std::uint8_t status);
// Whether the printer is ready now. Not ready: the caller shows message 38
// and prints nothing. A device error still pending from an earlier job is
// shown first, so that it is not taken for one of the print about to start.
bool PrinterReady(Program& program);
// PrinterReady, and message 38 when it is not: what every print does first.
bool PrinterReadyOrSaySo(Program& program);

// Writes the bytes of every profile entry named `name` (the letters A-Z
// without regard to case), in table order, leaving out every 255; a 0 goes
// out as a NUL. True when at least one entry had the name; an unknown name
// sends nothing. Ends no job.
bool SendPrinterCommand(Program& program, std::string_view name);

// Writes code page 437 text to the printer.
void PrintText(Program& program, std::string_view cp437);

// Ends the print command's job and reports a device error that came with it
// (TakeCriticalError; a job the printer did not take without a device code
// shows message 12). True when the job went out and nothing was reported.
bool EndPrintJob(Program& program);

// Ends a job that is one line printed on its own (a time at its capture),
// reporting as EndPrintJob does.
bool EndLinePrintJob(Program& program);

// Before the wide report, once the printer is ready: sends "BERICHT"; with no
// such entry asks question 9 instead. False when that was answered No.
bool BeginCondensedPrint(Program& program);
// When the report's printing ends, however it ends: sends "RESET" as a job of
// its own; with no such entry shows message 47 instead.
void EndCondensedPrint(Program& program);

// Prints the command table on one page: the printer name in bold, then one
// line for each of the 40 entries. Message 38 when the printer is not ready.
void PrintCommandTable(Program& program);

}  // namespace zrk
