/*
 * Turns a key or mouse event into the slot to show next, holding steps within first and last.
 */
#include "app/slot_scroll.h"

#include <algorithm>

#include "ui/keys.h"

namespace zrk {

std::optional<int> SlotWanted(const SlotScroll& s, const ui::Event& e, int current, bool arrows) {
  if (arrows && (e.isKey(key::Up) || e.isZone(s.upZone))) return std::max(current - 1, s.first);
  if (arrows && (e.isKey(key::Down) || e.isZone(s.downZone))) return std::min(current + 1, s.last);
  if (e.isKey(key::PgUp)) return std::max(current - s.page, s.first);
  // With page 10 and last 60, PgDn from 55 gives min(65, 60) = 60.
  if (e.isKey(key::PgDn)) return std::min(current + s.page, s.last);
  if (e.isKey(key::CtrlHome)) return s.first;
  if (e.isKey(key::CtrlEnd)) return s.last;
  const int barRow = e.row - s.barTop;
  if (e.isZone(s.barZone) && barRow >= 0 && barRow < static_cast<int>(s.barJumps.size()))
    return s.barJumps[static_cast<std::size_t>(barRow)];
  return std::nullopt;
}

}  // namespace zrk
