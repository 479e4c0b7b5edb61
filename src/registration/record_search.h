#pragma once
// The searches of the find dialog. Each scans the store round from the
// record after `current`: current + 1 … count, then 1 … current - 1, and
// gives the first record that matches, or 0. The record on screen is never a
// hit: a text found only there is "not found", so that searching again moves
// on to the next record that matches.

#include <string_view>

#include "core/event_store.h"

namespace zrk {

// A record whose overall place is `place` (0 finds the next unplaced one).
int FindPlace(const EventStore& store, int place);
// A record with start number `number` (0 finds one without a number).
int FindStartNumber(const EventStore& store, int number);
// A record whose surname contains `part`, exact case. An empty part finds nothing.
int FindName(const EventStore& store, std::string_view part);
// A record in one of whose texts (surname, first name, street, town, country,
// club, class, criterion, time) `part` stands, exact case. An empty part
// finds nothing.
int FindText(const EventStore& store, std::string_view part);

// `text` without its leading and trailing blanks.
std::string_view TrimBlanks(std::string_view text);

}  // namespace zrk
