// The main screen: entry screen, colours, scroll bar, menu states, paging.
#include <gtest/gtest.h>

#include "app/new_event.h"
#include "app/entry_screen.h"
#include "core/event_file.h"
#include "app/menu_states.h"
#include "app/command_loop.h"
#include "app/menu_table.h"
#include "app/paging.h"
#include "shell/startup.h"
#include "app/status_line.h"
#include "support/test_program.h"
#include "base/cp437.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::TestProgram;

// One table row: scheme and display kind go in, and the attributes and corner character expected
// on the entry screen come out.
struct SchemeCase {
  int scheme;
  bool colour;
  ui::Attr labels, fields, frame;
  std::uint8_t corner;  // top-left corner of the entry frame
};

TEST(EntryScreen, LabelsFieldsFrameAndColoursPerScheme) {
  // 0xDA is the single-line and 0xC9 the double-line corner of code page 437; scheme 4 is the one
  // that expects the double line, on both kinds of display.
  const SchemeCase cases[] = {
      {1, true, 30, 47, 30, 0xDA},   {2, true, 14, 95, 14, 0xDA},   {3, true, 48, 15, 7, 0xDA},
      {4, true, 113, 30, 113, 0xC9}, {5, true, 112, 7, 7, 0xDA},    {1, false, 15, 112, 15, 0xDA},
      {2, false, 7, 112, 7, 0xDA},   {3, false, 112, 112, 7, 0xDA}, {4, false, 112, 15, 112, 0xC9},
      {5, false, 112, 7, 7, 0xDA},
  };
  for (const SchemeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "scheme " << c.scheme << (c.colour ? " colour" : " mono"));
    TestProgram t({.colourDisplay = c.colour});
    t->settings.dataScheme = static_cast<std::uint8_t>(c.scheme);
    // The store is still empty, so index 0 is shown: labels, frame and the title " namenlos " have
    // to appear without any record behind them.
    ShowRecord(t.program(), 0, true);
    EXPECT_EQ(t.text(18, 4, 16), "Startnummer    :");
    EXPECT_EQ(t.text(18, 8, 16), "Straße         :");
    EXPECT_EQ(t.text(18, 13, 16), "Altersklasse   :");
    EXPECT_EQ(t.text(43, 13, 7), "Platz :");
    EXPECT_EQ(t.text(18, 20, 16), "Gesamtplatz    :");
    EXPECT_EQ(t.attr(18, 4), c.labels);
    EXPECT_EQ(t.attr(2, 12), c.labels);  // background
    EXPECT_EQ(t.attr(35, 4), c.fields);
    EXPECT_EQ(t.attr(61, 9), c.fields);  // LAND
    EXPECT_EQ(t.attr(35, 13), c.labels); // KLASSE in the label colour
    EXPECT_EQ(t.console.screen().ch(0, 1), c.corner);
    EXPECT_EQ(t.attr(0, 1), c.frame);
    EXPECT_EQ(t.text(35, 1, 10), " namenlos ");
    // The title colour is the same for all five data schemes and differs by display alone; it
    // belongs to the menu colours, which this loop leaves untouched.
    EXPECT_EQ(t.attr(36, 1), c.colour ? 95 : 112);
    // 24 and 25 are the up and down arrows of code page 437. They sit in rows 2 and 22 of the last
    // column, which leaves rows 3 to 21 for the scroll bar between them.
    EXPECT_EQ(t.console.screen().ch(79, 2), 24);
    EXPECT_EQ(t.console.screen().ch(79, 22), 25);
    EXPECT_EQ(t.attr(79, 10), c.colour ? 15 : 112);
  }
}

