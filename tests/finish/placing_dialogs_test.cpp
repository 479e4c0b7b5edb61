// The automatic and the manual placing windows: screen, keys, clicks, the
// clock read at ENTER, the refused numbers and what each field keeps.
#include "finish/placing_dialogs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/messages.h"
#include "base/cp437.h"
#include "finish/key_clock.h"
#include "app/command_loop.h"
#include "support/input_script.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::TestProgram;
using Ints = std::vector<int>;

// Plays keys and clicks into the two placing windows while a fake host clock stands still until a
// test moves it, so the time written to a record can be foretold. addField supplies four entrants
// and starts the race clock; the test then advances the clock, queues its input with a final ESC
// and runs the window. What must be seen while a window is open is checked in beforeRead, which
// runs before an input is read and gets the number still waiting, or in kept frames. The tests of
// ReadClockAtKey cover the step both timing checks rest on: a key carries its own arrival time.
constexpr std::int64_t kSecond = 100;  // hundredths
constexpr std::int64_t kMinute = 60 * kSecond;

// Three men of class 17 and a woman of class 47, start numbers 11, 12, 21,
// 13; the race clock started at 0:00:00.
// Four entrants, and times captured for them, so that each placing moves the
// times list's cursor on.
void addField(TestProgram& t) {
  // Six times for four entrants leave entries over, so four placings cannot bring the cursor to
  // the end of the list.
  for (int i = 0; i < 6; ++i) appendTime(t->timeList, "1:00");
  t.addRecord(11, "Maier").KL_IDX = 17;
  t.addRecord(12, "Huber").KL_IDX = 17;
  // Start number 21 is record 3 and 13 is record 4; results listed by record are therefore not in
  // order of start numbers.
  t.addRecord(21, "Schulz").KL_IDX = 47;
  t.addRecord(13, "Wagner").KL_IDX = 17;
  ASSERT_NE(t.clock.startStopwatch(), platform::ClockChange::Refused);
}

// Listed by record: position 1 is start number 11, then 12, 21 and 13.
Ints places(TestProgram& t) {
  Ints out;
  for (int k = 1; k <= t->store.count; ++k) out.push_back(t->store.record(k).PLATZ);
  return out;
}
// Class ranks in the same record order, so both lists can be compared position by position.
Ints ranks(TestProgram& t) {
  Ints out;
  for (int k = 1; k <= t->store.count; ++k) out.push_back(t->store.record(k).KLPLATZ);
  return out;
}
std::string timeOf(TestProgram& t, int k) { return std::string(text(t->store.record(k).ZEIT)); }

// --- Automatic placing ---

TEST(AutoPlacingDialog, ShowsTheWindowBesideTheMovedEntryScreen) {
  TestProgram t({.keepFrames = true});
  addField(t);
  // A time left from earlier must not survive the opening; the check for an empty timeText below
  // relies on this text having been there.
  setText(t->finish.timeText, "9:99"_cp);
  t.backend.key(key::Esc);
  AutoPlacingDialog(t.program());

  const ui::Screen& open = t.backend.keptFrames.front();
  EXPECT_EQ(open.text(45, 11, 2), "\xD5\xCD");  // ╒═
  EXPECT_EQ(open.text(48, 14, 25), "Startnr. :        [     ]");
  EXPECT_EQ(open.text(45, 17, 2), "\xC3\xC4");  // the divider ├─
  EXPECT_EQ(open.text(61, 18, 11), "< Abbruch >");
  // On the closed screen this line starts at column 18; beside the window it stands twelve columns
  // further left.
  EXPECT_EQ(open.text(6, 6, 22), "Name           : Maier");
  EXPECT_EQ(open.text(43, 6, 12), std::string(12, ' '));  // nothing left at the normal columns
  // Column 67 is the first cell inside the brackets of the number field.
  EXPECT_EQ(open.cell(67, 14).attr, kDialogColour);
  EXPECT_TRUE(isEmpty(t->finish.timeText));
  // Closed: the entry screen at its columns again.
  EXPECT_EQ(t.console.windowDepth(), 0);
  EXPECT_EQ(t.text(18, 6, 22), "Name           : Maier");
}

