// The searches of the find dialog: each field's rule, the round from the
// record after the one on screen, and the record on screen never a hit.
#include "registration/record_search.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/cp437.h"

namespace zrk {
namespace {

// 1 Meier (place 2, class "M 40"), 2 Schmidt from Bonn, 3 Meierhof (place 1),
// 4 Huber of "TV Meier", 5 Lang (place 3, no start number).
std::unique_ptr<EventStore> fiveRunners() {
  // A fresh store for each caller, which owns it and may change it freely.
  auto store = std::make_unique<EventStore>();
  struct Row {
    int stnr;
    const char* name;
    int place;
  };
  const Row rows[] = {{101, "Meier", 2}, {102, "Schmidt", 0}, {103, "Meierhof", 1}, {104, "Huber", 0}, {0, "Lang", 3}};
  for (const Row& row : rows) {
    // Records count from 1, so the count is raised before the record is fetched: the first row
    // becomes record 1.
    ParticipantRecord& r = store->record(++store->count);
    r.STNR = static_cast<std::int16_t>(row.stnr);
    setText(r.NAME, row.name);
    r.PLATZ = static_cast<std::int16_t>(row.place);
  }
  setText(store->record(1).KLASSE, "M 40");
  setText(store->record(2).ORT, "Bonn");
  setText(store->record(2).VORNAME, "Anna");
  setText(store->record(4).VEREIN, "TV Meier");
  // The time also contains "40", like the class of record 1. A text search for "40" from record 2
  // therefore stops at 5 first, and from 5 it goes round to 1.
  setText(store->record(5).ZEIT, "0:40:12");
  store->current = 1;
  return store;
}

struct SearchCase {
  const char* name;
  int current;
  // A plain function pointer is enough because the lambdas below capture nothing; each fixes the
  // search and its argument.
  int (*search)(const EventStore&);
  // The record number of the hit, or 0 for none, which is free because records count from 1.
  int found;
};

TEST(RecordSearch, EachFieldFromTheRecordAfterTheOneOnScreenRoundToTheOneBefore) {
  // The round can be followed by hand: place 0 from record 4 looks at 5 (place 3), 1 (place 2) and
  // then 2, which is unplaced. "Meier" as a surname from 3 passes over Huber, whose club is "TV
  // Meier", and ends at 1, while the text search stops at Huber. An empty text is part of any
  // string, yet the searches answer it with 0.
  const SearchCase cases[] = {
      {"place 1", 1, [](const EventStore& s) { return FindPlace(s, 1); }, 3},
      {"place 0 is the next unplaced", 1, [](const EventStore& s) { return FindPlace(s, 0); }, 2},
      {"the next unplaced after 2", 2, [](const EventStore& s) { return FindPlace(s, 0); }, 4},
      {"round past the end", 4, [](const EventStore& s) { return FindPlace(s, 0); }, 2},
      {"place 9 nowhere", 1, [](const EventStore& s) { return FindPlace(s, 9); }, 0},
      {"start number", 1, [](const EventStore& s) { return FindStartNumber(s, 104); }, 4},
      {"start number 0", 2, [](const EventStore& s) { return FindStartNumber(s, 0); }, 5},
      {"start number round", 5, [](const EventStore& s) { return FindStartNumber(s, 101); }, 1},
      {"surname part", 1, [](const EventStore& s) { return FindName(s, "Meier"); }, 3},
      {"surname part round", 3, [](const EventStore& s) { return FindName(s, "Meier"); }, 1},
      {"surname part inside", 1, [](const EventStore& s) { return FindName(s, "ube"); }, 4},
      {"surname exact case", 2, [](const EventStore& s) { return FindName(s, "meier"); }, 0},
      {"surname only, not the club", 3, [](const EventStore& s) { return FindName(s, "TV"); }, 0},
      {"empty surname part", 1, [](const EventStore& s) { return FindName(s, ""); }, 0},
      {"text in the class", 2, [](const EventStore& s) { return FindText(s, "40"); }, 5},
      {"text in the class, round", 5, [](const EventStore& s) { return FindText(s, "40"); }, 1},
      {"text in the club", 3, [](const EventStore& s) { return FindText(s, "Meier"); }, 4},
      {"text in the town", 3, [](const EventStore& s) { return FindText(s, "Bonn"); }, 2},
      {"text in the first name", 3, [](const EventStore& s) { return FindText(s, "Ann"); }, 2},
      {"text exact case", 3, [](const EventStore& s) { return FindText(s, "bonn"); }, 0},
      {"empty text", 1, [](const EventStore& s) { return FindText(s, ""); }, 0},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = fiveRunners();
    store->current = static_cast<std::int16_t>(c.current);
    EXPECT_EQ(c.search(*store), c.found);
  }
}

TEST(RecordSearch, AHitOnlyOnTheRecordOnScreenIsNotFound) {
  auto store = fiveRunners();
  store->current = 2;
  // The round covers 3, 4, 5 and 1 but leaves out 2, the one record these values fit.
  EXPECT_EQ(FindName(*store, "Schmidt"), 0);
  EXPECT_EQ(FindText(*store, "Bonn"), 0);
  EXPECT_EQ(FindStartNumber(*store, 102), 0);
  store->current = 3;
  EXPECT_EQ(FindPlace(*store, 1), 0);
  EXPECT_EQ(FindName(*store, "Schmidt"), 2);  // from elsewhere it is found
}

TEST(RecordSearch, SmallAndOddStores) {
  auto store = std::make_unique<EventStore>();
  EXPECT_EQ(FindPlace(*store, 0), 0);  // empty
  // The count is raised without filling in anything, so the new records have place 0 and match as
  // unplaced.
  store->count = 1;
  store->current = 1;
  EXPECT_EQ(FindPlace(*store, 0), 0);  // the only record is on screen
  store->count = 2;
  EXPECT_EQ(FindPlace(*store, 0), 2);
  store->current = 0;  // nothing on screen: the round starts at record 1
  EXPECT_EQ(FindPlace(*store, 0), 1);
  store->current = 7;  // beyond the count
  EXPECT_EQ(FindPlace(*store, 0), 1);
  store->count = 2000;  // a damaged count is bounded by the store
  store->current = 1;
  // No record has start number 1, so the search cannot stop early and has to walk the whole round,
  // up to the store's own limit and not to 2000.
  EXPECT_EQ(FindStartNumber(*store, 1), 0);
}

TEST(RecordSearch, TextsWithoutTheirEndAreReadWithinTheirSlot) {
  auto store = fiveRunners();
  ParticipantRecord& r = store->record(3);
  r.NAME.fill('X');  // no NUL: the surname ends at its slot, not in VORNAME
  setText(r.VORNAME, "Yvonne");
  // The surname fills its slot to the last character and still has to be found.
  EXPECT_EQ(FindName(*store, std::string(21, 'X')), 3);
  // "XY" would be a hit only if reading ran on from the last X of NAME into the Y of "Yvonne".
  EXPECT_EQ(FindName(*store, "XY"), 0);
}

TEST(RecordSearch, TrimBlanks) {
  // Only the blanks at the ends go; those between words stay, and a text of nothing but blanks
  // becomes empty.
  EXPECT_EQ(TrimBlanks("  Hub  "), "Hub");
  EXPECT_EQ(TrimBlanks("a b"), "a b");
  EXPECT_EQ(TrimBlanks("   "), "");
  EXPECT_EQ(TrimBlanks(""), "");
}

}  // namespace
}  // namespace zrk
