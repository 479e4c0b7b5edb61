#pragma once
// What printing offers the other subsystems, and the one header of printing
// they may include: it includes nothing of printing's own.
//
// Printer control: the readiness rule every print job tests first, the
// printer profile's named commands sent to the printer, the end of a print
// job, and the condensed-print bracket around the one list wider than 80
// columns.
//
// A print command opens each job with BeginPrintJob (a page of a paged
// list, a whole single print, a run of certificates), writes its text and
// its commands, ends its pages with a form feed, and closes the job with
// EndPrintJob, which returns once the spooler holds the job or refused it: a
// failure is told on the page it belongs to.
//
// The page scheme every paged printed list follows (PagedList).
//
// A page: the command "SEITE" (unless the list prints without it), the line
// counter set to 1, the event title in bold ("FETT", "   TITEL\n\r",
// "FETT!", "\n\r"), the list's rule line, its column heading, the rule line
// again and (unless the list leaves it out) "\n\r"; then the entries, key by
// key. The entries of one key are never split across pages. After a key the
// list says whether the page is full (the common rule: the counter is past
// 53, so a page carries 53 entry lines). The page ends with a form feed and
// is one print job, named after the event, the list and the page; the next
// page is asked for only once the spooler holds it. A failure reported with
// it ends the printing, and while keys remain question 8 asks for the next
// page.
//
// The start prompt of every paged printed list (ListStartPrompt): a window with the list's
// title and one field for where the list starts, OK and Abbruch. On OK the
// list's checks run; a check that fails has shown its message, and editing
// goes on with the typed value kept (or as the check changed it).

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "app/command_table.h"
#include "platform/printer_port.h"
#include "ui/line_editor.h"

namespace zrk {

struct EventStore;
struct Program;

inline constexpr char kFormFeed = '\f';  // byte 12: the end of a page
inline constexpr std::string_view kPrintedLineEnd = "\n\r";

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
// notice; the pages that could not be are counted in message 67.
void FinishPrinting(Program& program);

// Printing's part of the program's start: the printer profile read from
// DRUCKER.INI. And of its end: FinishPrinting, then the profile written back.
void StartPrinting(Program& program);
void EndPrinting(Program& program);


struct ListPrompt {
  std::string_view title;   // at column 24, row 10
  std::string_view prompt;  // with its bracketed field, at column 24, row 12
  int fieldColumn = 0;      // the field on row 12
  int fieldWidth = 1;
  ui::InputKind kind = ui::InputKind::Text;
  // Applied to the field's text after every edit, before it is shown again
  // (a field shown in upper case, say); may be null.
  void (*afterEdit)(std::span<char> text) = nullptr;
};

// The list's checks on OK: true to print. A false check has shown its
// message; it may change the text, which is shown again.
// The text of a prompt field: up to its NUL, never beyond the span.
std::string_view fieldText(std::span<const char> text);

using ListPromptCheck = std::function<bool(std::span<char> text)>;

// Edits `text` (NUL-terminated CP437, as the field starts) until OK passes
// the checks (true: the prompt is closed, print) or the prompt is left with
// ESC, Strg_C or "< Abbruch >" (false: nothing to print).
bool ListStartPrompt(Program& program, const ListPrompt& prompt, std::span<char> text, const ListPromptCheck& checks);

inline constexpr int kListPageLines = 53;

struct PagedListLayout {
  std::string_view jobName;        // the list in the names of its jobs
  platform::LineWidth width = platform::LineWidth::Columns80;
  std::string_view busyText;       // the notice while the pages print
  std::string_view ruleLine;       // with its "\n\r"
  std::string_view columnHeading;  // with its "\n\r"
  bool pageCommand = true;         // "SEITE" before the title of every page
  bool blankAfterHeading = true;   // "\n\r" after the second rule line
};

// The page being printed, as the list's entries see it.
class ListPage {
 public:
  explicit ListPage(Program& program) : program_(program) {}

  // An entry line (with its "\n\r"): counts one line.
  void entryLine(std::string_view cp437);
  // Text that counts no line (or counts through countLines).
  void text(std::string_view cp437);
  // A named command of the printer profile.
  void command(std::string_view name);
  void countLines(int lines) { counter_ += lines; }

  // Starts at 1 on every page.
  int counter() const { return counter_; }
  // Nothing written yet below the page heading.
  bool atTop() const { return atTop_; }
  // The common rule: the page is full once the counter is past 53.
  bool fullByCount() const { return counter_ > kListPageLines; }

 private:
  Program& program_;
  int counter_ = 1;
  bool atTop_ = true;
};

// A paged list's entries, in the list's order, consumed key by key.
class PagedListEntries {
 public:
  virtual ~PagedListEntries() = default;
  virtual bool keysRemain() const = 0;
  // Writes every entry of the next key and moves past it.
  virtual void writeNextKey(ListPage& page) = 0;
  // After a key: whether the page ends here.
  virtual bool pageFull(const ListPage& page) const { return page.fullByCount(); }
  // Before a key that would not open the page: whether the page ends before
  // it (a heading that no longer fits, say).
  virtual bool pageEndsBefore(const ListPage&) const { return false; }
};

enum class ListEnd {
  Completed,    // every key printed
  Declined,     // No at question 8
  DeviceError,  // a device error came with a page; its message was shown
};

// Prints the pages with the list's busy notice shown throughout. The caller
// has made sure the printer is ready.
ListEnd PagedList(Program& program, const PagedListLayout& layout, PagedListEntries& entries);

// The printer set-up: the printer's name and the 40 named byte sequences of
// the live profile, edited in place (every change holds at once, Abbruch
// included), with sending a command to try it and printing the table. Opens
// on the command that was current when the dialog was last left (command 1
// the first time). Returns that command's number (1..40) when left with OK, 0
// when left with Abbruch, ESC or Strg_C.
int PrinterSetupDialog(Program& program);

// The prints of one page, each headed by the event title. Message 38 when
// the printer is not ready.
// The index card of the current record (nothing while the store is empty).
void PrintIndexCard(Program& program);
// The clubs on the function keys F1 to F10 (from the settings dialog).
void PrintClubList(Program& program);
// The age-class definitions, classes 1 to 58 with their names and age
// ranges, two to a line (from the age-class dialog).
void PrintAgeClassDefinitions(Program& program);

// The two-letter prefix order of the lists by name (the report, the
// alphabetical list and its list file).
// The position of a name's prefix in the order, 0 (aa) to 1088 (zz), or -1
// when the name belongs to no prefix.
int namePrefixRank(std::string_view name);
// The records whose names belong to the prefixes from `firstRank` on: by
// prefix, and within a prefix in store order.
std::vector<int> recordsInPrefixOrder(const EventStore& store, int firstRank);

// The commands of printing: the printer set-up and the printed lists.
std::span<const CommandRow> PrintingCommands();

}  // namespace zrk