// The operator types ahead: two finishers' numbers arrive a second apart
// while the program is still busy (three seconds pass before it reads the
// first ENTER). Each still gets the race clock of the moment its ENTER came.
TEST(AutoPlacingDialog, EachFinisherGetsTheTimeItsEnterArrived) {
  TestProgram t;
  addField(t);
  // Started afresh, so that the ten minutes below are the whole race time.
  ASSERT_NE(t.clock.startStopwatch(), platform::ClockChange::Refused);
  t.fake.hostClock.advance(10 * kMinute);
  const auto start = t.fake.hostClock.steadyNow();
  // Both numbers have fixed arrival times, 0:10:00,50 and 0:10:01,50 on the race clock,
  // independent of when the window gets round to reading them.
  t.backend.at(start + std::chrono::milliseconds(500)).type("11").key(key::Enter);
  t.backend.at(start + std::chrono::milliseconds(1500)).type("12").key(key::Enter);
  t.backend.key(key::Esc);
  // Lets the delay happen once; without it every later read would push the clock on by another
  // three seconds.
  bool busy = true;
  t.backend.beforeRead = [&](std::size_t) {
    if (busy && t.fake.hostClock.steadyNow() >= start + std::chrono::milliseconds(500)) {
      // Moves the clock to about 0:10:03,50, past the arrival of the second number. Times taken at
      // the moment of reading would now be 0:10:03 or later for both finishers.
      t.fake.hostClock.advance(3 * kSecond);  // a slow moment before the program reads on
      busy = false;
    }
  };
  AutoPlacingDialog(t.program());
  EXPECT_EQ(t->store.record(1).PLATZ, 1);
  EXPECT_EQ(t->store.record(2).PLATZ, 2);
  EXPECT_EQ(timeOf(t, 1), "0:10:00");  // arrived at 0:10:00,50; read then, not 3 s later
  // Hundredths are cut off: 0:10:01,50 gives 0:10:01.
  EXPECT_EQ(timeOf(t, 2), "0:10:01");
}

TEST(AutoPlacingDialog, ThreeMenAndAWomanInInputOrder) {
  TestProgram t;
  addField(t);
  // In records this order is 4, 1, 3, 2, which gives the places 2, 4, 3, 1 when listed by record.
  const char* numbers[] = {"13", "11", "21", "12"};
  for (int i = 0; i < 4; ++i) t.backend.type(numbers[i]).key(key::Enter);
  t.backend.key(key::Esc);
  // A number takes three reads, two digits and ENTER. Reads 4, 7 and 10 therefore begin the
  // second, third and fourth finisher, and the clock moves just before them.
  int reads = 0;
  t.backend.beforeRead = [&](std::size_t) {
    // Ten seconds between the finishers, before the first digit of each number.
    if (++reads > 1 && reads % 3 == 1) t.fake.hostClock.advance(10 * kSecond);
  };
  t.fake.hostClock.advance(30 * kMinute);
  AutoPlacingDialog(t.program());

  EXPECT_EQ(places(t), (Ints{2, 4, 3, 1}));
  // Start number 21 is alone in class 47 and ranks first there, while 13, 11 and 12 rank 1, 2 and
  // 3 in class 17.
  EXPECT_EQ(ranks(t), (Ints{2, 3, 1, 1}));
  EXPECT_EQ(timeOf(t, 4), "0:30:00");
  EXPECT_EQ(timeOf(t, 1), "0:30:10");
  EXPECT_EQ(timeOf(t, 3), "0:30:20");
  EXPECT_EQ(timeOf(t, 2), "0:30:30");
  EXPECT_EQ(t->store.current, 2);  // the last one placed stays on screen
  EXPECT_EQ(t.text(35, 6, 5), "Huber");
  // One step for each of the four placings, although the times written came from the clock and not
  // from the list.
  EXPECT_EQ(t->timeList.timeListCursor, 5);
  EXPECT_TRUE(t.messages().empty());
}

TEST(AutoPlacingDialog, AnEmptyFieldReadsTheClockButPlacesNobody) {
  TestProgram t;
  addField(t);
  t.fake.hostClock.advance(5 * kMinute);
  t.backend.key(key::Enter).key(key::Esc);
  AutoPlacingDialog(t.program());
  // The clock is read at ENTER before the number is looked at, so an empty field still leaves a
  // time behind.
  EXPECT_EQ(text(t->finish.timeText), "0:05:00");
  EXPECT_EQ(t->store.placed, 0);
  EXPECT_TRUE(t.messages().empty());
}

