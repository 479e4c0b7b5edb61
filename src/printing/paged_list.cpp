/*
 * Prints any paged list as a loop of heading, entries, form feed and job end. The list supplies
 * its layout and its entries, while a ListPage carries the line count that tells when a page is
 * full. What is left to print is known only to the entries object, which keeps its position from
 * one page to the next.
 */
#include "printing/printing.h"

#include "app/messages.h"
#include "app/program.h"
#include "core/printer_profile.h"
#include "printing/printer_control.h"

namespace zrk {
namespace {

void printPageHeading(Program& program, const PagedListLayout& layout) {
  if (layout.pageCommand) SendPrinterCommand(program, kPageCommand);
  SendPrinterCommand(program, kBoldOnCommand);
  PrintText(program, "   ");
  PrintText(program, text(program.store.header.TITEL));
  PrintText(program, kPrintedLineEnd);
  SendPrinterCommand(program, kBoldOffCommand);
  PrintText(program, kPrintedLineEnd);
  PrintText(program, layout.ruleLine);
  PrintText(program, layout.columnHeading);
  PrintText(program, layout.ruleLine);
  if (layout.blankAfterHeading) PrintText(program, kPrintedLineEnd);
}

void printPageEntries(PagedListEntries& entries, ListPage& page) {
  // The first key of a page is always printed, so every page moves on.
  bool first = true;
  while (entries.keysRemain()) {
    // Not asked for the first key: a key that always ends the page before it would otherwise
    // produce empty pages forever.
    if (!first && entries.pageEndsBefore(page)) return;
    entries.writeNextKey(page);
    first = false;
    // The counter starts at 1, so after 53 entry lines it stands at 54 and the common rule ends
    // the page.
    if (entries.pageFull(page)) return;
  }
}

}  // namespace

void ListPage::entryLine(std::string_view cp437) {
  text(cp437);
  ++counter_;
}

void ListPage::text(std::string_view cp437) {
  PrintText(program_, cp437);
  atTop_ = false;
}

void ListPage::command(std::string_view name) {
  SendPrinterCommand(program_, name);
  atTop_ = false;
}

ListEnd PagedList(Program& program, const PagedListLayout& layout, PagedListEntries& entries) {
  BusyNotice notice(program.console, layout.busyText);
  for (;;) {
    // A new object for each page sets the counter and atTop back to their starting values.
    ListPage page(program);
    printPageHeading(program, layout);
    printPageEntries(entries, page);
    PrintText(program, std::string_view(&kFormFeed, 1));
    // Tested before the remaining keys, so an error on the last page gives DeviceError and not
    // Completed.
    if (!EndPrintJob(program)) return ListEnd::DeviceError;
    if (!entries.keysRemain()) return ListEnd::Completed;
    if (!AskYesNo(program.messages(), ask::NextPage)) return ListEnd::Declined;
  }
}

}  // namespace zrk
