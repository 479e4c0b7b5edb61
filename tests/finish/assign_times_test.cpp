// Assigning start numbers to the listed times: the view from the cursor, the
// assignment with its separators and refusals, placeholders, deletion, hand
// edits, the cursor keys and clicks, and giving the times again to the
// placed field.
#include "finish/assign_times.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finish/time_list_window.h"
#include "support/input_script.h"
#include "time_list_fixture.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::C;
using test::Input;
using test::K;
using test::play;
using test::T;
using test::TimeListRun;
using Tone = ui::HeadlessBackend::Tone;

// Runs the assignment view on a headless backend with scripted keys and clicks, then checks what
// is left behind: records, list, cursor, questions, messages and tones. Tests mostly go through
// assignOn, which sets the list and a cursor counted from 1, appends the closing ESC, runs the
// view and checks that the script was used up exactly. Records have to be added before that call,
// and expectations placed after it see the state with the view closed. The first test enters from
// the capture window instead, and the held scroll arrow queues its own press and release.
constexpr Tone kRefusalTone{150, 75};
constexpr int kListRow = 6;

// The texts count from 1 like the list cursor, so after an insertion or deletion "T4" still tells
// which entry it was at the start.
std::vector<std::string> numbered(int n, const char* prefix = "T") {
  std::vector<std::string> out;
  for (int k = 1; k <= n; ++k) out.push_back(prefix + std::to_string(k));
  return out;
}

// Start numbers 101, 102, ... unplaced.
void addRunners(TimeListRun& r, int n) {
  // Record k gets start number 100 + k, so typing 101 addresses record(1).
  for (int k = 1; k <= n; ++k) r.t.addRecord(100 + k, "Läufer " + std::to_string(k));
}

int cursorOf(TimeListRun& r) { return r.t->timeList.timeListCursor; }

// Runs the assignment view on the list given, the script ending it with ESC.
void assignOn(TimeListRun& r, const std::vector<std::string>& list, int cursor, std::vector<Input> script) {
  // The cursor may be one more than the list's length; it then stands past the last entry.
  r.setList(list, cursor);
  script.push_back(K(key::Esc));
  play(r.t.backend, script);
  AssignTimesMode(r.t.program());
  // A script left over or run dry means that a key was taken by another step than intended, so
  // this check guards the key counts of the callers.
  EXPECT_TRUE(r.t.scriptUsedExactly());
}

TEST(AssignTimesMode, CapturedTimesGoToTheNumbersInOrderAndTheSeparatorIsSkipped) {
  TimeListRun r;
  addRunners(r, 5);
  // The capture view takes three times, a separator and two more times before Alt_Z opens the
  // assignment. No record expects 00:00,40, the step that falls to the separator.
  play(r.t.backend, {K(key::Enter), K(key::Enter), K(key::Enter), K(key::alt('T')), K(key::Enter), K(key::Enter),
                     K(key::alt('Z')), T("101"), K(key::Enter), T("102"), K(key::Enter), T("103"), K(key::Enter)});
  // The script is queued in two parts so that the inputs up to the third placing can be counted.
  // Subtracting them from the total gives the number still waiting when the fourth number is about
  // to be typed, without counting characters by hand.
  const std::size_t beforeFourth = r.t.backend.remaining();
  // The first ESC leaves the assignment, the second the capture window behind it.
  play(r.t.backend, {T("104"), K(key::Enter), T("105"), K(key::Enter), K(key::Esc), K(key::Esc)});
  const std::size_t total = r.t.backend.remaining();
  TimeListWindow(r.t.program());

  const char* times[] = {"00:00,10", "00:00,20", "00:00,30", "00:00,50", "00:00,60"};
  for (int k = 1; k <= 5; ++k) {
    const ParticipantRecord& p = r.t->store.record(k);
    EXPECT_EQ(p.PLATZ, k);
    EXPECT_EQ(text(p.ZEIT), times[k - 1]) << k;
  }
  EXPECT_EQ(r.t->store.placed, 5);
  EXPECT_TRUE(r.t.messages().empty());
  // Five times and one separator make six entries; 7 is the position past the last.
  EXPECT_EQ(r.listFile().timeListCursor, 7);
  // After the third the cursor stood past the separator, on entry 5.
  const std::size_t fourth = total - beforeFourth;
  EXPECT_EQ(r.textBefore(fourth, 54, kListRow, 18), "5.   │00:00,50  │◄");
  EXPECT_EQ(r.textBefore(fourth, 54, 17, 19), "Stnr.:      [     ]");
  // The participant just placed is shown on the entry screen moved left.
  EXPECT_EQ(r.textBefore(fourth, 23, 4, 5), "103  ");
  // The time of 103 is the third one captured, so the screen shows the finisher just placed while
  // the list already offers the next time.
  EXPECT_EQ(r.textBefore(fourth, 23, 19, 10), "00:00,30  ");
  // The record's redraw left the window whole (the name field would reach
  // into its frame at the normal column).
  EXPECT_EQ(r.textBefore(fourth, 52, 6, 4), "│ 5.");
  EXPECT_EQ(r.textBefore(fourth, 52, 9, 8), "│      │");
  // Back in the capture view the start-number row is gone again.
  EXPECT_EQ(r.textBefore(1, 54, 17, 19), std::string(19, ' '));
}

