#pragma once
// A job as a printer with a driver gets it: UTF-8 text/plain, which the
// spooler renders on any printer. The raw job is code page 437 text with the
// profile's command bytes mixed in and LF CR line ends; here the text is
// converted to Unicode, the command bytes are left out, every LF CR (or CR
// LF, or LF alone) is one line end "\n" and a form feed stays a page break.
// Other control bytes (NUL, BEL, a stray CR, ESC written as text ...) steer a
// raw printer and have no place in plain text: they are left out too.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer_port.h"

namespace zrk::platform {

std::string plainTextOf(const PrintJob& job);

// A job option of the spooler's text filter.
struct TextJobOption {
  const char* name;
  const char* value;
};

// The options that make a text job of lines `width` wide print every line
// as one printed line and every page (up to 64 lines of the 80-column lists,
// 60 of the report) as one sheet on A4 and on Letter, with half-inch
// margins: 12 characters and 7 lines to the inch for 80 columns (6.7 by 10
// inches at most), 17 and 9 in landscape for 160 (9.4 by 7.1 inches).
std::span<const TextJobOption> textJobOptions(LineWidth width);

// Whether plain text would put anything on paper: a job of nothing but line
// ends, blanks and form feeds (a command sent on its own, say) would only
// waste a sheet.
bool printsSomething(std::string_view plainText);

// Gathers lines printed one at a time into page-sized jobs. A page is full
// after `linesPerPage` line ends or at a form feed, whichever comes first.
class PageGatherer {
 public:
  explicit PageGatherer(int linesPerPage) : linesPerPage_(linesPerPage < 1 ? 1 : linesPerPage) {}

  // Adds plain text; returns the pages it completed, oldest first, each
  // ending with its last line end or its form feed.
  std::vector<std::string> add(std::string_view plainText);
  // What is gathered so far (empty when nothing), and starts afresh.
  std::string takeRest();
  const std::string& peek() const { return page_; }
  bool empty() const { return page_.empty(); }

 private:
  int linesPerPage_;
  std::string page_;
  int lines_ = 0;
};

}  // namespace zrk::platform