TEST(EntryScreen, ValuesShownAndZeroNumbersBlank) {
  TestProgram t;
  ParticipantRecord& r = t.addRecord(417, "Müller");
  setText(r.VORNAME, "Eva"_cp);
  setText(r.KLASSE, "W 40"_cp);
  setText(r.ZEIT, "1:02:03"_cp);
  r.JG = 1961;
  ShowRecord(t.program(), 1, true);
  // The expected texts carry their trailing blanks on purpose: the field must be cleared behind a
  // short value, not merely start with it.
  EXPECT_EQ(t.text(35, 4, 5), "417  ");
  EXPECT_EQ(t.text(35, 6, 20), "Müller              ");
  EXPECT_EQ(t.text(35, 12, 4), "1961");
  EXPECT_EQ(t.text(35, 13, 5), "W 40 ");
  EXPECT_EQ(t.text(35, 16, 2), "  ");   // MA 0
  EXPECT_EQ(t.text(51, 13, 4), "    "); // KLPLATZ 0
  EXPECT_EQ(t.text(35, 20, 3), "   ");  // PLATZ 0
  EXPECT_EQ(t.text(35, 19, 10), "1:02:03   ");

  // The label depends on the class table, not on the record, so a redraw of the same record with
  // the last argument false must still replace "Altersklasse".
  t->ageClasses.customClasses = true;
  ShowRecord(t.program(), 1, false);
  EXPECT_EQ(t.text(18, 13, 16), "AK-DEFINITION  :");
}

TEST(EntryScreen, ScrollMarkerRows) {
  // Neither an empty store nor a single record may lead to a division by count - 1; both put the
  // marker in the top row.
  EXPECT_EQ(ScrollMarkerRow(0, 0), 3);
  EXPECT_EQ(ScrollMarkerRow(1, 1), 3);
  EXPECT_EQ(ScrollMarkerRow(1, 100), 3);
  // 3 + 19 x 99 / 99 would be row 22, where the down arrow stands, so the last record is held at
  // row 21. The same limit applies to record 2 of 2.
  EXPECT_EQ(ScrollMarkerRow(100, 100), 21);
  EXPECT_EQ(ScrollMarkerRow(2, 2), 21);
  EXPECT_EQ(ScrollMarkerRow(50, 100), 12);  // 3 + 19 x 49 / 99 rounded down

  TestProgram t;
  for (int i = 1; i <= 5; ++i) t.addRecord(i, "A");
  t->store.current = 5;
  ShowRecord(t.program(), 5, true);
  // 0xDB, the full block, is the marker and 0xB1, the shaded block, the bare bar. Record 5 of 5
  // belongs in the lowest bar row, 21.
  EXPECT_EQ(t.console.screen().ch(79, 21), 0xDB);
  t->store.current = 1;
  ShowRecord(t.program(), 1, false);
  EXPECT_EQ(t.console.screen().ch(79, 3), 0xDB);
  EXPECT_EQ(t.console.screen().ch(79, 21), 0xB1);  // the old marker is gone
}

TEST(MenuStates, GreyingByCountAndPlaced) {
  // Each row lists only the command codes it checks; a code missing from both lists says nothing
  // about its state. A negative count stands for the detour through a full store.
  struct Case {
    int count, placed;
    std::vector<int> enabled, greyed;
  };
  // The rows sit on both sides of the limits: code 25 is greyed with one record and enabled with
  // two, and code 21 is still enabled at 891 but greyed at 900, while code 6 is already greyed at
  // 891.
  const Case cases[] = {
      {0, 0, {2, 10, 12, 21, 27, 61, 66, 101, 113}, {1, 3, 4, 6, 8, 22, 23, 25, 29, 40, 41, 47, 63, 80, 81, 83, 89}},
      {1, 0, {1, 3, 4, 6, 21, 22, 40, 41, 43, 47, 48, 63, 64, 80, 83, 84, 87, 89}, {23, 25, 8, 29, 45, 46, 49, 51, 81}},
      {2, 0, {21, 23, 25}, {45, 85}},
      {2, 1, {8, 29, 45, 46, 49, 51, 81, 82, 85}, {}},
      {891, 0, {21, 23}, {6}},
      {900, 0, {23, 25}, {6, 21}},
      {-900, 0, {21}, {}},  // a full store, then one record: room again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.count << " placed " << c.placed);
    TestProgram t;
    t.startUp();
    if (c.count < 0) {  // from a full store down to one record
      // Refreshing at the full count first greys the entries, so the second refresh has to enable
      // code 21 again instead of just leaving it as it was.
      t->store.count = kMaxRecords;
      RefreshMenuStates(t.program());
    }
    // Only the counters are set and no records are added, so the expected states have to follow
    // from count and placed alone.
    t->store.count = static_cast<std::int16_t>(c.count < 0 ? 1 : c.count);
    t->store.placed = static_cast<std::int16_t>(c.placed);
    // With count 0 there is no refresh: that row checks the states startUp itself leaves behind.
    if (c.count != 0) RefreshMenuStates(t.program());
    for (int code : c.enabled) EXPECT_TRUE(t->menu.enabled(code)) << code;
    for (int code : c.greyed) EXPECT_FALSE(t->menu.enabled(code)) << code;
  }
}

