/*
 * Switches menu items on and off by the grey rule in each command row, measured against the
 * store's count and placed. With no records, UntilRecords, TwoRecords and RoomForLink leave an
 * item as it is, so they build on the greyed start that GreyForNewEvent sets. Only
 * RefreshMenuStates redraws the bar, after the states are set.
 */
#include "app/menu_states.h"

#include "app/command_table.h"
#include "app/program.h"

namespace zrk {
namespace {

void followStore(ui::MenuBar& bar, const CommandRow& row, const EventStore& store) {
  const int count = store.count;
  switch (row.grey) {
    case MenuGrey::Never: break;
    case MenuGrey::UntilRecords:
      if (count > 0) bar.setEnabled(row.code, true);
      break;
    case MenuGrey::TwoRecords:
      if (count == 1) bar.setEnabled(row.code, false);
      if (count > 1) bar.setEnabled(row.code, true);
      break;
    case MenuGrey::Placed: bar.setEnabled(row.code, store.placed > 0); break;
    case MenuGrey::RoomForLink:
      if (count > 0) bar.setEnabled(row.code, true);
      // The later test overrides the one before: 890 records leave the item on, 891 grey it.
      if (count > 890) bar.setEnabled(row.code, false);
      break;
    // New entries while there is room: also after a full store was emptied.
    case MenuGrey::RoomForEntry: bar.setEnabled(row.code, count < kMaxRecords); break;
  }
}

}  // namespace

void RefreshMenuStates(Program& program) {
  program.commands.forEach([&](const CommandRow& row) { followStore(program.menu, row, program.store); });
  program.readDate();
  program.menu.draw();
}

void GreyForNewEvent(Program& program) {
  program.commands.forEach([&](const CommandRow& row) {
    if (row.grey != MenuGrey::Never) program.menu.setEnabled(row.code, row.grey == MenuGrey::RoomForEntry);
  });
}

}  // namespace zrk
