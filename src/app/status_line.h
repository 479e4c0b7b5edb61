#pragma once
// Row 24: the date and the record counter, or the help line of the
// highlighted menu item.

namespace zrk {

struct Program;

inline constexpr int kStatusRow = 24;

void DrawStatusLine(Program& program);
// The help line of `code`; -1 brings the normal form back.
void ShowHelpLine(Program& program, int code);

}  // namespace zrk