TEST(AssignTimesMode, ASeparatorAtTheCursorIsRefusedAndSkipped) {
  TimeListRun r;
  addRunners(r, 1);
  // The first ENTER is refused at entry 2, the second closes the message, the third assigns entry
  // 4. A single message shows that entry 3 was passed over in the same move; otherwise the third
  // ENTER would have been refused there.
  assignOn(r, {"00:01,00", "-TRENNER-", "-????????", "00:04,00"}, 2,
           {T("101"), K(key::Enter), K(key::Enter), K(key::Enter)});
  EXPECT_EQ(r.t.messages(), std::vector<int>{msg::SeparatorNotAssignable});
  // The number stayed in the field and took the next time.
  EXPECT_EQ(text(r.t->store.record(1).ZEIT), "00:04,00");
  // Entry 4 was used, so the cursor went on to 5, past the end.
  EXPECT_EQ(cursorOf(r), 5);
}

TEST(AssignTimesMode, RefusedNumbersLeaveTheCursorWhereItIs) {
  struct Case {
    const char* name;
    const char* typed;
    std::vector<int> messages;
  };
  // 30000 and 29999 lie on either side of the limit: the first is refused for its size, the second
  // gets as far as the search among the records.
  const Case cases[] = {
      {"30000 is too high", "30000", {msg::StartNumberTooHigh}},
      {"not in the store", "29999", {msg::StartNumberMissing}},
      {"placed already", "102", {msg::AlreadyPlaced}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TimeListRun r;
    addRunners(r, 2);
    // Place and count are set together by hand, so that 102 counts as placed and the store stays
    // consistent. For the other two cases this changes nothing.
    r.t->store.record(2).PLATZ = 1;
    r.t->store.placed = 1;
    // The second ENTER closes the message box.
    assignOn(r, {"00:01,00", "00:02,00"}, 1, {T(c.typed), K(key::Enter), K(key::Enter)});
    EXPECT_EQ(r.t.messages(), c.messages);
    // A refused number must not use up a time: the same entry waits for the corrected number,
    // unlike a separator, which the cursor leaves behind.
    EXPECT_EQ(cursorOf(r), 1);
    EXPECT_EQ(r.t->store.placed, 1);
    EXPECT_EQ(r.t.text(67, 17, 5), "     ");  // the field emptied
  }
}

TEST(AssignTimesMode, EnterOnAnEmptyFieldOrPastTheEndPlacesNobody) {
  TimeListRun r;
  addRunners(r, 1);
  // Down has nowhere to go in a list of one entry, so both ENTERs meet entry 1 with an empty
  // number field.
  assignOn(r, {"00:01,00"}, 1, {K(key::Enter), K(key::Down), K(key::Enter)});
  EXPECT_EQ(r.t->store.placed, 0);
  EXPECT_EQ(cursorOf(r), 1);
  // ENTER takes over the time of the entry even though no number is there to receive it.
  EXPECT_EQ(text(r.t->finish.timeText), "00:01,00");

  TimeListRun past;
  addRunners(past, 1);
  // The cursor starts at 2 in a list of one. ENTER with a valid number then places nobody and
  // shows no message; the end mark in the list's top row is the hint the operator gets.
  assignOn(past, {"00:01,00"}, 2, {T("101"), K(key::Enter)});
  EXPECT_EQ(past.t->store.placed, 0);
  EXPECT_TRUE(past.t.messages().empty());
  EXPECT_EQ(past.t.text(60, kListRow, 10), "»»»ENDE«««");
  EXPECT_EQ(past.t.text(54, kListRow, 2), "2.");
}

TEST(AssignTimesMode, APlaceholderShiftsTheLaterEntriesAndIsAssignedAsItsText) {
  TimeListRun r;
  addRunners(r, 1);
  // ENTER answers the question with yes. The placeholder goes in at the cursor, position 4, and
  // pushes T4 to 5; the cursor stays, so 101 receives the placeholder's text and the cursor moves
  // to 5.
  assignOn(r, numbered(6), 4, {K(key::ctrl('E')), K(key::Enter), T("101"), K(key::Enter)});
  EXPECT_EQ(r.t.questions(), std::vector<int>{ask::InsertPlaceholder});
  EXPECT_EQ(r.entries(), (std::vector<std::string>{"T1", "T2", "T3", "NEUE ZEIT", "T4", "T5", "T6"}));
  EXPECT_EQ(text(r.t->store.record(1).ZEIT), "NEUE ZEIT");
  EXPECT_EQ(cursorOf(r), 5);
}

TEST(AssignTimesMode, PlaceholderAndDeletionAskFirstOrOnlyBeep) {
  // A case expects either a question or a tone: where the operation is impossible, the operator is
  // not asked first.
  struct Case {
    const char* name;
    int count;
    int cursor;
    std::vector<Input> script;
    std::vector<int> questions;
    std::vector<Tone> tones;
    int countAfter;
  };
  // Deleting needs an entry after the cursor: with three entries, cursor 2 asks, while 3 and 4
  // beep. Inserting needs room, so a list at kTimeListCapacity beeps.
  const Case cases[] = {
      {"placeholder declined", 3, 1, {K(key::ctrl('E')), K(key::Esc)}, {ask::InsertPlaceholder}, {}, 3},
      {"full list: placeholder beeps", kTimeListCapacity, 1, {K(key::ctrl('E'))}, {}, {kRefusalTone},
       kTimeListCapacity},
      {"delete before the last entry", 3, 2, {K(key::CtrlO), K(key::Enter)}, {ask::DeleteTime}, {}, 2},
      {"delete declined", 3, 2, {K(key::CtrlO), K(key::Esc)}, {ask::DeleteTime}, {}, 3},
      {"delete at the last entry beeps", 3, 3, {K(key::CtrlO)}, {}, {kRefusalTone}, 3},
      {"delete past the end beeps", 3, 4, {K(key::CtrlO)}, {}, {kRefusalTone}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TimeListRun r;
    assignOn(r, numbered(c.count), c.cursor, c.script);
    EXPECT_EQ(r.t.questions(), c.questions);
    EXPECT_EQ(r.t.backend.tones(), c.tones);
    EXPECT_EQ(r.t->timeList.timeListCount, c.countAfter);
  }
  // The count alone does not show which entry went; here T2, the one at the cursor, is missing and
  // T3 has moved up.
  TimeListRun r;
  assignOn(r, numbered(3), 2, {K(key::CtrlO), K(key::Enter)});
  EXPECT_EQ(r.entries(), (std::vector<std::string>{"T1", "T3"}));
}

TEST(AssignTimesMode, CursorKeys) {
  struct Case {
    int count;
    int cursor;
    int key;
    int after;
  };
  // PgUp goes back ten entries and stops at 1, so 5 becomes 1. PgDn is not cut short: 15 reaches
  // 25, but 16 would need 26 and stays. CtrlEnd goes to the count less four, 25 - 4 = 21, yet with
  // five entries it leaves the cursor at 2.
  const Case cases[] = {
      {25, 1, key::Up, 1},         {25, 5, key::Up, 4},          {25, 25, key::Down, 25},
      {25, 24, key::Down, 25},     {25, 5, key::PgUp, 1},        {25, 15, key::PgUp, 5},
      {25, 15, key::PgDn, 25},     {25, 16, key::PgDn, 16},      {25, 9, key::CtrlHome, 1},
      {25, 3, key::CtrlEnd, 21},   {5, 2, key::CtrlEnd, 2},
  };
  for (const Case& c : cases) {
    TimeListRun r;
    assignOn(r, numbered(c.count), c.cursor, {K(c.key)});
    EXPECT_EQ(cursorOf(r), c.after) << c.cursor << " key " << c.key;
  }
}

TEST(AssignTimesMode, TheViewShowsTenEntriesFromTheCursorAndTheScrollMark) {
  TimeListRun r;
  // The cursor's entry stands in the top row, so rows 6 to 15 hold entries 12 to 21. Number and
  // arrow mark belong to the top row alone, hence the blanks expected in row 15.
  assignOn(r, numbered(25), 12, {});
  EXPECT_EQ(r.t.text(54, kListRow, 4), "12. ");
  EXPECT_EQ(r.t.text(60, kListRow, 10), "T12       ");
  EXPECT_EQ(r.t.text(71, kListRow, 1), "◄");
  EXPECT_EQ(r.t.text(54, 15, 4), "    ");
  EXPECT_EQ(r.t.text(60, 15, 10), "T21       ");
  EXPECT_EQ(r.t.text(71, 15, 1), " ");
  // 9 x 12 / 25 = 4: the mark on row 10.
  for (int row = 6; row <= 15; ++row) EXPECT_EQ(r.t.text(75, row, 1), row == 10 ? "█" : "▒") << row;
}

TEST(AssignTimesMode, ClicksOnTheScrollBarAndItsArrows) {
  struct Case {
    const char* name;
    int cursor;
    int row;
    int after;
  };
  // Between the ends a row stands for 2.5 of the 25 entries: row 10 is 4 x 2.5 = 10, row 14 is 8 x
  // 2.5 = 20. Row 6 would give 0 and goes to 1; row 15 goes to the last entry instead of 22. The
  // arrows sit just outside, in rows 5 and 16.
  const Case cases[] = {
      {"row 6", 12, 6, 1}, {"row 10", 1, 10, 10}, {"row 14", 1, 14, 20},
      {"the bottom row", 1, 15, 25}, {"up arrow", 12, 5, 11}, {"down arrow", 12, 16, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TimeListRun r;
    assignOn(r, numbered(25), c.cursor, {C(75, c.row)});
    EXPECT_EQ(cursorOf(r), c.after);
  }
  // Held down, an arrow steps every 100 ms until released.
  TimeListRun r;
  r.setList(numbered(25), 12);
  // The press steps once and the two holds once more each, 12 to 15, with a pause of 100 after
  // every step.
  r.t.backend.press(75, 16).hold(2).release(75, 16).key(key::Esc);
  AssignTimesMode(r.t.program());
  EXPECT_EQ(cursorOf(r), 15);
  EXPECT_EQ(r.t.backend.pauses(), (std::vector<int>{100, 100, 100}));
}

TEST(AssignTimesMode, EditModeChangesEntriesInPlace) {
  TimeListRun r;
  // After a move to another entry typing starts at its first character, which is why x and y
  // replace the leading 0. ENTER here ends the editing; the ESC added by assignOn then closes the
  // view.
  assignOn(r, {"00:01,00", "00:02,00", "00:03,00", "00:04,00"}, 2,
           {K(key::alt('E')), K(key::End), K(key::Backspace), T("5"),  // "00:02,05"
            K(key::Down), T("x"),                                     // typed over: "x0:03,00"
            K(key::Up), K(key::Up), T("y"),                            // the top row, the cursor one up: entry 1
            K(key::Enter)});
  EXPECT_EQ(r.entries(), (std::vector<std::string>{"y0:01,00", "00:02,05", "x0:03,00", "00:04,00"}));
  // Down inside the view left the cursor at 2; only the second Up, from the top row, moved it.
  EXPECT_EQ(cursorOf(r), 1);
}

TEST(AssignTimesMode, ClickingAnEntryEditsItAndOtherKeysLeaveEditModeAndAct) {
  TimeListRun r;
  r.t.addRecord(101, "Läufer");
  // Texts start at column 60 and the cursor's entry at row 6, so column 62 in row 8 is the third
  // character of entry 3. The click does not move the list cursor, so the deletion takes entry 1
  // and 101 then receives the former second time.
  assignOn(r, {"00:01,00", "00:02,00", "00:03,00"}, 1,
           {C(62, 8), T("!"),  // entry 3, its third character typed over: "00!03,00"
            K(key::CtrlO),     // leaves edit mode: question 16 for entry 1
            K(key::Enter),
            C(60, 9),          // below the list: no edit mode
            T("101"), K(key::Enter)});
  EXPECT_EQ(r.t.questions(), std::vector<int>{ask::DeleteTime});
  EXPECT_EQ(r.entries(), (std::vector<std::string>{"00:02,00", "00!03,00"}));
  EXPECT_EQ(text(r.t->store.record(1).ZEIT), "00:02,00");
}

TEST(AssignTimesMode, DownOnTheBottomRowOfTheViewScrollsTheCursor) {
  TimeListRun r;
  std::vector<Input> script = {K(key::alt('E'))};
  // Nine steps lead from row 6 to row 15, entry 10. The tenth cannot go lower, so the list moves
  // by one and row 15 shows entry 11.
  for (int i = 0; i < 10; ++i) script.push_back(K(key::Down));
  script.push_back(T("z"));
  script.push_back(K(key::Enter));
  assignOn(r, numbered(12), 1, script);
  EXPECT_EQ(cursorOf(r), 2);
  // The index counts from 0, so this is entry 11, "T11" with its first character typed over.
  EXPECT_EQ(r.entries()[10], "z11");
}

TEST(AssignTimesMode, MouseOnTheTopRowAndTheStatusLine) {
  TimeListRun r;
  // Cursor 1 of 3 matters: at the last entry the click for deletion would beep instead of asking.
  // Both questions are declined, and the click on the status line shows the clock at column 58.
  assignOn(r, numbered(3), 1, {C(5, 0), K(key::Esc), C(60, 0), K(key::Esc), C(5, 24)});
  EXPECT_EQ(r.t.questions(), (std::vector<int>{ask::InsertPlaceholder, ask::DeleteTime}));
  EXPECT_EQ(r.t.text(58, 24, 1), "[");
}

// Five placed, four times listed: the first four take them in place order.
TEST(ReassignTimes, GivesTheListedTimesToThePlacedInPlaceOrder) {
  TimeListRun r;
  // Places are given by record and differ from record order, so handing out the times in record
  // order would fail the test.
  const int places[] = {3, 1, 5, 2, 4};
  for (int k = 0; k < 5; ++k) setText(r.t.addRecord(101 + k, "L", places[k]).ZEIT, "ALT");
  // The separator uses up no place: the second time goes to place 2, record 4. Four times serve
  // places 1 to 4, and record 3 with place 5 keeps its old text.
  assignOn(r, {"00:01,00", "-TRENNER-", "00:02,00", "00:03,00", "00:04,00"}, 1, {K(key::CtrlX), K(key::Enter)});
  EXPECT_EQ(r.t.questions(), std::vector<int>{ask::ReassignTimes});
  const char* expected[] = {"00:03,00", "00:01,00", "ALT", "00:02,00", "00:04,00"};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(text(r.t->store.record(k + 1).ZEIT), expected[k]) << k;
  EXPECT_EQ(cursorOf(r), 6);
  // Record 5 holds place 4, the last that received a time.
  EXPECT_EQ(r.t->store.current, 5);  // the last given is shown
}

TEST(ReassignTimes, EndsTheCursorAfterTheLastTimeGiven) {
  TimeListRun r;
  for (int k = 1; k <= 5; ++k) setText(r.t.addRecord(100 + k, "L", k).ZEIT, "ALT");
  // The times run out before the placed do, so the fifth keeps its old text and the cursor ends at
  // 5, past the list.
  assignOn(r, numbered(4), 1, {K(key::CtrlX), K(key::Enter)});
  EXPECT_EQ(text(r.t->store.record(4).ZEIT), "T4");
  EXPECT_EQ(text(r.t->store.record(5).ZEIT), "ALT");
  EXPECT_EQ(cursorOf(r), 5);
}

TEST(ReassignTimes, NeedsAPlacedEventAndAYes) {
  TimeListRun r;
  setText(r.t.addRecord(101, "L", 1).ZEIT, "ALT");
  r.t.addRecord(102, "L");
  // Record 102 has no place, which is enough to refuse. The ENTER closes the message and no
  // question follows.
  assignOn(r, numbered(2), 1, {K(key::CtrlX), K(key::Enter)});
  EXPECT_EQ(r.t.messages(), std::vector<int>{msg::ReassignNeedsPlacedFile});
  EXPECT_TRUE(r.t.questions().empty());

  TimeListRun no;
  setText(no.t.addRecord(101, "L", 1).ZEIT, "ALT");
  no.t.addRecord(102, "L", 2);
  // With both placed the question does come; ESC declines it and leaves times and cursor as they
  // were.
  assignOn(no, numbered(2), 1, {K(key::CtrlX), K(key::Esc)});
  EXPECT_EQ(text(no.t->store.record(1).ZEIT), "ALT");
  EXPECT_EQ(cursorOf(no), 1);
}

}  // namespace
}  // namespace zrk
