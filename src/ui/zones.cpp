/*
 * Keeps rectangles in a plain list searched from the front, so where zones overlap or ids repeat,
 * the first one added wins.
 */
#include "ui/zones.h"

namespace zrk::ui {

ZoneSet& ZoneSet::add(int id, Rect rect) {
  zones_.push_back(Zone{id, rect});
  return *this;
}

std::optional<int> ZoneSet::find(int col, int row) const {
  for (const Zone& z : zones_)
    if (z.rect.contains(col, row)) return z.id;
  return std::nullopt;
}

std::optional<Rect> ZoneSet::rect(int id) const {
  for (const Zone& z : zones_)
    if (z.id == id) return z.rect;
  return std::nullopt;
}

}  // namespace zrk::ui