// messages lists what a typed number brings up; nobody is placed in any of the cases.
struct RefusedCase {
  const char* typed;
  Ints messages;
};

TEST(AutoPlacingDialog, RefusedNumbersPlaceNobodyAndTheFieldIsEmptied) {
  // 30000 is the lowest number refused for its size; 29999 passes that check and fails because no
  // record has it.
  const RefusedCase cases[] = {
      {"30000", {msg::StartNumberTooHigh}},
      {"99999", {msg::StartNumberTooHigh}},
      {"29999", {msg::StartNumberMissing}},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.typed);
    TestProgram t;
    addField(t);
    // The second ENTER belongs to the message box; without it the ESC would go to the box and not
    // to the window.
    t.backend.type(c.typed).key(key::Enter).key(key::Enter);  // the box closed
    // Shows that the check inside the hook was reached; if it never ran, its expectation could not
    // fail.
    bool seen = false;
    t.backend.beforeRead = [&](std::size_t remaining) {
      // With one input left, the ESC, the box is closed and the window is waiting again.
      if (remaining == 1) {
        EXPECT_EQ(t.text(67, 14, 5), "     ");  // emptied after the ENTER
        seen = true;
      }
    };
    t.backend.key(key::Esc);
    AutoPlacingDialog(t.program());
    EXPECT_TRUE(seen);
    EXPECT_EQ(t.messages(), c.messages);
    EXPECT_EQ(t->store.placed, 0);
  }
}

TEST(AutoPlacingDialog, PlacingANumberTwiceShowsMessage40) {
  TestProgram t;
  addField(t);
  // The first pair places 12 and the second is refused; the third ENTER closes the box.
  t.backend.type("12").key(key::Enter).type("12").key(key::Enter).key(key::Enter).key(key::Esc);
  AutoPlacingDialog(t.program());
  EXPECT_EQ(t.messages(), (Ints{msg::AlreadyPlaced}));
  EXPECT_EQ(t->store.placed, 1);
  EXPECT_EQ(places(t), (Ints{0, 1, 0, 0}));
}

TEST(AutoPlacingDialog, TabAndAClickOnTheStatusLineShowTheClock) {
  for (const bool click : {false, true}) {
    SCOPED_TRACE(click ? "click" : "TAB");
    TestProgram t;
    addField(t);
    // 42 minutes and 7 seconds of race time, shown in the status line as 0:42:07.
    t.fake.hostClock.advance(42 * kMinute + 7 * kSecond);
    if (click)
      t.backend.click(10, 24).type("1");
    else
      t.backend.type("1").key(key::Tab).type("1").key(key::Enter);  // the digits typed stay
    bool seen = false;
    t.backend.beforeRead = [&](std::size_t remaining) {
      if (remaining == 2) {  // the key after the press and release, or after TAB and a digit
        EXPECT_EQ(t.text(58, 24, 9), "[0:42:07]");
        seen = true;
      }
    };
    t.backend.key(key::Esc);
    AutoPlacingDialog(t.program());
    EXPECT_TRUE(seen);
    // The click case never presses ENTER, so its digit places nobody. In the TAB case the ENTER
    // does.
    EXPECT_EQ(t->store.placed, click ? 0 : 1);
    if (!click) {
      EXPECT_EQ(t->store.record(1).PLATZ, 1);  // the digits typed around TAB make 11
    }
  }
}

TEST(AutoPlacingDialog, AbbruchAndStrgCCloseTheWindow) {
  for (const bool click : {false, true}) {
    TestProgram t;
    addField(t);
    // A complete number without ENTER: closing the window must drop it and not place it.
    t.backend.type("11");
    if (click)
      t.backend.click(65, 18);
    else
      t.backend.key(key::CtrlC);
    AutoPlacingDialog(t.program());
    // No ESC was queued, so an empty script and a closed window show that the click or Strg_C was
    // enough by itself.
    EXPECT_TRUE(t.backend.exhausted());
    EXPECT_EQ(t.console.windowDepth(), 0);
    EXPECT_EQ(t->store.placed, 0);
  }
}

