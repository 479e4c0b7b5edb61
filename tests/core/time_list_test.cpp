/*
 * Drives the list of captured times through capture, storage as a file image, handing out at the
 * cursor, editing, moving about, giving times again by place and printing. The shared state is a
 * count and a cursor: entries count from 1, and the cursor may stand one past the last. Separators
 * are ordinary entries told by a leading '-', so tests can build them as plain text. Slots beyond
 * the count have to stay blank, which a helper checks where an old entry could be left behind.
 */
#include "core/time_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zrk {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a ZRK.LST image byte by byte, independently of the code under test.
struct ImageBuilder {
  Bytes bytes;
  // Low byte first. The cast to unsigned gives a negative value a fixed pattern to split: -5 is
  // 0xFFFB and becomes FB FF.
  void i16(std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    bytes.push_back(static_cast<std::uint8_t>(u & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  // Exactly 11 bytes: the text (cut to 11) and NULs, or `filler` behind the first NUL.
  void entry(std::string_view text, std::uint8_t filler = 0) {
    for (std::size_t i = 0; i < 11; ++i)
      bytes.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : i == text.size() ? 0 : filler);
  }
};

Bytes image(std::int16_t count, std::int16_t cursor, std::initializer_list<std::string_view> entries) {
  ImageBuilder b;
  b.i16(count);
  b.i16(cursor);
  for (const std::string_view e : entries) b.entry(e);
  return b.bytes;
}

// Entries go in through appendTime, so "-TRENNER-" counts as a separator through its text alone.
// The cursor is set last and unchecked; the caller keeps it within 1 to count + 1.
TimeList listOf(std::initializer_list<std::string_view> entries, int cursor = 1) {
  TimeList list;
  for (const std::string_view e : entries) EXPECT_EQ(appendTime(list, e), TimeListChange::Done);
  list.timeListCursor = static_cast<std::int16_t>(cursor);
  return list;
}

std::vector<std::string> entriesOf(const TimeList& list) {
  std::vector<std::string> out;
  for (int k = 1; k <= list.timeListCount; ++k) out.emplace_back(text(list.entry(k)));
  return out;
}

using Texts = std::vector<std::string>;

// An unused slot reads as nine blanks. ASSERT ends this helper at the first bad slot, which spares
// up to 999 messages, but the calling test runs on.
void expectBlankBeyondCount(const TimeList& list) {
  for (int k = list.timeListCount + 1; k <= kTimeListCapacity; ++k)
    ASSERT_EQ(text(list.entry(k)), "         ") << k;
}

TEST(TimeListFile, EncodesTheExactImage) {
  TimeList list;
  appendTime(list, "0:12:34");
  appendSeparator(list);
  list.timeListCursor = 2;
  // The cursor stands on the separator, so the placeholder takes slot 2 and the separator moves to
  // 3. The image then has three entries: 4 + 3 * 11 = 37 bytes.
  insertPlaceholder(list);
  setTimeListEntry(list, 1, "0:12:34,5");  // shorter text over a longer one leaves no remnant
  setTimeListEntry(list, 1, "0:12:3");
  ImageBuilder b;
  b.i16(3);
  b.i16(2);
  b.entry("0:12:3");
  b.entry("NEUE ZEIT");
  b.entry("-TRENNER-");
  const Bytes expected = b.bytes;
  ASSERT_EQ(expected.size(), 4u + 33u);
  EXPECT_EQ(encodeTimeList(list), expected);

  const auto head = encodeTimeListHead(list);
  EXPECT_EQ(Bytes(head.begin(), head.end()), Bytes(expected.begin(), expected.begin() + 4));
  EXPECT_EQ(encodeTimeListEntries(list), Bytes(expected.begin() + 4, expected.end()));
  // Six bytes more than the image in both cases: 43 for 37 here, 10 for 4 with the empty list.
  EXPECT_EQ(timeListSpaceNeeded(list), 43u);

  TimeList empty;
  EXPECT_EQ(encodeTimeList(empty), (Bytes{0, 0, 1, 0}));
  EXPECT_EQ(timeListSpaceNeeded(empty), 10u);
}

TEST(TimeListFile, DecodesTheImage) {
  TimeList list = listOf({"alt", "alt", "alt", "alt"});
  const Bytes file = image(3, 4, {"0:12:34", "-TRENNER-", "1:02:03,45"});
  EXPECT_EQ(decodeTimeList(file, list), TimeListRead::Ok);
  EXPECT_EQ(list.timeListCount, 3);
  EXPECT_EQ(list.timeListCursor, 4);
  EXPECT_EQ(entriesOf(list), (Texts{"0:12:34", "-TRENNER-", "1:02:03,45"}));
  expectBlankBeyondCount(list);  // the old fourth entry is gone
  EXPECT_EQ(encodeTimeList(list), file);
}

struct HeadCase {
  std::int16_t count, cursor;
  int entriesInFile;
  int expectedCount, expectedCursor;
  TimeListRead result;
};

TEST(TimeListFile, BringsCountAndCursorIntoRange) {
  // The count is brought into 0 to 999 and cut to the entries the file holds; the cursor is then
  // checked against 1 to count + 1. So 1200/1000 becomes 999 with the cursor kept at 1000, while
  // 1200/1001 falls back to 1. A claimed 32767 with 999 entries present is not Truncated, because
  // the list takes no more; 5 with 3 present is.
  const HeadCase cases[] = {
      {3, 1, 3, 3, 1, TimeListRead::Ok},
      {3, 4, 3, 3, 4, TimeListRead::Ok},       // just past the last entry is kept
      {3, 5, 3, 3, 1, TimeListRead::Ok},       // above count + 1
      {3, 0, 3, 3, 1, TimeListRead::Ok},
      {3, -7, 3, 3, 1, TimeListRead::Ok},
      {0, 1, 0, 0, 1, TimeListRead::Ok},
      {0, 2, 0, 0, 1, TimeListRead::Ok},
      {-5, 1, 2, 0, 1, TimeListRead::Ok},      // a negative count holds nothing
      {1200, 1000, 1000, 999, 1000, TimeListRead::Ok},
      {1200, 1001, 1000, 999, 1, TimeListRead::Ok},
      {32767, 3, 999, 999, 3, TimeListRead::Ok},
      {5, 5, 3, 3, 1, TimeListRead::Truncated},  // the cursor is checked against the entries read
      {5, 4, 3, 3, 4, TimeListRead::Truncated},
  };
  for (const HeadCase& c : cases) {
    ImageBuilder b;
    b.i16(c.count);
    b.i16(c.cursor);
    for (int k = 1; k <= c.entriesInFile; ++k) b.entry(std::to_string(k));
    TimeList list;
    EXPECT_EQ(decodeTimeList(b.bytes, list), c.result) << c.count << "/" << c.cursor;
    EXPECT_EQ(list.timeListCount, c.expectedCount) << c.count << "/" << c.cursor;
    EXPECT_EQ(list.timeListCursor, c.expectedCursor) << c.count << "/" << c.cursor;
    if (c.expectedCount > 0) {
      EXPECT_EQ(text(list.entry(c.expectedCount)), std::to_string(c.expectedCount));
    }
    expectBlankBeyondCount(list);
  }
}

TEST(TimeListFile, ForcesTheEleventhByteToNulAndDropsRemnants) {
  ImageBuilder b;
  b.i16(2);
  b.i16(1);
  for (int i = 0; i < 11; ++i) b.bytes.push_back('9');
  b.entry("0:01", 'r');
  TimeList list;
  ASSERT_EQ(decodeTimeList(b.bytes, list), TimeListRead::Ok);
  EXPECT_EQ(text(list.entry(1)), "9999999999");
  EXPECT_EQ(text(list.entry(2)), "0:01");
  EXPECT_EQ(encodeTimeList(list), image(2, 1, {"9999999999", "0:01"}));
}

// Cut at every length: only whole entries count, nothing is read twice or
// from outside the file.
TEST(TimeListFile, AShortFileGivesTheWholeEntriesItHolds) {
  const Texts all = {"1", "2", "-TRENNER-", "4", "5", "6"};
  const Bytes file = image(6, 2, {"1", "2", "-TRENNER-", "4", "5", "6"});
  for (std::size_t length = 0; length <= file.size(); ++length) {
    TimeList list = listOf({"x", "x", "x", "x", "x", "x", "x"}, 3);
    const auto result = decodeTimeList(std::span(file).first(length), list);
    // Four head bytes, then 11 per entry: length 14 holds no whole entry, 15 holds one and 70 all
    // six. Below 4 there is no whole head, and the seven old entries must go even then.
    const int whole = length < 4 ? 0 : static_cast<int>((length - 4) / 11);
    EXPECT_EQ(result, whole == 6 ? TimeListRead::Ok : TimeListRead::Truncated) << length;
    ASSERT_EQ(list.timeListCount, whole) << length;
    EXPECT_EQ(list.timeListCursor, length >= 4 && whole >= 1 ? 2 : 1) << length;
    EXPECT_EQ(entriesOf(list), Texts(all.begin(), all.begin() + whole)) << length;
    expectBlankBeyondCount(list);
  }
  TimeList list;
  Bytes longer = file;
  // Twenty bytes have room for one more entry, but the count in the head decides, so they are
  // ignored.
  longer.insert(longer.end(), 20, 'z');
  EXPECT_EQ(decodeTimeList(longer, list), TimeListRead::Ok);
  EXPECT_EQ(list.timeListCount, 6);
}

TEST(TimeListCapture, TimesAndSeparatorsAreAppendedUntil999) {
  TimeList list;
  EXPECT_EQ(text(list.entry(1)), "         ");
  // Every hundredth entry is a separator, to show that separators use up the 999 places just as
  // times do.
  for (int k = 1; k <= kTimeListCapacity; ++k)
    ASSERT_EQ(k % 100 == 0 ? appendSeparator(list) : appendTime(list, "0:00:01"), TimeListChange::Done);
  EXPECT_EQ(list.timeListCount, 999);
  EXPECT_EQ(text(list.entry(100)), "-TRENNER-");
  EXPECT_EQ(appendTime(list, "0:00:02"), TimeListChange::Full);
  EXPECT_EQ(appendSeparator(list), TimeListChange::Full);
  EXPECT_FALSE(canInsertPlaceholder(list));
  EXPECT_EQ(insertPlaceholder(list), TimeListChange::Full);
  EXPECT_EQ(list.timeListCount, 999);
  EXPECT_EQ(text(list.entry(999)), "0:00:01");

  TimeList cut;
  appendTime(cut, "12:34:56,789");
  EXPECT_EQ(text(cut.entry(1)), "12:34:56,7");
}

TEST(TimeListCapture, ClearingEmptiesTheList) {
  TimeList list = listOf({"1", "2"}, 3);
  clearTimeList(list);
  EXPECT_EQ(list.timeListCount, 0);
  EXPECT_EQ(list.timeListCursor, 1);
  expectBlankBeyondCount(list);
}

// Assigning start numbers in order, as the window does: check, take the
// entry, place (which advances the cursor), then skip separators.
std::vector<std::string> assignInOrder(TimeList& list, int numbers) {
  std::vector<std::string> given;
  // `numbers` counts attempts, not times given. A refused attempt still runs the skip, so the next
  // one can find a time. The entry has to be read before the cursor advances, or the text after it
  // would be given.
  for (int n = 0; n < numbers; ++n) {
    if (checkAssignAtCursor(list) == AssignCheck::Ok) {
      given.emplace_back(text(list.entry(list.timeListCursor)));
      advanceTimeListCursor(list);
    }
    skipSeparatorsAtCursor(list);
  }
  return given;
}

TEST(TimeListAssign, SeparatorsAreSkippedAfterTheTimeBeforeThem) {
  TimeList list;
  for (const char* t : {"0:10:01", "0:10:02", "0:10:03"}) appendTime(list, t);
  appendSeparator(list);
  for (const char* t : {"0:20:01", "0:20:02"}) appendTime(list, t);
  EXPECT_EQ(entriesOf(list), (Texts{"0:10:01", "0:10:02", "0:10:03", "-TRENNER-", "0:20:01", "0:20:02"}));
  // The third placing moves the cursor to 4, the separator, and the skip after it goes on to 5 at
  // once. Without that skip the next attempt would be refused.
  EXPECT_EQ(assignInOrder(list, 3), (Texts{"0:10:01", "0:10:02", "0:10:03"}));
  EXPECT_EQ(list.timeListCursor, 5);  // past the separator already
  EXPECT_EQ(assignInOrder(list, 2), (Texts{"0:20:01", "0:20:02"}));
  EXPECT_EQ(list.timeListCursor, 7);
  EXPECT_EQ(checkAssignAtCursor(list), AssignCheck::PastEnd);
  advanceTimeListCursor(list);  // a placing without a listed time
  EXPECT_EQ(list.timeListCursor, 7);
}

TEST(TimeListAssign, ASeparatorAtTheCursorIsRefusedAndSkipped) {
  // Three different texts share the leading '-', and that is enough to make them separators. One
  // skip passes both 2 and 3, while the check alone leaves the cursor where it is.
  TimeList list = listOf({"1", "-TRENNER-", "-????????", "4", "-"}, 2);
  EXPECT_EQ(checkAssignAtCursor(list), AssignCheck::Separator);
  skipSeparatorsAtCursor(list);
  EXPECT_EQ(list.timeListCursor, 4);
  EXPECT_EQ(checkAssignAtCursor(list), AssignCheck::Ok);
  skipSeparatorsAtCursor(list);  // not on a separator: stays
  EXPECT_EQ(list.timeListCursor, 4);
  list.timeListCursor = 5;
  skipSeparatorsAtCursor(list);  // a trailing separator: the cursor ends after the list
  EXPECT_EQ(list.timeListCursor, 6);
  EXPECT_EQ(checkAssignAtCursor(list), AssignCheck::PastEnd);
  // A blank entry or a placeholder is no separator.
  EXPECT_EQ(checkAssignAtCursor(listOf({" -"})), AssignCheck::Ok);
  EXPECT_EQ(checkAssignAtCursor(listOf({"NEUE ZEIT"})), AssignCheck::Ok);
}

TEST(TimeListEditing, APlaceholderShiftsTheEntriesFromTheCursorDown) {
  TimeList list = listOf({"1", "2", "3", "4", "5", "6"}, 4);
  ASSERT_TRUE(canInsertPlaceholder(list));
  EXPECT_EQ(insertPlaceholder(list), TimeListChange::Done);
  EXPECT_EQ(entriesOf(list), (Texts{"1", "2", "3", "NEUE ZEIT", "4", "5", "6"}));
  EXPECT_EQ(list.timeListCursor, 4);
  expectBlankBeyondCount(list);

  TimeList atEnd = listOf({"1", "2"}, 3);
  insertPlaceholder(atEnd);
  EXPECT_EQ(entriesOf(atEnd), (Texts{"1", "2", "NEUE ZEIT"}));
  TimeList empty;
  insertPlaceholder(empty);
  EXPECT_EQ(entriesOf(empty), (Texts{"NEUE ZEIT"}));
  EXPECT_EQ(empty.timeListCursor, 1);
}

TEST(TimeListEditing, DeletingMovesTheLaterEntriesUpButNeverTakesTheLast) {
  TimeList list = listOf({"1", "2", "3", "4"}, 2);
  ASSERT_TRUE(canDeleteAtCursor(list));
  EXPECT_EQ(deleteAtCursor(list), TimeListChange::Done);
  EXPECT_EQ(entriesOf(list), (Texts{"1", "3", "4"}));
  EXPECT_EQ(list.timeListCursor, 2);
  expectBlankBeyondCount(list);

  // Deleting needs an entry behind the cursor. With three entries neither 3 nor 4 has one, and the
  // list stays untouched.
  for (const int cursor : {3, 4}) {  // on the last entry, after the list
    TimeList last = listOf({"1", "2", "3"}, cursor);
    EXPECT_FALSE(canDeleteAtCursor(last)) << cursor;
    EXPECT_EQ(deleteAtCursor(last), TimeListChange::NotAllowed) << cursor;
    EXPECT_EQ(entriesOf(last), (Texts{"1", "2", "3"})) << cursor;
  }
  TimeList empty;
  EXPECT_EQ(deleteAtCursor(empty), TimeListChange::NotAllowed);
}

TEST(TimeListEditing, OnlyEntriesWithinTheListAreEdited) {
  TimeList list = listOf({"1", "2"});
  EXPECT_TRUE(canEditEntry(list, 1));
  EXPECT_TRUE(setTimeListEntry(list, 2, "0:59:59,99x"));
  EXPECT_EQ(text(list.entry(2)), "0:59:59,99");
  EXPECT_EQ(timeListEntryText(list, 2), "0:59:59,99");
  // 3 is count + 1, a valid place for the cursor but not for an edit, and 1000 lies beyond the
  // capacity itself. The three functions must agree on these limits.
  for (const int k : {0, 3, -1, 1000}) {
    EXPECT_FALSE(canEditEntry(list, k)) << k;
    EXPECT_FALSE(setTimeListEntry(list, k, "X")) << k;
    EXPECT_EQ(timeListEntryText(list, k), "") << k;
  }
  EXPECT_EQ(list.timeListCount, 2);
  expectBlankBeyondCount(list);
}

enum class Move { Up, Down, PageUp, PageDown, Start, End };

struct CursorCase {
  int count, cursor;
  Move move;
  int expected;
};

TEST(TimeListCursor, KeysMoveWithinTheList) {
  // Down stops at the last entry, yet a cursor already behind it stays there. A page is ten
  // entries: PageUp stops at 1, but PageDown does not move at all if the full step would leave the
  // list, so 5 stays put with 14 entries and goes to 15 with 15. End goes to the fifth entry from
  // the end, 10 giving 6 and 7 giving 3, but a list of five leaves the cursor alone.
  const CursorCase cases[] = {
      {10, 1, Move::Up, 1},        {10, 5, Move::Up, 4},         {10, 11, Move::Up, 10},
      {10, 5, Move::Down, 6},      {10, 10, Move::Down, 10},     {10, 11, Move::Down, 11},
      {10, 5, Move::PageUp, 1},    {30, 15, Move::PageUp, 5},    {30, 11, Move::PageUp, 1},
      {14, 5, Move::PageDown, 5},  {15, 5, Move::PageDown, 15},  {30, 5, Move::PageDown, 15},
      {10, 7, Move::Start, 1},     {10, 2, Move::End, 6},        {7, 1, Move::End, 3},
      {5, 2, Move::End, 2},        {0, 1, Move::Down, 1},        {0, 1, Move::Up, 1},
  };
  for (const CursorCase& c : cases) {
    TimeList list;
    for (int k = 0; k < c.count; ++k) appendTime(list, "0:00");
    list.timeListCursor = static_cast<std::int16_t>(c.cursor);
    switch (c.move) {
      case Move::Up: cursorUp(list); break;
      case Move::Down: cursorDown(list); break;
      case Move::PageUp: cursorPageUp(list); break;
      case Move::PageDown: cursorPageDown(list); break;
      case Move::Start: cursorToStart(list); break;
      case Move::End: cursorToEnd(list); break;
    }
    EXPECT_EQ(list.timeListCursor, c.expected)
        << "count " << c.count << " cursor " << c.cursor << " move " << static_cast<int>(c.move);
  }
}

struct ScrollCase {
  int count, position, cursor;
};

TEST(TimeListCursor, TheScrollBarMapsPositionsToEntries) {
  // Position 0 is the first entry and 9 the last. Between them the target is count * position /
  // 10: 30 entries at 8 give 24, and 7 at 5 give 3.5, which lands on 4. One entry at 4 gives 0.4
  // and must land on 1, as there is no entry 0; an empty list also answers 1.
  const ScrollCase clicks[] = {
      {30, 0, 1}, {30, 1, 3}, {30, 2, 6}, {30, 8, 24}, {30, 9, 30},
      {7, 5, 4},  {7, 1, 1},  {7, 9, 7},  {1, 4, 1},   {0, 9, 1},
      {6, 5, 3},  {12, 5, 6},  // exactly half: no drift of a binary 0.1 rounds it up
  };
  for (const ScrollCase& c : clicks) {
    TimeList list;
    for (int k = 0; k < c.count; ++k) appendTime(list, "0:00");
    cursorToScrollPosition(list, c.position);
    EXPECT_EQ(list.timeListCursor, c.cursor) << c.count << " @ " << c.position;
  }
  // These marks fit cursor * 10 / count, cut to a whole number, less one: 99 of 100 gives 9 - 1 =
  // 8, and 11 of 100 gives 0. A cursor behind the list, 11 of 10, would come to 10 and is held at
  // 9. The empty list below must answer 0 without dividing by its count.
  const ScrollCase marks[] = {
      {9, 0, 1}, {10, 0, 1}, {10, 4, 5}, {10, 9, 10}, {10, 9, 11}, {100, 0, 11}, {100, 8, 99}, {1, 9, 2},
  };
  for (const ScrollCase& m : marks) {
    TimeList list;
    for (int k = 0; k < m.count; ++k) appendTime(list, "0:00");
    list.timeListCursor = static_cast<std::int16_t>(m.cursor);
    EXPECT_EQ(scrollMarkPosition(list), m.position) << m.count << " cursor " << m.cursor;
  }
  EXPECT_EQ(scrollMarkPosition(TimeList{}), 0);
}

struct Runner {
  std::int16_t place;
  const char* time;
};

// `placed` is given apart from the runners, so a test can include a runner whose place lies above
// it. Both place fields get the same number, which shows whether a reassignment altered just one
// of them.
EventStore storeOf(std::initializer_list<Runner> runners, int placed) {
  EventStore store;
  int k = 0;
  for (const Runner& r : runners) {
    ParticipantRecord& record = store.record(++k);
    record.STNR = static_cast<std::int16_t>(100 + k);
    record.PLATZ = r.place;
    record.KLPLATZ = static_cast<std::int16_t>(r.place);
    setText(record.ZEIT, r.time);
  }
  store.count = static_cast<std::int16_t>(k);
  store.placed = static_cast<std::int16_t>(placed);
  store.current = 1;
  return store;
}

TEST(TimeListReassign, NeedsTwoRecordsAndTwoPlaces) {
  EXPECT_FALSE(canReassignTimes(storeOf({{1, "a"}}, 1)));
  EXPECT_FALSE(canReassignTimes(storeOf({{1, "a"}, {0, ""}}, 1)));
  EXPECT_TRUE(canReassignTimes(storeOf({{1, "a"}, {2, "b"}}, 2)));
  EXPECT_FALSE(canReassignTimes(EventStore{}));
}

TEST(TimeListReassign, GivesTheTimesByPlaceAndKeepsTheRest) {
  // Records in table order with places 3, 1, 5, 0, 2, 4.
  EventStore store = storeOf({{3, "alt3"}, {1, "alt1"}, {5, "alt5"}, {0, "ohne"}, {2, "alt2"}, {4, "alt4"}}, 5);
  TimeList list = listOf({"0:01", "0:02", "-TRENNER-", "0:03", "0:04"}, 1);
  // Places 1 to 4 belong to records 2, 5, 1 and 6. They take entries 1, 2, 4 and 5, the separator
  // at 3 being passed over, and place 5 finds the list used up. The last record served becomes the
  // current one.
  const Reassignment r = reassignTimes(list, store);
  EXPECT_EQ(r.recordsGiven, 4);
  EXPECT_EQ(r.lastRecord, 6);  // place 4
  EXPECT_EQ(store.current, 6);
  EXPECT_EQ(text(store.record(2).ZEIT), "0:01");
  EXPECT_EQ(text(store.record(5).ZEIT), "0:02");
  EXPECT_EQ(text(store.record(1).ZEIT), "0:03");
  EXPECT_EQ(text(store.record(6).ZEIT), "0:04");
  EXPECT_EQ(text(store.record(3).ZEIT), "alt5");  // no time left for place 5
  EXPECT_EQ(text(store.record(4).ZEIT), "ohne");
  EXPECT_EQ(list.timeListCursor, 6);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(store.record(k).KLPLATZ, store.record(k).PLATZ) << k;
}

TEST(TimeListReassign, FivePlacedAndFourTimesLeaveTheCursorAtFive) {
  EventStore store = storeOf({{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}}, 5);
  // The cursor at 3 has no say in where the handing out begins: it starts at entry 1, as place 4
  // getting the fourth time shows. From entry 3 the times would run out after place 2.
  TimeList list = listOf({"1:01", "1:02", "1:03", "1:04"}, 3);
  EXPECT_EQ(reassignTimes(list, store).recordsGiven, 4);
  EXPECT_EQ(text(store.record(4).ZEIT), "1:04");
  EXPECT_EQ(text(store.record(5).ZEIT), "e");
  EXPECT_EQ(list.timeListCursor, 5);
}

TEST(TimeListReassign, RecordsSharingAPlaceEachTakeAnEntryInTableOrder) {
  EventStore store = storeOf({{2, "x"}, {1, "x"}, {2, "x"}, {3, "x"}, {9, "x"}}, 3);
  // Four records are served although `placed` is 3, because records 1 and 3 share place 2. The '-'
  // in front is skipped, so they take entries 2 to 5 and the cursor is left on 6, the first entry
  // not used.
  TimeList list = listOf({"-", "0:01", "0:02", "0:03", "0:04", "0:05"});
  reassignTimes(list, store);
  EXPECT_EQ(text(store.record(2).ZEIT), "0:01");
  EXPECT_EQ(text(store.record(1).ZEIT), "0:02");
  EXPECT_EQ(text(store.record(3).ZEIT), "0:03");
  EXPECT_EQ(text(store.record(4).ZEIT), "0:04");
  EXPECT_EQ(text(store.record(5).ZEIT), "x");  // a place above `placed` takes nothing
  EXPECT_EQ(list.timeListCursor, 6);
}

TEST(TimeListSheet, PrintsThreeEntriesPerLine) {
  const TimeList list = listOf({"0:12:01", "-TRENNER-", "1:02:03,45", "NEUE ZEIT"});
  // Numbers are padded to four characters and texts to ten, so the columns line up. The third
  // entry of a line ends in two blanks; a line that runs out earlier keeps the semicolon and one
  // blank.
  EXPECT_EQ(timeSheetLine(list, 1),
            "   1. _______   0:12:01;    2. _______ -TRENNER-;    3. _______1:02:03,45  \n\r\n\r");
  EXPECT_EQ(timeSheetLine(list, 4), "   4. _______ NEUE ZEIT; \n\r\n\r");
  EXPECT_EQ(timeSheetLine(list, 3), "   3. _______1:02:03,45;    4. _______ NEUE ZEIT; \n\r\n\r");
  EXPECT_EQ(timeSheetLine(list, 5), "");
  EXPECT_EQ(timeSheetLine(list, 0), "");

  // A start past the list is reported as too high, while one below 1 is raised to 1.
  EXPECT_FALSE(checkSheetStart(list, 4).tooHigh);
  EXPECT_EQ(checkSheetStart(list, 4).first, 4);
  EXPECT_TRUE(checkSheetStart(list, 5).tooHigh);
  EXPECT_EQ(checkSheetStart(list, 0).first, 1);
}

TEST(TimeListSheet, LinesPrintedAtCapture) {
  // The number is right-aligned, so the dots of 7, 12 and 999 fall in one column. Unlike on the
  // sheet, the time is not padded but follows two blanks.
  EXPECT_EQ(capturedTimeLine(7, "0:12:34"), "                7. __________  0:12:34\n\r\n\r");
  EXPECT_EQ(capturedTimeLine(999, "1:02:03,45"), "              999. __________  1:02:03,45\n\r\n\r");
  EXPECT_EQ(capturedSeparatorLine(12), "               12. ZEITEN-TRENNER\n\r\n\r");
}

}  // namespace
}  // namespace zrk
