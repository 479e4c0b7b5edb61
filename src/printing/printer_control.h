#pragma once
// Printer control: the readiness rule every print job tests first, the
// printer profile's named commands sent to the printer, the end of a print
// job, and the condensed-print bracket around the one list wider than 80
// columns.
//
// A print command opens each job with BeginPrintJob (a page of a paged
// list, a whole single print), writes its text and its commands, ends its
// pages with a form feed, and closes the job with EndPrintJob, which returns
// once the spooler holds the job or refused it: a failure is told on the
// page it belongs to.

#include <cstdint>
#include <string_view>

#include "platform/printer_port.h"

namespace zrk {

struct Program;

inline constexpr char kFormFeed = '\f';  // byte 12: the end of a page
inline constexpr std::string_view kPrintedLineEnd = "\n\r";

// The readiness rule: ready only when the status byte is exactly 0x90 (not
// busy and selected, every error or acknowledge bit clear).
bool isReadyStatus(std::uint8_t status);
// Whether the printer is ready now, from a fresh look at it. Not ready: the
// caller shows message 38 and prints nothing. A device error still pending
// from elsewhere is shown first, so that it is not taken for one of the
// print about to start.
bool PrinterReady(Program& program);
// Whether the printer was ready when it was last looked at, without waiting:
// for the line printed at each capture, which is on the key path.
bool PrinterLastSeenReady(Program& program);
// PrinterReady, and message 38 when it is not: what every print does first.
bool PrinterReadyOrSaySo(Program& program);

// Writes the bytes of every profile entry named `name` (the letters A-Z
// without regard to case), in table order, leaving out every 255; a 0 goes
// out as a NUL. True when at least one entry had the name; an unknown name
// sends nothing. Ends no job.
bool SendPrinterCommand(Program& program, std::string_view name);

// Writes code page 437 text to the printer.
void PrintText(Program& program, std::string_view cp437);

// Opens a job named after the event and `list` (and `page`, when not 0):
// "26STADT Ergebnisliste 3".
void BeginPrintJob(Program& program, std::string_view list, int page = 0,
                   platform::LineWidth width = platform::LineWidth::Columns80);

// Ends the print command's job once the spooler holds it, and reports a
// failure that came with it (TakeCriticalError; a job the printer did not
// take without a device code shows message 38). True when the job went out
// and nothing was reported.
bool EndPrintJob(Program& program);

// Ends a job that is one line printed on its own (a time at its capture),
// reporting as EndPrintJob does.
bool EndLinePrintJob(Program& program);

// The lines printed one at a time stop coming (the times window closes):
// what was gathered of them is sent, and a line that could not be printed
// is reported as EndPrintJob does.
bool SendGatheredLines(Program& program);

// Before the wide report, once the printer is ready: sends "BERICHT"; with no
// such entry asks question 9 instead. False when that was answered No. A
// printer with a driver prints the report in landscape at a pitch that fits
// it and takes no commands: nothing is sent and nothing asked.
bool BeginCondensedPrint(Program& program);
// When the report's printing ends, however it ends: sends "RESET" as a job of
// its own; with no such entry shows message 47 instead. Nothing for a
// printer with a driver.
void EndCondensedPrint(Program& program);

// At the end of the program: what still waits for the printer (the times
// gathered into a page) is handed over within a few seconds, with the busy
// notice; the pages that could not be are counted in message 65.
void FinishPrinting(Program& program);

// Prints the command table on one page: the printer name in bold, then one
// line for each of the 40 entries. Message 38 when the printer is not ready.
void PrintCommandTable(Program& program);

}  // namespace zrk
