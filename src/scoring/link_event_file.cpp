/*
 * Appends the records of a second event file to the store and prints the start numbers that clash.
 * LinkCommand asks for the file and keeps the event's own name and directory; LinkEventFile reads
 * the file into a separate store, checks it and only then lets appendRecords copy from it. A
 * DuplicateReport collects nothing: it prints each pair as it is found, and its end() closes the
 * print job once the copying is over.
 */
#include "scoring/link_event_file.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/entry_screen.h"
#include "app/event_path.h"
#include "app/file_dialog.h"
#include "app/menu_states.h"
#include "app/messages.h"
#include "app/program.h"
#include "base/cp437.h"
#include "core/age_classes.h"
#include "core/printer_profile.h"
#include "printing/printing.h"
#include "scoring/other_event_file.h"

namespace zrk {
namespace {

// LinkCommand returns without a message when the store holds more records than this; LinkEventFile
// itself goes by kMaxRecords.
constexpr int kLinkLimit = 889;
// One less than the 29 characters duplicateLine gives the name, so at least one blank of padding
// follows it.
constexpr std::size_t kReportNameWidth = 28;

// NAME, ", " and VORNAME, cut to 28 characters.
std::string reportName(const ParticipantRecord& r) {
  std::string name(text(r.NAME));
  name += ", ";
  name += text(r.VORNAME);
  return name.substr(0, kReportNameWidth);
}

std::string duplicateLine(const ParticipantRecord& r, std::string_view prefix) {
  const std::string name = reportName(r);
  const std::string club(text(r.VEREIN));
  const std::string classText(text(r.KLASSE));
  const std::string criterion(text(r.KRIT));
  const std::string prefixText(prefix);
  std::array<char, 160> line{};
  const int n = std::snprintf(line.data(), line.size(), "%5d   %-29s %-21s %4d   %s%-6s%-4s\n\r", r.STNR,
                              name.c_str(), club.c_str(), r.JG, prefixText.c_str(), classText.c_str(),
                              criterion.c_str());
  // snprintf returns the length the full line would have had, or a negative number on failure.
  // Clamped to 0..159, it counts only characters that are in the buffer.
  return std::string(line.data(), static_cast<std::size_t>(std::clamp<int>(n, 0, line.size() - 1)));
}

// The first record among 1..before with the start number, or 0.
int firstWithStartNumber(const EventStore& store, int before, int startNumber) {
  // 0 stands for no number, so entries without one are not doubles of each other.
  if (startNumber == 0) return 0;
  for (int j = 1; j <= before; ++j)
    if (store.record(j).STNR == startNumber) return j;
  return 0;
}

// The first pair() starts the report, so a link without doubles shows no message and prints
// nothing. end() must follow the last pair, or the print job stays open.
class DuplicateReport {
 public:
  explicit DuplicateReport(Program& program) : program_(program) {}

  void pair(const ParticipantRecord& stored, const ParticipantRecord& linked) {
    if (!found_) begin();
    const std::string_view prefix = text(program_.store.header.AKVORSATZ);
    PrintText(program_, duplicateLine(stored, prefix));
    PrintText(program_, duplicateLine(linked, prefix));
  }

  // The report is one print job; a printer fault that came with it is
  // passed over, as the lines went out whether the printer was ready or not.
  void end() {
    if (!found_) return;
    if (PrinterReady(program_)) PrintText(program_, std::string_view(&kFormFeed, 1));
    program_.host.printer.endJob();
    program_.host.errors.take();
  }

 private:
  void begin() {
    found_ = true;
    MessageBox(program_.messages(), msg::DoubledStartNumbers);
    // found_ is set by now, so without a ready printer only the heading is left out: pair() still
    // sends its lines, and the message is not repeated.
    if (!PrinterReady(program_)) return;
    SendPrinterCommand(program_, kBoldOnCommand);
    PrintText(program_, kPrintedLineEnd);
    PrintText(program_, "  Folgende Startnummern sind durch «VERKNÜPFUNG» doppelt vorhanden!\n\r"_cp);
    SendPrinterCommand(program_, kBoldOffCommand);
    PrintText(program_, "\n\r\n\r");
  }

