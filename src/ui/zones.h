#pragma once
// Mouse zones: numbered rectangles that turn a click into a zone number. The
// main screen registers one set; every dialog pushes its own and pops it when
// it closes, so the caller's zones come back.

#include <optional>
#include <vector>

#include "ui/screen.h"

namespace zrk::ui {

struct Zone {
  int id = 0;
  Rect rect;
};

class ZoneSet {
 public:
  ZoneSet& add(int id, Rect rect);
  // The first zone, in the order added, that holds (col, row).
  std::optional<int> find(int col, int row) const;
  std::optional<Rect> rect(int id) const;
  const std::vector<Zone>& zones() const { return zones_; }
  bool empty() const { return zones_.empty(); }

 private:
  std::vector<Zone> zones_;
};

}  // namespace zrk::ui
