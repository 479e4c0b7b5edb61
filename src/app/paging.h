#pragma once
// Moving through the records on the main screen: by store order (Home, End,
// Up, Down, the scroll bar) and by overall place (PgUp, PgDn, Strg_Home,
// Strg_End).

#include "core/event_store.h"

namespace zrk {

struct Program;

struct PageStep {
  int current;      // the record to show
  int message = 0;  // a message to show instead of moving (17, 18), 0 none
};

// The step for a paging key, or current unchanged when the key does nothing.
PageStep PageByKey(const EventStore& store, int key);
// The record for a click on scroll-bar row `row` (rows 3..21).
int ScrollBarTarget(const EventStore& store, int row);

// Applies a paging key: moves and redraws, or shows the message.
void Page(Program& program, int key);

}  // namespace zrk
