#pragma once
// The orders in which the export files list the records. Each gives record
// numbers; records that share a key keep store order.

#include <vector>

namespace zrk {

struct EventStore;

// Places 1 up to the highest place; unplaced records are left out.
std::vector<int> RecordsByPlace(const EventStore& store);
// Classes 1..58; within a class the ranks 1 up to the class's rank counter.
// Records without a class, without a rank or ranked above the counter are
// left out.
std::vector<int> RecordsByClassRank(const EventStore& store);
// Every record, by start number compared as unsigned 16 bits.
std::vector<int> RecordsByStartNumber(const EventStore& store);
// Every record exactly once: the placed ones by place (unsigned 16 bits),
// then those with place 0.
std::vector<int> RecordsPlacedFirst(const EventStore& store);

}  // namespace zrk