// A hand-made store: places 1, 2, 2 (doubled), 4 (gap at 3), and one unplaced.
class PagingTest : public testing::Test {
 protected:
  // The tests below name store positions, not start numbers or places: positions 1 to 5 hold the
  // places 2, 1, 2, 4 and 0.
  void SetUp() override {
    t.addRecord(10, "A", 2);
    t.addRecord(11, "B", 1);
    t.addRecord(12, "C", 2);
    t.addRecord(13, "D", 4);
    t.addRecord(14, "E", 0);
  }
  // Sets the starting position anew on every call, so the checks do not depend on one another's
  // order. The result is read from the returned step, not from the store.
  PageStep from(int current, int key) {
    t->store.current = static_cast<std::int16_t>(current);
    return PageByKey(t->store, key);
  }
  TestProgram t;
};

// Paging by store order does not wrap: Up on position 1 and Down on position 5 stay where they
// are.
TEST_F(PagingTest, ByStoreOrder) {
  EXPECT_EQ(from(3, key::Home).current, 1);
  EXPECT_EQ(from(1, key::Home).current, 1);
  EXPECT_EQ(from(2, key::End).current, 5);
  EXPECT_EQ(from(1, key::Up).current, 1);
  EXPECT_EQ(from(3, key::Up).current, 2);
  EXPECT_EQ(from(5, key::Down).current, 5);
  EXPECT_EQ(from(4, key::Down).current, 5);
}

TEST_F(PagingTest, ByPlace) {
  EXPECT_EQ(from(2, key::PgDn).current, 3);  // place 1 -> the last record with place 2
  // Position 1 holds place 2, so one place back is place 1, which is at position 2.
  EXPECT_EQ(from(1, key::PgUp).current, 2);
  const PageStep gapUp = from(4, key::PgUp);  // place 4, no place 3
  EXPECT_EQ(gapUp.current, 4);
  EXPECT_EQ(gapUp.message, 18);
  // Also from place 2: place 3 is missing although place 4 exists, so this is the gap message and
  // not the one for the last place.
  const PageStep gapDown = from(1, key::PgDn);
  EXPECT_EQ(gapDown.message, 18);
  const PageStep last = from(4, key::PgDn);
  EXPECT_EQ(last.message, 17);
  EXPECT_EQ(from(5, key::PgDn).message, 0);  // unplaced: nothing
  EXPECT_EQ(from(5, key::PgDn).current, 5);
  // Ctrl+Home and Ctrl+End go by place and not by position: place 1 is at position 2 and the
  // highest place, 4, at position 4.
  EXPECT_EQ(from(4, key::CtrlHome).current, 2);
  EXPECT_EQ(from(2, key::CtrlEnd).current, 4);
}

TEST_F(PagingTest, PgDnOnTheHighestPlaceShowsMessage17) {
  t->store.current = 4;
  t.backend.key(key::PgDn).key(key::Enter);
  t.backend.key(key::Up);
  // This test does not call startUp, so the help callback and the mouse zones are put in place by
  // hand before the loop runs.
  t->menu.setHelpCallback([](int) {});
  t.console.pushZones(MainScreenZones());
  // No quit key is scripted; the loop returns because the scripted input has come to its end.
  RunCommandLoop(t.program());
  EXPECT_EQ(t->store.current, 3);                     // ENTER closed the box, Up moved on
  EXPECT_EQ(t.messages(), std::vector<int>{17});       // and not the gap's 18
  EXPECT_EQ(t.backend.tones().size(), 1u);            // the message box beeped once
}

