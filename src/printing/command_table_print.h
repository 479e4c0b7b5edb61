#pragma once
// The printer profile's command table on paper (from the printer set-up).

namespace zrk {

struct Program;

// Prints the command table on one page: the printer name in bold, then one
// line for each of the 40 entries. Message 38 when the printer is not ready.
void PrintCommandTable(Program& program);

}  // namespace zrk
