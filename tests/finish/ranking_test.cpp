// Places and class ranks on the store: placing one start number, closing
// gaps, placing by times and taking the placing back. The fast forms are
// checked against the plain repeated scans they replace, on random stores.
#include "finish/ranking.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "core/race_time.h"

namespace zrk {
namespace {

// A store on the heap (it is large), filled record by record.
struct Store {
  // Holding the store through a unique_ptr makes this wrapper movable but not copyable. A test
  // that needs a second store with the same contents therefore assigns *plain = *s, which copies
  // the records and counters and not the pointer.
  std::unique_ptr<EventStore> store = std::make_unique<EventStore>();

  EventStore& operator*() { return *store; }
  EventStore* operator->() { return store.get(); }

  // Appends at the end of the table, so the first record added is record 1 and the start number
  // need not match the record number. The record is cleared first, which leaves KLPLATZ at 0 even
  // when a place is given, and classRankCounters is not touched. A test that needs ranks or
  // counters beforehand sets them itself.
  ParticipantRecord& add(int startNumber, int classIndex = 1, int place = 0, std::string_view time = {}) {
    ++store->count;
    ParticipantRecord& r = store->record(store->count);
    r = ParticipantRecord{};
    r.STNR = static_cast<std::int16_t>(startNumber);
    r.KL_IDX = static_cast<std::int16_t>(classIndex);
    r.PLATZ = static_cast<std::int16_t>(place);
    setText(r.ZEIT, time);
    // `placed` follows the highest place handed in, not how many runners hold one: places 1, 2, 4,
    // 5 leave it at 5 with four placed. A negative place does not lower it.
    if (place > store->placed) store->placed = static_cast<std::int16_t>(place);
    // Only the first record added becomes current. Later calls leave it there, so a changed
    // `current` comes from the function under test.
    if (store->current == 0) store->current = 1;
    return r;
  }