TEST(ScrollBar, ClickJumpsProportionally) {
  TestProgram t;
  for (int i = 1; i <= 100; ++i) t.addRecord(i, "A");
  // The bar's end rows must reach the first and the last record exactly; the rows between are
  // spread over the count.
  EXPECT_EQ(ScrollBarTarget(t->store, 11), 47);
  EXPECT_EQ(ScrollBarTarget(t->store, 3), 1);
  EXPECT_EQ(ScrollBarTarget(t->store, 21), 100);
  t->store.count = 5;
  // With fewer records than bar rows, several rows share a record. The result must not drop to 0,
  // since positions count from 1.
  EXPECT_EQ(ScrollBarTarget(t->store, 4), 1);
}

TEST(CommandLoop, ScrollBarAndArrowsWithTheMouse) {
  TestProgram t;
  t.startUp();
  for (int i = 1; i <= 100; ++i) t.addRecord(i, "A");
  t->store.current = 1;
  t.backend.press(79, 11).release(79, 11);  // bar: record 47
  // The press makes the first step and the two holds one more each, which takes record 47 to 50.
  t.backend.press(79, 22).hold(2).release(79, 22);  // down arrow held: three steps
  RunCommandLoop(t.program());
  EXPECT_EQ(t->store.current, 50);
  EXPECT_EQ(t.text(72, 24, 6), "50•100");
}

TEST(CommandLoop, StatusLineAndHelpLines) {
  TestProgram t({.hostTime = platform::DateTime{2026, 3, 7, 9, 0, 0, 0}});
  // The fixed host time is read before startUp draws the status line, so the date below is
  // predictable; day and month are shown without leading zeros.
  t->readDate();
  t.startUp();
  EXPECT_EQ(t.text(36, 24, 7), "Datum :");
  EXPECT_EQ(t.text(44, 24, 8), "7.3.2026");
  EXPECT_EQ(t.text(72, 24, 3), "0•0");
  EXPECT_EQ(t.attr(0, 24), 95);
  ShowHelpLine(t.program(), cmd::Quit);
  EXPECT_EQ(t.text(1, 24, 37), "Beendet Programm ZielbogenRangKontor.");
  // The help text ends before this column, so blanks here prove that the date was cleared and not
  // just partly covered.
  EXPECT_EQ(t.text(44, 24, 8), "        ");
  // -1 stands for no command and brings the normal status line back.
  ShowHelpLine(t.program(), -1);
  EXPECT_EQ(t.text(36, 24, 7), "Datum :");
}

TEST(CommandLoop, ColourSchemesOnAMonochromeDisplay) {
  struct Shown {
    ui::Attr labels, fields;
    std::string menuRow;
    ui::Attr bar;
  };
  // Runs a fresh program for each key, so nothing carries over from one scheme to the next, and
  // copies the samples out before that program is destroyed.
  const auto showScheme = [](int key) {
    TestProgram t({.colourDisplay = false});
    t.startUp();
    t.backend.key(key);
    RunCommandLoop(t.program());
    return Shown{t.attr(18, 4), t.attr(35, 4), t.row(0), t.attr(0, 0)};
  };
  const Shown one = showScheme(key::CtrlF(1));
  const Shown four = showScheme(key::CtrlF(4));
  EXPECT_EQ(one.labels, 15);
  EXPECT_EQ(one.fields, 112);
  EXPECT_EQ(four.labels, 112);
  EXPECT_EQ(four.fields, 15);
  // The two data schemes swap label and field colours, but the menu bar must keep both its text
  // and its colour.
  EXPECT_EQ(one.menuRow, four.menuRow);
  EXPECT_EQ(one.bar, four.bar);
}

TEST(CommandLoop, MenuColoursLeaveTheDataScheme) {
  TestProgram t;
  t.startUp();
  t.backend.key(key::CtrlF(7));  // menu scheme 2
  RunCommandLoop(t.program());
  EXPECT_EQ(t->settings.menuScheme, 2);
  EXPECT_EQ(t->settings.dataScheme, 1);
  EXPECT_EQ(t.attr(18, 4), 30);
  EXPECT_EQ(t.attr(0, 24), 14);   // status colour of scheme 2
  EXPECT_EQ(t.attr(36, 1), 14);   // title line too
  EXPECT_EQ(t.attr(0, 0), 0x0E);  // bar text of scheme 2
}

