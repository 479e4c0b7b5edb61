/*
 * Finds command rows by code or key and tests their conditions against the store. Both lookups
 * walk the tables to the end and keep the first match, so table order settles duplicates.
 */
#include "app/command_table.h"

#include "core/event_store.h"

namespace zrk {

bool NeedMet(const EventStore& store, Need need) {
  switch (need) {
    case Need::Nothing: return true;
    case Need::Records: return store.count > 0;
    case Need::NoRecords: return store.count == 0;
    case Need::Current: return store.current >= 1;
    case Need::TwoRecords: return store.count >= 2;
    case Need::RoomForEntry: return store.count < kMaxRecords;
    case Need::Placed: return store.placed > 0;
    case Need::RoomForLink: return store.count >= 1 && store.count <= 889;
  }
  // Reached only by a value outside the enumeration, which counts as unmet.
  return false;
}

const CommandRow* CommandTables::find(int code) const {
  const CommandRow* found = nullptr;
  forEach([&](const CommandRow& row) {
    if (!found && row.code == code) found = &row;
  });
  return found;
}

const CommandRow* CommandTables::forKey(int key, const EventStore& store) const {
  const CommandRow* found = nullptr;
  forEach([&](const CommandRow& row) {
    // The condition is part of the match, so one key can stand for different commands as the store
    // changes.
    for (const KeyBinding& binding : row.keys)
      if (!found && binding.key != 0 && binding.key == key && NeedMet(store, binding.when)) found = &row;
  });
  return found;
}

}  // namespace zrk
