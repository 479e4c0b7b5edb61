#pragma once
// Deleting the record on screen ("Meldung löschen", Strg_O).

#include "core/event_store.h"

namespace zrk {

struct Program;

// Removes record c: records c + 1 … count move down one place, whole (every
// field), and count falls by one. current stays c and shows the record that
// followed; when c was the last record, current becomes c - 1. The last
// remaining record is never deleted: with fewer than two records, or c not
// a record, nothing changes and the result is false. placed, the places of
// the others and the class-rank counters stay as they are: the highest place
// given stays given, and the correction closes the gap.
bool DeleteRecord(EventStore& store, int c);

// The command: asks question 10 for a placed record, else question 5; on OK
// deletes the current record, refreshes the menu states and shows the record
// now current.
void DeleteEntryCommand(Program& program);

}  // namespace zrk