TEST(CommandLoop, QuitWithAnEmptyStoreAsksNothing) {
  TestProgram t;
  t.startUp();
  t.backend.key(key::CtrlC);
  RunCommandLoop(t.program());
  EXPECT_TRUE(t->quitRequested);
  // The loop has to end through the quit request; running out of scripted input would also make it
  // return and hide a failure.
  EXPECT_FALSE(t.console.inputEnded());
}

TEST(CommandLoop, QuitWithRecordsAndAutoSaveOffAsksQuestion0) {
  for (const bool ok : {false, true}) {
    TestProgram t;
    t.startUp();
    t.addRecord(1, "A");
    t.backend.key(key::CtrlC).key(ok ? key::Enter : key::Esc);
    RunCommandLoop(t.program());
    EXPECT_EQ(t->quitRequested, ok);
    // Both scripted keys must be used up: if the question did not appear, the answer would be left
    // over.
    EXPECT_TRUE(t.backend.exhausted());
    // After OK nothing is drawn any more: the last frame shows the question.
    if (ok) {
      EXPECT_EQ(cp437::toUtf8(t.backend.lastFrame().text(23, 9, 32)), "Beenden von ZielbogenRangKontor?");
    }
  }
}

TEST(CommandLoop, QuitWithAutoSaveSavesANamedEventAndAsksForAnUnnamedOne) {
  {
    TestProgram t;
    t.startUp();
    t->settings.autoSave = true;
    t.name("LAUF");
    t.addRecord(1, "A");
    t.backend.key(key::CtrlC);
    RunCommandLoop(t.program());
    EXPECT_TRUE(t->quitRequested);
    EXPECT_TRUE(t.questions().empty());
    EXPECT_TRUE(t.dir.readFile("LAUF.ZRK").has_value());
  }
  TestProgram t;
  t.startUp();
  t->settings.autoSave = true;
  t.addRecord(1, "A");
  t.backend.key(key::CtrlC).key(key::Enter);
  RunCommandLoop(t.program());
  EXPECT_TRUE(t->quitRequested);
  // Questions and messages are numbered and logged separately: question 18 here has nothing to do
  // with message 18, the gap in the placing.
  EXPECT_EQ(t.questions(), std::vector<int>{18});
}

// A save that fails on quitting (a write-protected disk) keeps the program
// running with the event still in memory.
TEST(CommandLoop, QuitWithAutoSaveAndAFailingSaveKeepsRunning) {
  TestProgram t;
  t.startUp();
  t->settings.autoSave = true;
  t.name("LAUF");
  t.addRecord(1, "A");
  t.backend.key(key::CtrlC).key(key::Enter);  // ENTER closes the device error's message
  // The fault hits the next file that is created, so it is set only after startUp, directly before
  // the loop that saves.
  t.fake.files.inject({platform::FileStep::Create, EROFS});
  RunCommandLoop(t.program());
  EXPECT_FALSE(t->quitRequested);
  EXPECT_EQ(t.messages(), std::vector<int>{msg::WriteProtected});
  EXPECT_TRUE(t.backend.exhausted());
  EXPECT_EQ(t->store.count, 1);
  EXPECT_FALSE(t.dir.readFile("LAUF.ZRK").has_value());
}

TEST(CommandLoop, KeysFollowTheirConditions) {
  TestProgram t;
  t.startUp();
  EXPECT_EQ(CommandForKey(t.program(), key::alt('L')), cmd::Save);
  EXPECT_EQ(CommandForKey(t.program(), key::alt('S')), std::nullopt);
  EXPECT_EQ(CommandForKey(t.program(), key::F(6)), std::nullopt);
  t.addRecord(1, "A");
  // Alt+L gives Save while the store is empty and nothing once there is a record; from then on F8
  // gives it.
  EXPECT_EQ(CommandForKey(t.program(), key::alt('L')), std::nullopt);
  EXPECT_EQ(CommandForKey(t.program(), key::F(8)), cmd::Save);
  EXPECT_EQ(CommandForKey(t.program(), key::F(5)), std::nullopt);  // one record
  // The second record is also the first placed one, so the checks below meet both conditions at
  // once and do not tell them apart.
  t.addRecord(2, "B", 1);
  EXPECT_EQ(CommandForKey(t.program(), key::F(5)), cmd::Find);
  EXPECT_EQ(CommandForKey(t.program(), key::F(6)), cmd::ResultList);
  EXPECT_EQ(CommandForKey(t.program(), key::alt('Z')), cmd::TimeList);
  EXPECT_EQ(CommandForKey(t.program(), key::CtrlF(3)), 109);
}


