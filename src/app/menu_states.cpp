#include "app/menu_states.h"

#include <initializer_list>

#include "app/menu_table.h"
#include "app/program.h"

namespace zrk {
namespace {

void setItems(ui::MenuBar& bar, std::initializer_list<int> codes, bool enabled) {
  for (int code : codes) bar.setEnabled(code, enabled);
}

// All items of the menu whose title has code `title`.
void setMenu(ui::MenuBar& bar, int title, bool enabled) {
  for (const MenuEntry& entry : menuEntries())
    if (entry.code > title && entry.code < title + 20 && !entry.isSeparator()) bar.setEnabled(entry.code, enabled);
}

constexpr std::initializer_list<int> kNeedPlaced = {8, 29, 45, 46, 49, 51, 81, 82, 85};

}  // namespace

void RefreshMenuStates(Program& program) {
  ui::MenuBar& bar = program.menu;
  const int count = program.store.count;
  if (count > 0) {
    setItems(bar, {1, 3, 4, 6, 22, 63, 64}, true);
    setMenu(bar, cmd::PrintMenu, true);
    setMenu(bar, cmd::ExportMenu, true);
  }
  if (count == 1) setItems(bar, {23, 25}, false);
  if (count > 1) setItems(bar, {23, 25}, true);
  setItems(bar, kNeedPlaced, program.store.placed > 0);
  if (count > 890) bar.setEnabled(cmd::Link, false);
  // New entries while there is room: also after a full store was emptied.
  bar.setEnabled(cmd::NewEntries, count < kMaxRecords);
  program.readDate();
  bar.draw();
}

void GreyForNewEvent(Program& program) {
  ui::MenuBar& bar = program.menu;
  setItems(bar, {1, 3, 4, 6, 8, 22, 23, 25, 29, 63, 64, 81, 82, 85}, false);
  bar.setEnabled(cmd::NewEntries, true);
  setMenu(bar, cmd::PrintMenu, false);
  setMenu(bar, cmd::ExportMenu, false);
}

}  // namespace zrk