  Program& program_;
  bool found_ = false;
};

// Appends the file's records; false when nothing may be taken.
bool appendRecords(Program& program, const EventStore& other, DuplicateReport& report) {
  const MessageContext context = program.messages();
  EventStore& store = program.store;
  int n = other.count;
  const int before = store.count;
  if (before + n > kMaxRecords) {
    MessageBox(context, msg::LinkWouldOverflow);
    // Takes as many as fit, from the front of the file: with 850 records stored and 100 in the
    // file, n becomes 50. The link still counts as done.
    n = kMaxRecords - before;
  }
  for (int i = 1; i <= n; ++i) {
    ParticipantRecord& record = store.record(before + i);
    record = other.record(i);
    // Derived before the comparison, because the report prints the record's class.
    DeriveAgeClass(record, program.currentYear, program.ageClasses, program.settings);
    // Only the records from before the link are searched, so a number that occurs twice within the
    // linked file alone is not reported. If the store has it too, both linked records are paired
    // with the same stored one.
    if (const int j = firstWithStartNumber(store, before, record.STNR); j != 0) report.pair(store.record(j), record);
  }
  // Raised only after the loop; until then the new records lie behind the end of the store's
  // count.
  store.count = static_cast<std::int16_t>(before + n);
  store.current = store.count;
  return true;
}

}  // namespace

bool LinkEventFile(Program& program, std::string_view directory, std::string_view name) {
  const MessageContext context = program.messages();
  // A device error left from before belongs to what went before.
  TakeCriticalError(context);
  OtherEventFile other = ReadOtherEventFile(program, directory, name);
  if (other.status == OtherFileRead::CannotOpen) {
    if (!TakeCriticalError(context)) MessageBox(context, msg::EventNotOpened);
    return false;
  }
  DuplicateReport report(program);
  bool linked = false;
  {
    // The notice lasts to the end of this block, so it also stands behind the messages below and
    // is gone before report.end() runs.
    BusyNotice notice(program.console, "Verknüpfe ZRK-Datei!"_cp);
    if (other.status == OtherFileRead::ReadFailed) {
      if (!TakeCriticalError(context)) MessageBox(context, msg::EventNotOpened);
      // No pair has been reported yet, so leaving without report.end() leaves no print job open.
      return false;
    }
    if (other.readButNotWhole())
      MessageBox(context, msg::UnknownFormat);
    else if (other.store->placed > 0)
      MessageBox(context, msg::LinkedFilePlaced);
    else
      linked = appendRecords(program, *other.store, report);
  }
  report.end();
  return linked;
}

void LinkCommand(Program& program) {
  EventStore& store = program.store;
  if (store.count < 1 || store.count > kLinkLimit) return;
  // Copies, not references: they must outlast what the file dialog and the link do to the
  // program's state.
  const TextSlot<9> keptName = store.header.DATEI;
  const std::string keptDirectory = store.workingDirectory;
  const std::string chosen = cp437::upper(FileDialog(program, "  »Verknüpfung«"_cp, "*.ZRK"));
  // Put back before the link too, so that LinkEventFile already runs with the event's own
  // directory; the chosen one reaches it as an argument.
  store.workingDirectory = keptDirectory;
  if (!chosen.empty()) {
    const EventPathParts parts = SplitEventPath(chosen);
    // The result is not needed: LinkEventFile has shown its own message, and the redraw below
    // follows in either case.
    LinkEventFile(program, parts.directory, parts.name);
  }
  store.header.DATEI = keptName;
  store.workingDirectory = keptDirectory;
  ShowRecord(program, store.current, true);
  RefreshMenuStates(program);
}

}  // namespace zrk