// The command: only with records, and the menu states follow the placing.
TEST(AutoPlacingDialog, TheCommandRefreshesTheMenuStates) {
  TestProgram t;
  t.startUp();
  addField(t);
  // Records alone do not enable the result list; it takes someone placed, which the command brings
  // about below.
  ASSERT_FALSE(t->menu.enabled(cmd::ResultList));
  t.backend.type("11").key(key::Enter).key(key::Esc);
  Dispatch(t.program(), cmd::AutoPlacing);
  EXPECT_EQ(t->store.placed, 1);
  EXPECT_TRUE(t->menu.enabled(cmd::ResultList));
  EXPECT_TRUE(t->menu.enabled(cmd::Correction));
}

// --- The clock at the moment a key arrived ---

TEST(ReadClockAtKey, ReadsTheRaceClockAsItStoodWhenTheKeyArrived) {
  TestProgram t;
  ASSERT_NE(t.clock.startStopwatch(), platform::ClockChange::Refused);
  t.fake.hostClock.advance(10 * kMinute);
  ui::Event key;
  key.key = key::Enter;
  // Fixes the arrival at 0:10:00; whatever time passes afterwards must not change what this key
  // reads.
  key.arrival = t.fake.hostClock.steadyNow();
  // 350 hundredths, 3.5 seconds. The older key still reads 0:10:00, while one arriving now reads
  // 0:10:03 with the half second cut off.
  t.fake.hostClock.advance(3 * kSecond + 50);  // a message box stood meanwhile
  ReadClockAtKey(t.program(), key);
  EXPECT_EQ(text(t->finish.timeText), "0:10:00");
  ui::Event now = key;
  now.arrival = t.fake.hostClock.steadyNow();
  ReadClockAtKey(t.program(), now);
  EXPECT_EQ(text(t->finish.timeText), "0:10:03");
  // Mode 3 writes minutes, seconds and hundredths without an hour, so the same key gives 10:00,00
  // instead of 0:10:00.
  t->settings.stopwatchMode = 3;
  ReadClockAtKey(t.program(), key);
  EXPECT_EQ(text(t->finish.timeText), "10:00,00");
}

// --- Manual placing ---

TEST(ManualPlacingDialog, ShowsTwoFieldsWithTheirHotLetters) {
  TestProgram t({.keepFrames = true});
  addField(t);
  t.backend.key(key::Esc);
  ManualPlacingDialog(t.program());
  const ui::Screen& open = t.backend.keptFrames.front();
  // The brackets put the first cell of both fields at column 62, which the clicks and field checks
  // further down rely on.
  EXPECT_EQ(open.text(48, 13, 20), "Startnr. :   [     ]");
  EXPECT_EQ(open.text(48, 15, 25), "Zeit     :   [          ]");
  // The coloured letters are those that choose the fields with Alt: S for the number, Z for the
  // time.
  EXPECT_EQ(open.cell(48, 13).attr, kDialogHotColour);
  EXPECT_EQ(open.cell(48, 15).attr, kDialogHotColour);
  EXPECT_EQ(open.cell(49, 13).attr, kDialogColour);
  EXPECT_EQ(open.text(61, 18, 11), "< Abbruch >");
  EXPECT_EQ(open.text(23, 4, 2), "11");
}

// places and times are listed by record, so an empty text with a place above 0 means placed
// without a time.
struct ManualCase {
  const char* name;
  std::vector<test::Input> script;  // ESC follows
  Ints places;
  std::vector<std::string> times;   // ZEIT of records 1..4
  Ints messages;
  std::string timeText;             // TimeText when the window closed
};

