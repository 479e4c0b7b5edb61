/*
 * Resets the event's state first and redraws afterwards; the greying must come before the menu
 * draw, which would otherwise show the old titles.
 */
#include "app/new_event.h"

#include "app/entry_screen.h"
#include "app/menu_states.h"
#include "app/program.h"
#include "core/event_store.h"

namespace zrk {

void NewEvent(Program& program) {
  ResetEventStore(program.store, program.settings, program.currentYear);
  program.eventNotOnDisk = false;
  program.registration = RegistrationState{};
  GreyForNewEvent(program);
  program.menu.draw();  // greyed titles show at once
  ShowEventName(program);
  ShowScrollBar(program);
}

}  // namespace zrk