// A lost terminal writes over the user's file only what a quit would write:
// with autoSave on the named event is saved, without it nothing (the
// recovery copy holds the state). lastFileName in the ZRK.INI written at the
// end tells whether the event was saved.
TEST(RunProgram, ALostTerminalSavesOnlyWhatAQuitWouldSave) {
  // The event file is built with the program's own encoder, so that run can open it like a saved
  // one.
  auto store = std::make_unique<EventStore>();
  setText(store->header.DATEI, "LAUF"_cp);
  store->count = 1;
  store->record(1).STNR = 7;
  const auto bytes = encodeEventFile(*store);
  const std::string file(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  struct Case {
    bool quit, autoSave, saved;
  } const cases[] = {
      {false, false, false},
      {false, true, true},
      {true, false, false},  // question 0 answered with OK: left without saving
      {true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.quit ? "quit" : "terminal lost") << (c.autoSave ? ", autoSave" : ""));
    TestProgram t;
    Settings settings;
    settings.autoSave = c.autoSave;
    // The settings must be on disk before run, which reads autoSave from there.
    t.writeSettingsFile(settings);
    t.dir.writeFile("LAUF.ZRK", file);
    // Without this key the script is empty, and the end of the input plays the part of the lost
    // terminal.
    if (c.quit) t.backend.key(key::CtrlC);
    if (c.quit && !c.autoSave) t.backend.key(key::Enter);
    t.run({"LAUF.ZRK"});
    const auto ini = t.dir.readFile("ZRK.INI");
    ASSERT_TRUE(ini.has_value());
    // Four zero bytes in place of the name mean that the event was opened but not saved.
    EXPECT_EQ(ini->substr(1, 4), c.saved ? std::string("LAUF") : std::string(4, '\0'));
  }
}


// An empty event greys the Drucken and Export menus as a whole: their titles
// stand greyed on the menu bar and neither a click nor Alt + their hot-key
// letter opens them; the first record makes them available.
TEST(MenuStates, AnEmptyEventGreysTheDruckenAndExportTitles) {
  TestProgram t;
  t.startUp();
  // One column past the start of each of these two titles is its hot-key letter, the r of Drucken
  // and the x of Export; the checks at + 1 therefore show whether that letter is still
  // highlighted.
  const int drucken = t->menu.titleColumn(2), exportTitle = t->menu.titleColumn(4);
  constexpr ui::Attr kGreyedTitle = 0x31, kBarText = 0x3E, kHotKey = 0x30;  // scheme 1
  EXPECT_EQ(t.text(drucken, 0, 7), "Drucken");
  EXPECT_EQ(t.attr(drucken + 1, 0), kGreyedTitle);  // no hot-key letter either
  EXPECT_EQ(t.attr(exportTitle + 1, 0), kGreyedTitle);
  EXPECT_EQ(t.attr(t->menu.titleColumn(0) + 1, 0), kBarText);
  t.backend.key(key::alt('R')).click(exportTitle, 0);
  RunCommandLoop(t.program());
  // Had the key or the click opened a menu, its window would still be on the stack when the input
  // ends.
  EXPECT_EQ(t.console.windowDepth(), 0);

  t.addRecord(1, "A");
  // Adding a record through the fixture does not recolour the titles; NewEvent further down needs
  // no such call, because it has to refresh the states itself.
  RefreshMenuStates(t.program());
  EXPECT_EQ(t.attr(drucken, 0), kBarText);
  EXPECT_EQ(t.attr(drucken + 1, 0), kHotKey);
  EXPECT_EQ(t.attr(exportTitle + 1, 0), kHotKey);
  NewEvent(t.program());
  EXPECT_EQ(t.attr(drucken + 1, 0), kGreyedTitle);
}