  // Read in table order, with element 0 belonging to record 1. The expected lists are therefore
  // per record and not sorted by place.
  std::vector<int> places() const {
    std::vector<int> out;
    for (int k = 1; k <= store->count; ++k) out.push_back(store->record(k).PLATZ);
    return out;
  }
  std::vector<int> ranks() const {
    std::vector<int> out;
    for (int k = 1; k <= store->count; ++k) out.push_back(store->record(k).KLPLATZ);
    return out;
  }
};

using Ints = std::vector<int>;

// --- Placing one start number ---

TEST(PlaceRecordByNumber, GivesPlacesInInputOrderAndRanksPerClass) {
  // Record 4 (number 103) comes first and gets place 1 and rank 1 in class 17. Record 3 gets place
  // 2 but rank 1, because class 47 counts for itself. Records 1 and 2 follow with places 3 and 4
  // and ranks 2 and 3.
  Store s;
  s.add(101, 17);
  s.add(102, 17);
  s.add(201, 47);
  s.add(103, 17);
  const int order[] = {103, 201, 101, 102};
  const char* times[] = {"31:02", "31:40", "", "35:00,4"};
  for (int i = 0; i < 4; ++i) {
    const PlacingOutcome o = PlaceRecordByNumber(*s, order[i], times[i]);
    EXPECT_EQ(o.result, Placing::Placed) << order[i];
    // Placing also moves `current` to the record just placed.
    EXPECT_EQ(s->current, o.record);
  }
  EXPECT_EQ(s.places(), (Ints{3, 4, 2, 1}));
  EXPECT_EQ(s.ranks(), (Ints{2, 3, 1, 1}));  // the men 1, 2, 3 in their order, the woman 1
  EXPECT_EQ(s->placed, 4);
  EXPECT_EQ(s->classRankCounters[17], 3);
  EXPECT_EQ(s->classRankCounters[47], 1);
  EXPECT_EQ(text(s->record(4).ZEIT), "31:02");
  EXPECT_EQ(text(s->record(1).ZEIT), "");  // an empty time is copied as it is
  EXPECT_EQ(text(s->record(2).ZEIT), "35:00,4");
}

// A second try must report the record it found, so that a caller can show it, while `placed`, the
// class counter and the first time stay untouched.
TEST(PlaceRecordByNumber, APlacedNumberStaysAsItWas) {
  Store s;
  s.add(7, 3);
  ASSERT_EQ(PlaceRecordByNumber(*s, 7, "10:00").result, Placing::Placed);
  const PlacingOutcome again = PlaceRecordByNumber(*s, 7, "11:00");
  EXPECT_EQ(again.result, Placing::AlreadyPlaced);
  EXPECT_EQ(again.record, 1);
  EXPECT_EQ(s->placed, 1);
  EXPECT_EQ(s->classRankCounters[3], 1);
  EXPECT_EQ(text(s->record(1).ZEIT), "10:00");
}

// The search by number ends at the first match even when that record already has a place. Record 3
// also carries number 5 but is never reached, so the second call answers AlreadyPlaced with record
// 1.
TEST(PlaceRecordByNumber, OfTwoRecordsWithOneNumberOnlyTheFirstIsPlaced) {
  Store s;
  s.add(5);
  s.add(9);
  s.add(5);
  EXPECT_EQ(PlaceRecordByNumber(*s, 5, "1:00").record, 1);
  const PlacingOutcome second = PlaceRecordByNumber(*s, 5, "1:01");
  EXPECT_EQ(second.result, Placing::AlreadyPlaced);
  EXPECT_EQ(second.record, 1);
  EXPECT_EQ(s.places(), (Ints{1, 0, 0}));
}

TEST(PlaceRecordByNumber, AMissingNumberChangesNothing) {
  Store s;
  s.add(5);
  s->current = 1;
  EXPECT_EQ(PlaceRecordByNumber(*s, 6, "1:00").result, Placing::NotFound);
  EXPECT_EQ(s->placed, 0);
  EXPECT_EQ(s.places(), (Ints{0}));
}

// A placed runner deleted leaves `placed` above the count: the next place
// follows `placed`, and nothing is indexed by it.
TEST(PlaceRecordByNumber, FollowsPlacedAboveTheCount) {
  Store s;
  s.add(1);
  s->placed = 899;
  PlaceRecordByNumber(*s, 1, "2:00");
  EXPECT_EQ(s->record(1).PLATZ, 900);
  s.add(2);
  // 32767 is the largest value of the 16-bit PLATZ. One more would wrap round to a negative
  // number, so the place has to stay at that limit.
  s->placed = 32767;  // a damaged file: the place does not turn negative
  PlaceRecordByNumber(*s, 2, "2:01");
  EXPECT_EQ(s->record(2).PLATZ, 32767);
}

// Class indices 0 (the error class) to 59 have counters; one outside that
// range is ranked in the error class and writes no other counter.
TEST(PlaceRecordByNumber, ClassIndexOutsideTheCountersRanksInTheErrorClass) {
  // Numbers 1, 2, 3 and 5 have the indices 0, 75, -4 and 32767, which all count on counter 0 and
  // so get ranks 1, 2, 3 and 4. Number 4 has index 59, the last one with a counter of its own, and
  // gets rank 1 there.
  Store s;
  s.add(1, 0);
  s.add(2, 75);
  s.add(3, -4);
  s.add(4, 59);
  s.add(5, 32767);
  for (int n = 1; n <= 5; ++n) PlaceRecordByNumber(*s, n, "");
  EXPECT_EQ(s.ranks(), (Ints{1, 2, 3, 1, 4}));
  EXPECT_EQ(s->classRankCounters[0], 4);
  EXPECT_EQ(s->classRankCounters[59], 1);
  EXPECT_EQ(s->record(2).KL_IDX, 75);  // the index itself stays
  EXPECT_EQ(ClassCounterIndex(60), 0);
  EXPECT_EQ(ClassCounterIndex(58), 58);
}

// --- RenumberPlaces ---

struct RenumberCase {
  // The four lists run by record number, so places[i] and placesAfter[i] speak of the same runner
  // before and after.
  const char* name;
  Ints places;
  Ints classes;
  Ints placesAfter;
  Ints ranksAfter;
  int placedAfter;
  int placedBefore = 0;  // 0: the highest place
};

// Old place values are visited in ascending order and numbered 1, 2, 3 and on, which closes gaps.
// With 1, 2, 3, 2 the second holder of 2 pushes the old 3 to 4 and takes 3 itself. With three
// holders of 2, only the last one in the table moves up. The middle one keeps place 2 but is
// passed over when ranks are given, hence its rank 0.
TEST(RenumberStorePlaces, ClosesGapsAndResolvesTheFirstDoubledPlace) {
  const RenumberCase cases[] = {
      {"a gap (3 removed by hand)", {1, 2, 4, 5}, {1, 2, 1, 1}, {1, 2, 3, 4}, {1, 1, 2, 3}, 4},
      {"the order of the places is kept, not the table's", {5, 1, 4, 2}, {3, 3, 3, 3}, {4, 1, 3, 2}, {4, 1, 3, 2}, 4},
      {"1, 2, 2, 3: the later 2 becomes 3, the old 3 becomes 4", {1, 2, 3, 2}, {1, 1, 1, 1}, {1, 2, 4, 3},
       {1, 2, 4, 3}, 4},
      {"unplaced records stay unplaced", {0, 2, 0, 3}, {1, 1, 1, 1}, {0, 1, 0, 2}, {0, 1, 0, 2}, 2},
      {"three holding one place: the last moves up, the middle one keeps it", {1, 2, 2, 2, 3}, {1, 1, 1, 1, 1},
       {1, 2, 2, 3, 4}, {1, 2, 0, 3, 4}, 4},
      {"the error class is counted afresh too", {3, 1}, {0, 0}, {2, 1}, {2, 1}, 2},
      {"a place typed above placed by hand", {1, 2, 50}, {1, 1, 1}, {1, 2, 3}, {1, 2, 3}, 3, 2},
      {"a doubled place above placed", {1, 5, 5}, {1, 1, 1}, {1, 2, 3}, {1, 2, 3}, 3, 1},
  };
  for (const RenumberCase& c : cases) {
    SCOPED_TRACE(c.name);
    Store s;
    for (std::size_t i = 0; i < c.places.size(); ++i) s.add(static_cast<int>(i) + 1, c.classes[i], c.places[i]);
    // Overrides what add() derived. The last two cases need this, since their places 50 and 5 must
    // be found although `placed` says 2 and 1.
    if (c.placedBefore != 0) s->placed = static_cast<std::int16_t>(c.placedBefore);
    // If renumbering did not clear the counters first, the first rank in a class would come out as
    // 10.
    s->classRankCounters.fill(9);  // stale counters from before
    RenumberStorePlaces(*s);
    EXPECT_EQ(s.places(), c.placesAfter);
    EXPECT_EQ(s.ranks(), c.ranksAfter);
    EXPECT_EQ(s->placed, c.placedAfter);
  }
}

// One run resolves one doubled place. In the first, the later 2 becomes 3, the old 3 and 4 move up
// to 4 and 5, and only the last of the two holders of 5 goes to 6. The moved 4 now shares place 5
// with the holder left behind, and the second run separates them.
TEST(RenumberStorePlaces, TwoDoubledPlacesNeedTwoRuns) {
  Store s;
  for (const int place : {1, 2, 2, 3, 4, 5, 5}) s.add(place, 1, place);
  RenumberStorePlaces(*s);
  EXPECT_EQ(s.places(), (Ints{1, 2, 3, 4, 5, 5, 6}));
  EXPECT_EQ(s->placed, 6);
  RenumberStorePlaces(*s);
  EXPECT_EQ(s.places(), (Ints{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(s.ranks(), (Ints{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(s->placed, 7);
  EXPECT_EQ(s->current, 7);  // the record renumbered last
}

// With no positive place there is nothing to renumber. `current` then stays where it was, while
// `placed` still drops from 4 to 0.
TEST(RenumberStorePlaces, NobodyPlacedLeavesPlacedZero) {
  Store s;
  s.add(1);
  s.add(2, 1, -3);  // a damaged file: left as it is
  s->placed = 4;    // the placed runners were deleted
  s->current = 2;
  EXPECT_EQ(RenumberStorePlaces(*s), 0);
  EXPECT_EQ(s->placed, 0);
  EXPECT_EQ(s->current, 2);
  EXPECT_EQ(s.places(), (Ints{0, -3}));
}

// --- PlaceByTimes ---

// Seconds as ComputeAllSeconds gives them, for a store.
SecondsTable secondsOf(const EventStore& store) {
  // Starts at zero throughout, so an entry that is not filled counts as no time. The index is the
  // record number, as in the store.
  SecondsTable table{};
  ComputeAllSeconds(store, table);
  return table;
}

// Records 2 and 3 share 9:30, and the one later in the table wins, so record 3 gets place 1 and
// record 2 place 2. Record 1 with 10:00 is placed last and is therefore the current one and the
// result.
TEST(PlaceStoreByTimes, FewestSecondsFirstTheLatestOfEqualTimesFirst) {
  Store s;
  s.add(1, 5, 1, "10:00");
  s.add(2, 5, 2, "9:30");
  s.add(3, 5, 3, "9:30");
  EXPECT_EQ(PlaceStoreByTimes(*s, secondsOf(*s)), 1);
  EXPECT_EQ(s.places(), (Ints{3, 2, 1}));
  EXPECT_EQ(s.ranks(), (Ints{3, 2, 1}));
  EXPECT_EQ(s->placed, 3);
  EXPECT_EQ(s->current, 1);
  EXPECT_EQ(text(s->record(1).ZEIT), "10:00");
}

// Records 1 to 3 lose the places they had, because the old placing is wiped before the new one
// starts. Record 5 wins with 44:00 ahead of 45:10, and both have rank 1 since they are in
// different classes.
TEST(PlaceStoreByTimes, RecordsWithoutATimeStayUnplaced) {
  Store s;
  s.add(1, 2, 1, "");
  s.add(2, 2, 2, "NEUE ZEIT"_cp);
  s.add(3, 2, 3, "0:00:00");
  s.add(4, 2, 4, "45:10");
  s.add(5, 9, 0, "44:00");
  s->classRankCounters.fill(7);
  PlaceStoreByTimes(*s, secondsOf(*s));
  EXPECT_EQ(s.places(), (Ints{0, 0, 0, 2, 1}));
  EXPECT_EQ(s.ranks(), (Ints{0, 0, 0, 1, 1}));
  EXPECT_EQ(s->placed, 2);
  EXPECT_EQ(s->classRankCounters[2], 1);
  EXPECT_EQ(s->classRankCounters[0], 0);
  EXPECT_EQ(text(s->record(2).ZEIT), "NEUE ZEIT");
}

// Unlike renumbering with nobody placed, which leaves `current` alone, placing by times goes back
// to record 1.
TEST(PlaceStoreByTimes, NobodyTimedLeavesRecordOneCurrent) {
  Store s;
  s.add(1, 1, 1);
  s.add(2, 1, 2);
  s->current = 2;
  EXPECT_EQ(PlaceStoreByTimes(*s, secondsOf(*s)), 0);
  EXPECT_EQ(s->placed, 0);
  EXPECT_EQ(s->current, 1);
  EXPECT_EQ(s.places(), (Ints{0, 0}));
}

// The times have to go along with the places. If they stayed, the PlaceStoreByTimes at the end
// would rank both runners again.
TEST(UndoStorePlacing, TakesPlacesRanksAndTimesBackSoPlacingByTimesPlacesNobody) {
  Store s;
  s.add(1, 4, 2, "12:00");
  s.add(2, 0, 1, "11:00");
  s->record(1).KLPLATZ = 1;
  s->classRankCounters[4] = 1;
  s->classRankCounters[0] = 1;
  s->current = 2;
  UndoStorePlacing(*s);
  EXPECT_EQ(s.places(), (Ints{0, 0}));
  EXPECT_EQ(s.ranks(), (Ints{0, 0}));
  EXPECT_EQ(s->placed, 0);
  EXPECT_EQ(s->current, 1);
  EXPECT_EQ(s->classRankCounters, decltype(s->classRankCounters){});
  EXPECT_TRUE(isEmpty(s->record(1).ZEIT));
  EXPECT_TRUE(isEmpty(s->record(2).ZEIT));
  PlaceStoreByTimes(*s, secondsOf(*s));
  EXPECT_EQ(s->placed, 0);
  EXPECT_EQ(s.places(), (Ints{0, 0}));
}

// --- The fast forms against the plain scans ---

// Placing by times as repeated full scans: each scan chooses the unplaced
// record with the fewest seconds, the one latest in the table among equals.
void placeByScans(EventStore& store) {
  SecondsTable seconds{};
  ComputeAllSeconds(store, seconds);
  store.placed = 0;
  store.current = store.count > 0 ? 1 : 0;  // an empty store shows no record
  store.classRankCounters.fill(0);
  double max = 0.0;
  for (int k = 1; k <= store.count; ++k) {
    store.record(k).PLATZ = 0;
    store.record(k).KLPLATZ = 0;
    max = std::max(max, seconds[static_cast<std::size_t>(k)]);
  }
  for (;;) {
    int chosen = 0;
    // The search starts at the slowest time of all and accepts equality, so even the slowest
    // runner can be chosen once the others are placed.
    double best = max;
    for (int u = 1; u <= store.count; ++u) {
      const double t = seconds[static_cast<std::size_t>(u)];
      // `<=` lets a later record replace an earlier one with the same time. For 600, 570 and 570
      // seconds the choice goes from record 1 to 2 to 3, and record 3 is placed first. A time of 0
      // never qualifies.
      if (t <= best && t > 0 && store.record(u).PLATZ == 0 && !isEmpty(store.record(u).ZEIT)) {
        chosen = u;
        best = t;
      }
    }
    if (chosen == 0) break;
    seconds[static_cast<std::size_t>(chosen)] = 0;
    ParticipantRecord& r = store.record(chosen);
    ++store.placed;
    r.PLATZ = store.placed;
    r.KLPLATZ = ++store.classRankCounters[static_cast<std::size_t>(r.KL_IDX)];
    store.current = static_cast<std::int16_t>(chosen);
  }
}

// Renumbering as passes over the old place values, each pass a scan of the
// table, with the shift of the first doubled place.
void renumberByScans(EventStore& store) {
  store.classRankCounters.fill(0);
  for (int k = 1; k <= store.count; ++k) store.record(k).KLPLATZ = 0;
  int next = 0;
  bool resolved = false;
  // The bound is read anew for each value and so grows by one after the shift has raised `placed`.
  // The highest place, moved up by one, is thus still visited.
  for (int v = 1; v <= store.placed + store.count; ++v) {
    bool taken = false;
    for (int j = 1; j <= store.count; ++j) {
      ParticipantRecord& r = store.record(j);
      if (r.PLATZ != v) continue;
      if (!taken) {
        // `next` rises at most once per value, so the new place is never above v and no later pass
        // meets this record again. Places 1, 2, 4, 5 show it: at v = 4 `next` becomes 3.
        r.PLATZ = static_cast<std::int16_t>(++next);
        r.KLPLATZ = ++store.classRankCounters[static_cast<std::size_t>(r.KL_IDX)];
        store.current = static_cast<std::int16_t>(j);
        taken = true;
      } else if (!resolved) {
        // Runs from the top down so that each step moves a record into a value already handled.
        // Going upwards, a record moved from 2 to 3 could be picked up again at 3.
        for (int k = store.placed; k >= v; --k) {
          // Searching from the end finds the last holder of a place and moves that one alone. The
          // first holder, just numbered in this pass, therefore keeps its place.
          for (int i = store.count; i >= 1; --i) {
            if (store.record(i).PLATZ == k) {
              store.record(i).PLATZ = static_cast<std::int16_t>(k + 1);
              break;
            }
          }
        }
        ++store.placed;
        // Later doubled places are left as they are, just as one run of the fast form leaves them.
        resolved = true;
      }
    }
  }
  // `placed` was raised only to steer the loop. What counts in the end is the number of places
  // given, since a holder of a doubled place that was passed over is not counted.
  store.placed = static_cast<std::int16_t>(next);
}

// Gives one entry per record as number:time/class/place, enough to rebuild a failing random store
// by hand.
std::string describe(const EventStore& store) {
  std::string out;
  for (int k = 1; k <= store.count; ++k) {
    const ParticipantRecord& r = store.record(k);
    out += std::to_string(k) + ":" + std::string(text(r.ZEIT)) + "/" + std::to_string(r.KL_IDX) + "/" +
           std::to_string(r.PLATZ) + " ";
  }
  return out;
}

// An ASSERT leaves only this function, so after a mismatch the caller goes on with its next random
// store.
void expectSameRanking(const EventStore& fast, const EventStore& plain, const std::string& input) {
  ASSERT_EQ(fast.placed, plain.placed) << input;
  ASSERT_EQ(fast.current, plain.current) << input;
  ASSERT_EQ(fast.classRankCounters, plain.classRankCounters) << input;
  for (int k = 1; k <= fast.count; ++k) {
    ASSERT_EQ(fast.record(k).PLATZ, plain.record(k).PLATZ) << "record " << k << " of " << input;
    ASSERT_EQ(fast.record(k).KLPLATZ, plain.record(k).KLPLATZ) << "record " << k << " of " << input;
  }
}

TEST(PlaceStoreByTimes, PlacesExactlyAsTheRepeatedScansOnRandomStores) {
  // The fixed seed brings the same stores in each run with the same standard library, so a failure
  // can be repeated.
  std::mt19937 random(20240611);
  const char* oddTimes[] = {"", "NEUE ZEIT", "-TRENNER-", "0:00", "0,0", "abc", "1:00:00", "59,9"};
  for (int round = 0; round < 300; ++round) {
    Store s;
    // The first 250 rounds stay at 60 records or fewer, and the last 50 go up to 900. A count of 0
    // is possible, which covers the empty store.
    const int count = std::uniform_int_distribution<int>(0, round < 250 ? 60 : 900)(random);
    // Few distinct times, so that equal times are common.
    const int distinct = std::uniform_int_distribution<int>(1, 12)(random);
    for (int k = 1; k <= count; ++k) {
      std::string time;
      if (std::uniform_int_distribution<int>(0, 9)(random) == 0) {
        time = oddTimes[std::uniform_int_distribution<int>(0, 7)(random)];
      } else {
        // Steps of 7 seconds from 1 upwards: the factor 9 gives 64 seconds, written "1:04", and
        // the highest, 12, gives 85 seconds, "1:25".
        const int t = std::uniform_int_distribution<int>(0, distinct)(random) * 7 + 1;
        time = std::to_string(t / 60) + ":" + (t % 60 < 10 ? "0" : "") + std::to_string(t % 60);
        if (std::uniform_int_distribution<int>(0, 3)(random) == 0) time += ",5";
      }
      // Classes stay within 0 to 58 because the plain scan indexes the counters with them
      // directly. The random old places must have no influence, as both forms begin by clearing
      // them.
      s.add(k, std::uniform_int_distribution<int>(0, 58)(random), std::uniform_int_distribution<int>(0, 5)(random),
            time);
    }
    // Taken before either form runs, so that a failure message shows the input and not the result.
    const std::string input = describe(*s);
    Store plain;
    *plain = *s;
    PlaceStoreByTimes(*s, secondsOf(*s));
    placeByScans(*plain);
    expectSameRanking(*s, *plain, input);
  }
}

TEST(RenumberStorePlaces, RenumbersExactlyAsThePassesOnRandomStores) {
  std::mt19937 random(77);
  for (int round = 0; round < 400; ++round) {
    Store s;
    const int count = std::uniform_int_distribution<int>(0, round < 350 ? 30 : 900)(random);
    // For 30 records this lies between 15 and 33. Fewer places than runners force doubled ones,
    // and more leave gaps. The lower limit of 1 keeps the range valid for an empty store.
    const int highest = std::max(1, count + std::uniform_int_distribution<int>(-count / 2, 3)(random));
    for (int k = 1; k <= count; ++k) {
      // Many doubled places and gaps; no place above `placed`.
      const bool unplaced = std::uniform_int_distribution<int>(0, 5)(random) == 0;
      s.add(k, std::uniform_int_distribution<int>(0, 58)(random),
            unplaced ? 0 : std::uniform_int_distribution<int>(1, highest)(random));
    }
    // Sets `placed` to the top of the range even when no record drew that place, so the rounds
    // also cover a `placed` that stands above every place in the table.
    s->placed = static_cast<std::int16_t>(std::max<int>(s->placed, highest));
    const std::string input = describe(*s);
    Store plain;
    *plain = *s;
    RenumberStorePlaces(*s);
    renumberByScans(*plain);
    expectSameRanking(*s, *plain, input);
  }
}

}  // namespace
}  // namespace zrk
