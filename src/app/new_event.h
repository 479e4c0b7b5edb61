#pragma once
// Emptying the store for a new event, with what the screen shows of it.

namespace zrk {

struct Program;

// Empties the store and its header, greys the items that need records,
// shows "namenlos" and the scroll-bar marker.
void NewEvent(Program& program);

}  // namespace zrk