TEST(MenuStates, AFullStoreEmptiedOffersNewEntriesAgain) {
  TestProgram t;
  t.startUp();
  t->store.count = kMaxRecords;
  RefreshMenuStates(t.program());
  // Makes sure the entry really was greyed, as otherwise the check after NewEvent would prove
  // nothing.
  ASSERT_FALSE(t->menu.enabled(cmd::NewEntries));
  NewEvent(t.program());
  EXPECT_TRUE(t->menu.enabled(cmd::NewEntries));
}

TEST(Startup, WithoutASettingsFileShowsMessage21AndKeepsTheDefaults) {
  TestProgram t({.settingsFile = false});
  t.backend.key(key::Enter);  // closes message 21
  t.startUp();
  EXPECT_EQ(t.messages(), std::vector<int>{21});
  EXPECT_TRUE(t.scriptUsedExactly());
  EXPECT_EQ(t->settings.birthYearDefault, 1960);
  // The counterpart: with a settings file present, startup must show no message at all.
  TestProgram quiet;
  quiet.startUp();
  EXPECT_TRUE(quiet.messages().empty());
}

TEST(Startup, ADateBefore1993AsksForTheDate) {
  for (const int year : {1992, 1993}) {
    TestProgram t({.keepFrames = true, .hostTime = platform::DateTime{year, 5, 1, 8, 0, 0, 0}});
    // The same keys are scripted for both years. For 1993, the first year accepted, no dialog
    // reads them and the host's date stays.
    t.backend.type("14").key(key::Enter).type("5").key(key::Enter).type("1996").key(key::Enter);
    t.startUp();
    // The dialog is closed again when startUp returns, so it is looked for in the kept frames.
    EXPECT_EQ(t.backend.everShown(29, 9, "Tag      :"_cp), year < 1993) << year;
    EXPECT_EQ(t->currentYear, year < 1993 ? 1996 : 1993);
    EXPECT_EQ(t.text(44, 24, 9), year < 1993 ? "14.5.1996" : "1.5.1993 ");
  }
}

TEST(Shutdown, AnUnwritableSettingsFileShowsMessage22) {
  TestProgram t;
  t.startUp();
  // The printer profile, saved just before, stays as it is, so the fault
  // meets ZRK.INI.
  t->printing.profileUnread = true;
  t.fake.files.inject({platform::FileStep::Create, EACCES});
  t.backend.key(key::Enter);  // closes message 22
  Shutdown(t.program());
  EXPECT_EQ(t.messages(), std::vector<int>{22});
  EXPECT_TRUE(t.scriptUsedExactly());
}

TEST(Shutdown, ARunningStopwatchOffersTheTimeDialogFirst) {
  for (const bool running : {false, true}) {
    TestProgram t({.keepFrames = true});
    t.startUp();
    t->finish.stopwatchRunning = running;
    // Needed only while the stopwatch runs; otherwise no dialog opens and the key stays unread.
    t.backend.key(key::Esc);  // leaving the time dialog still ends the program
    Shutdown(t.program());
    EXPECT_EQ(t.backend.everShown(29, 9, "Stunden  :"_cp), running);
    EXPECT_TRUE(t.dir.readFile("ZRK.INI").has_value());
  }
}

TEST(CommandLoop, SettingTheTimeEndsTheStopwatch) {
  for (const int key : {key::Enter, key::Esc}) {
    TestProgram t;
    t.startUp();
    t->finish.stopwatchRunning = true;
    // Confirming the time takes three Enters, two here and the one below, whereas a single Esc
    // leaves the dialog and the stopwatch keeps running.
    if (key == key::Enter) t.backend.key(key::Enter).key(key::Enter);
    t.backend.key(key);
    Dispatch(t.program(), cmd::SetTime);
    EXPECT_EQ(t->finish.stopwatchRunning, key != key::Enter);
  }
}

TEST(CommandLoop, StartingTheStopwatchKeepsTheClockOnTheStatusLine) {
  TestProgram t;
  t.startUp();
  t.backend.key(key::Enter);  // question 6
  Dispatch(t.program(), cmd::StartStopwatch);
  EXPECT_TRUE(t->finish.stopwatchRunning);
  // The stopwatch gets its own place to the right, so the date at column 36 has to remain visible
  // beside it.
  EXPECT_EQ(t.text(58, 24, 9), "[0:00:00]");
  EXPECT_EQ(t.text(36, 24, 7), "Datum :");
}

}  // namespace
}  // namespace zrk
