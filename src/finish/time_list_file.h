#pragma once
// ZRK.LST in the current directory: loading it into program.timeList and
// writing it back (the layout and its repairs are in core/time_list.h).

#include <string_view>

namespace zrk {

struct Program;

// What an unreadable ZRK.LST is renamed to, beside it.
inline constexpr std::string_view kUnreadableSuffix = ".unlesbar";

// Empties the list, then reads ZRK.LST with its repairs. A missing file
// leaves the list empty without a message; a pending device error is shown.
// A file that is there but cannot be read (no permission, a directory, a
// pipe, a read that fails) leaves the list empty and shows message 11 (or
// the device error); a regular one is kept as ZRK.LST.unlesbar (numbered
// beside earlier ones), so that saving the new times does not destroy it.
void LoadTimeList(Program& program);

// Writes ZRK.LST under the notice "Speichere Zeitenliste!": too little free
// space shows message 29, a file that cannot be written message 42 (or the
// device error instead of either). The previous file stays as it was when
// anything fails. True when the whole list was written.
bool SaveTimeList(Program& program);

}  // namespace zrk
