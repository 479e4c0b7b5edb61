/*
 * Deletes a record by shifting the later ones over it; the command asks first, then redraws from
 * the current that DeleteRecord has set.
 */
#include "registration/delete_record.h"

#include "app/entry_screen.h"
#include "app/menu_states.h"
#include "app/messages.h"
#include "app/program.h"

namespace zrk {

bool DeleteRecord(EventStore& store, int c) {
  const int n = store.count;
  if (n < 2 || n > kMaxRecords || c < 1 || c > n) return false;
  for (int r = c; r < n; ++r) store.record(r) = store.record(r + 1);
  store.count = static_cast<std::int16_t>(n - 1);
  // n is still the old count: with five records, deleting 2 leaves current at 2, while deleting 5
  // moves it to 4.
  store.current = static_cast<std::int16_t>(c < n ? c : c - 1);
  return true;
}

void DeleteEntryCommand(Program& program) {
  EventStore& store = program.store;
  if (store.count < 2 || store.current < 1 || store.current > store.count) return;
  const int question = store.record(store.current).PLATZ != 0 ? ask::DeletePlaced : ask::DeleteEntry;
  if (!AskYesNo(program.messages(), question)) return;
  DeleteRecord(store, store.current);
  RefreshMenuStates(program);
  ShowRecord(program, store.current, false);
}

}  // namespace zrk
