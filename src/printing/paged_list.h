#pragma once
// The page scheme every paged printed list follows.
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

#include <string_view>

#include "platform/printer_port.h"

namespace zrk {

struct Program;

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

}  // namespace zrk
