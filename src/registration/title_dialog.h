#pragma once
// "Titel und Dateinamen" (F7): the title, year, run code and age-class
// prefix of the event, and from year and run code its file name DATEI.

#include <string>
#include <string_view>

namespace zrk {

struct Program;

// Shows the dialog until OK or cancel. OK (true) stores the four fields in
// the header and names the event year + run code, after question 2 when a
// file of another event has that name; an empty run code shows message 25
// and keeps the dialog open. Cancel (false) leaves the header, and the name
// the event had, as they were.
bool TitleDialog(Program& program);

// Whether `ch` (CP437) may stand in a run code: a character DOS allows in a
// file name, but no wildcard and no ".", since the run code is the end of
// a name that gets the extension ".ZRK".
bool IsRunCodeCharacter(char ch);
// `code` with every other character left out, at most 6 characters.
std::string RunCodeFrom(std::string_view code);
// The event's file name: the year's digits (at most 2) and the run code,
// with a-z upper-cased. Never more than 8 characters, never a separator, a
// drive or a ".": it names a file in the working directory.
std::string EventFileName(std::string_view year, std::string_view runCode);

}  // namespace zrk
