#pragma once
// Emptying the store for a new event, with what the screen shows of it.

namespace zrk {

struct Program;

// Empties the store and its header, greys the items and menus that need
// records (redrawing the menu bar, so greyed titles show), shows "namenlos"
// and the scroll-bar marker.
void NewEvent(Program& program);

}  // namespace zrk