TEST(ManualPlacingDialog, PlacesThePairsAndKeepsTheTimeAfterARefusedNumber) {
  using test::C;
  using test::K;
  using test::T;
  // ENTER in the number field moves to the time; ENTER in the time field places. After a refusal
  // the time stays: 33:00 typed for 99 goes to 12 without being typed again. Where a placing
  // succeeds both fields are emptied, hence the empty timeText. Up from the number field wraps
  // round to the time, so the ENTER after it places. In "1a:0.5 7" the letter, the point and the
  // space are dropped, leaving 1:057. The click at column 63 sets the 1 behind the 2 to make 21.
  const ManualCase cases[] = {
      {"a pair, then the next", {T("21"), K(key::Enter), T("31:02,5"), K(key::Enter), T("11"), K(key::Enter),
        T("32:00"), K(key::Enter)}, {2, 0, 1, 0}, {"32:00", "", "31:02,5", ""}, {}, ""},
      {"a missing number keeps the typed time", {T("99"), K(key::Enter), T("33:00"), K(key::Enter), K(key::Enter),
        T("12"), K(key::Enter), K(key::Enter)}, {0, 1, 0, 0}, {"", "33:00", "", ""}, {msg::StartNumberMissing}, ""},
      {"a placed number keeps the typed time", {T("12"), K(key::Enter), T("1:00"), K(key::Enter), T("12"),
        K(key::Enter), T("1:05"), K(key::Enter), K(key::Enter)}, {0, 1, 0, 0}, {"", "1:00", "", ""},
       {msg::AlreadyPlaced}, "1:05"},
      {"30000 keeps the typed time", {T("30000"), K(key::Enter), T("2:00"), K(key::Enter), K(key::Enter)},
       {0, 0, 0, 0}, {"", "", "", ""}, {msg::StartNumberTooHigh}, "2:00"},
      {"an empty number keeps the typed time", {K(key::Enter), T("2:10"), K(key::Enter)}, {0, 0, 0, 0},
       {"", "", "", ""}, {}, "2:10"},
      {"an empty time places with an empty ZEIT", {T("13"), K(key::Enter), K(key::Enter)}, {0, 0, 0, 1},
       {"", "", "", ""}, {}, ""},
      {"only digits, ':' and ',' in the time", {T("11"), K(key::Tab), T("1a:0.5 7"), K(key::Enter)}, {1, 0, 0, 0},
       {"1:057", "", "", ""}, {}, ""},
      {"Alt_Z and Alt_S choose the fields", {K(key::alt('Z')), T("4:44"), K(key::alt('S')), T("21"), K(key::Down),
        K(key::Enter)}, {0, 0, 1, 0}, {"", "", "4:44", ""}, {}, ""},
      {"Up goes back to the number field", {T("1"), K(key::Enter), T("5:55"), K(key::Up), T("1"), K(key::Up),
        K(key::Enter)}, {1, 0, 0, 0}, {"5:55", "", "", ""}, {}, ""},
      {"a click chooses a field at the clicked column", {C(62, 13), T("2"), C(63, 13), T("1"), C(62, 15),
        T("6:00"), K(key::Enter)}, {0, 0, 1, 0}, {"", "", "6:00", ""}, {}, ""},
  };
  for (const ManualCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram t;
    addField(t);
    test::play(t.backend, c.script);
    // The scripts leave the window open, some after a refusal, and this ESC closes it.
    t.backend.key(key::Esc);
    ManualPlacingDialog(t.program());
    EXPECT_TRUE(t.backend.exhausted());
    EXPECT_EQ(places(t), c.places);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(timeOf(t, k), c.times[static_cast<std::size_t>(k - 1)]) << k;
    EXPECT_EQ(t.messages(), c.messages);
    // What stands in the time field at closing is left in timeText: 2:00 after the refused 30000,
    // nothing after a placing.
    EXPECT_EQ(std::string(text(t->finish.timeText)), c.timeText);
  }
}

TEST(ManualPlacingDialog, BothFieldsAreEmptiedAfterAPlacing) {
  TestProgram t;
  addField(t);
  t.backend.type("21").key(key::Enter).type("31:02").key(key::Enter);
  bool seen = false;
  t.backend.beforeRead = [&](std::size_t remaining) {
    // Only the ESC is left, so the placing is finished while the window still stands.
    if (remaining == 1) {
      EXPECT_EQ(t.text(62, 13, 5), "     ");
      EXPECT_EQ(t.text(62, 15, 10), "          ");
      // The finisher appears at the columns of the moved entry screen, 23 instead of 35.
      EXPECT_EQ(t.text(23, 6, 6), "Schulz");  // the finisher shown beside the window
      seen = true;
    }
  };
  t.backend.key(key::Esc);
  ManualPlacingDialog(t.program());
  EXPECT_TRUE(seen);
  EXPECT_EQ(t->store.placed, 1);
}

}  // namespace
}  // namespace zrk
