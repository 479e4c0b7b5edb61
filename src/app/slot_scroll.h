#pragma once
// The paging of a dialog that shows one numbered slot of a range at a time
// beside a scroll bar (the age classes, the printer commands): Up and Down
// (and the arrows) step by one, PgUp and PgDn by a page, Strg_Home and
// Strg_End go to the ends, a click on a bar row jumps to that row's slot.

#include <optional>
#include <span>

#include "ui/console.h"

namespace zrk {

struct SlotScroll {
  int first;
  int last;
  int page;
  int upZone, downZone, barZone;  // the dialog's zone numbers
  int barTop;                     // the screen row of the bar's first row
  std::span<const int> barJumps;  // the slot for each bar row, from the top
};

// The slot an event asks for, from `current`; none for any other event.
// `arrows` false: Up and Down belong to the field being edited.
std::optional<int> SlotWanted(const SlotScroll& scroll, const ui::Event& e, int current, bool arrows = true);

}  // namespace zrk
