#pragma once
// Reading the pages of the further printed lists: the event they print, the
// heading a page begins with, and the lines below it.

#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "platform/printer_port.h"
#include "print_fixture.h"
#include "support/test_program.h"

namespace zrk::test {

// "═" 78 times (or `width` times) with the line end, after `indent` blanks.
inline std::string ruleOf(int indent, int width = 78) {
  return std::string(static_cast<std::size_t>(indent), ' ') + std::string(static_cast<std::size_t>(width), '\xCD') +
         "\n\r";
}

// The event the list tests print: titled, with an age-class prefix and the
// fixture's SEITE, FETT and FETT! commands.
inline void prepareListEvent(TestProgram& t) {
  setText(t->store.header.TITEL, "Volkslauf");
  setText(t->store.header.AKVORSATZ, "AK-");
  setListCommands(t->printing.profile);
}

// The heading of a page of the event above, marked: SEITE unless the list
// prints without it, the title in bold, rule, column heading, rule, and the
// blank line unless the list leaves it out.
inline std::string markedPageHeading(std::string_view rule, std::string_view columnHeading, bool pageCommand = true,
                                     bool blankAfterHeading = true) {
  std::string s = pageCommand ? "<1B 43 00 48 1B 45>" : "<1B 45>";
  s += "   Volkslauf\n\r<1B 46>\n\r";
  s += rule;
  s += cp437::fromUtf8(columnHeading);
  s += rule;
  if (blankAfterHeading) s += "\n\r";
  return s;
}

// The text of a page below its heading (the second rule line and the blank
// line after it, if any), without the command bytes and the form feed, split
// into its lines.
inline std::vector<std::string> linesBelow(const platform::PrintJob& job, std::string_view rule,
                                           bool blankAfterHeading = true) {
  const std::vector<std::uint8_t> bytes = job.text();
  const std::string s(bytes.begin(), bytes.end());
  std::size_t at = s.find(rule);
  at = s.find(rule, at + rule.size()) + rule.size();
  if (blankAfterHeading) at += 2;
  std::string body = s.substr(at);
  if (!body.empty() && body.back() == '\f') body.pop_back();
  std::vector<std::string> lines;
  for (std::size_t from = 0; from < body.size();) {
    const std::size_t end = body.find("\n\r", from);
    if (end == std::string::npos) {
      lines.push_back(body.substr(from));
      break;
    }
    lines.push_back(body.substr(from, end - from));
    from = end + 2;
  }
  return lines;
}

// The first word of each line (the name before its comma, a start number).
inline std::vector<std::string> firstWords(const std::vector<std::string>& lines) {
  std::vector<std::string> words;
  for (const std::string& line : lines) {
    const std::size_t from = line.find_first_not_of(' ');
    if (from == std::string::npos) continue;
    words.push_back(cp437::toUtf8(line.substr(from, line.find_first_of(" ,", from) - from)));
  }
  return words;
}

}  // namespace zrk::test
