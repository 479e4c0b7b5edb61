#pragma once
// The prints of one page without a prompt (the index card, the clubs on the
// function keys, the age-class definitions, the printer's command table): the
// printer must be ready (else message 38 and nothing is printed); while the
// page goes out the busy notice shows; the page is the heading in bold
// ("FETT", "\n\r", the heading line, "FETT!", "\n\r\n\r"), the body and the
// page's end, and one print job. No "SEITE", no line counting, no question.

#include <string_view>

namespace zrk {

struct Program;

struct SinglePage {
  std::string_view busyText;
  std::string_view heading;  // the heading line with its "\n\r"
  std::string_view body;
  std::string_view end;      // the page's end, its form feed included
  // Called after the body; when it returns true it has written the page's
  // end itself and `end` is left out.
  bool (*continuation)(Program&) = nullptr;
};

// False when the printer was not ready.
bool PrintSinglePage(Program& program, const SinglePage& page);

}  // namespace zrk
