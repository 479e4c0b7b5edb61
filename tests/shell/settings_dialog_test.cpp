// The settings dialog: its screen, the focus keys of the eleven fields, the
// option keys and clicks (the age-class options locked by the user's own
// classes), the year-of-birth check on every way out, changes in force at
// once, the club list printed, F4 from the main screen, and message 22 when
// ZRK.INI cannot be written at program end.
#include "shell/settings_dialog.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "core/race_time.h"
#include "registration/entry_form.h"
#include "app/settings_io.h"
#include "shell/startup.h"
#include "support/input_script.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::C;
using test::Input;
using test::K;
using test::play;
using test::T;
using test::TestProgram;

// Runs the dialog on a script that stops while the dialog is still open, so the end frame shows
// the dialog and not what lies beneath it. The expectation has to be set before the call, because
// the input runs out inside it.
void look(TestProgram& t) {
  t.expectScriptToRunOutInDialog();
  SettingsDialog(t.program());
}

// k counts from 0, so k = 2 is the club on F3. There is no range check; callers keep to 0..9.
std::string club(TestProgram& t, int k) { return std::string(text(t->settings.clubKeys[static_cast<std::size_t>(k)])); }

TEST(SettingsDialog, ScreenShowsTheSettings) {
  TestProgram t;
  t->settings.stopwatchMode = 2;
  t->settings.beepOn = false;
  t->settings.tenYearBands = true;
  t->settings.sexDefault = 'W';
  t->settings.birthYearDefault = 1971;
  // Stored from 0 but shown from 1: the 3 set here appears as [4] in row 17.
  t->settings.birthYearCursor = 3;
  t->settings.autoSave = true;
  setText(t->settings.clubKeys[9], "SC Feldberg");
  look(t);
  const ui::Screen& f = t.backend.endFrame;
  EXPECT_EQ(t.endText(10, 3, 2), "╒═");
  EXPECT_EQ(t.endText(69, 21, 1), "╛");
  EXPECT_EQ(t.endText(12, 4, 22), "┌─Vereine auf F-Tasten");
  EXPECT_EQ(t.endText(42, 15, 1), "┘");
  EXPECT_EQ(t.endText(14, 5, 27), "F1 : [                    ]");
  EXPECT_EQ(t.endText(14, 14, 27), "F10: [SC Feldberg         ]");
  EXPECT_EQ(t.endText(47, 4, 13), "Altersklassen");
  EXPECT_EQ(t.endText(47, 5, 19), "Juniorenwertung [X]");
  EXPECT_EQ(t.endText(47, 6, 19), "Schülerklassen  [X]");
  EXPECT_EQ(t.endText(47, 7, 19), "alle zehn Jahre [X]");
  EXPECT_EQ(t.endText(47, 10, 8), "Stoppuhr");
  EXPECT_EQ(t.endText(47, 12, 19), " (0):00:00      ( )");
  // The modes 0 to 3 stand in rows 11 to 14, so mode 2 puts the mark in row 13 and leaves row 12
  // unmarked.
  EXPECT_EQ(t.endText(47, 13, 19), "(00):00:00,0    (•)");
  EXPECT_EQ(t.endText(12, 16, 56), "Piepsignal [ ]. Geschlechtvorgabe [W]. Vorgabe des Jahr-");
  EXPECT_EQ(t.endText(12, 17, 56), "ganges [1971] auf Cursorposition [4].  Autospeichern bei");
  EXPECT_EQ(t.endText(12, 18, 20), "Programmbeenden [X].");
  EXPECT_EQ(t.endText(10, 19, 2), "├─");
  EXPECT_EQ(t.endText(55, 20, 11), "< Abbruch >");
  // These cells hold the letters that go with the Alt keys. "alle zehn Jahre" starts in column 47,
  // for example, so the z of Alt_Z stands in column 52.
  for (const ui::Point p : {ui::Point{26, 4}, ui::Point{47, 5}, ui::Point{47, 6}, ui::Point{52, 7}, ui::Point{52, 10},
                            ui::Point{12, 16}, ui::Point{28, 16}, ui::Point{65, 16}, ui::Point{30, 17},
                            ui::Point{51, 17}})
    EXPECT_EQ(f.attr(p.col, p.row), kDialogHotColour) << p.col << "," << p.row;
  // The letter right after the hot J is plain, so a colour spread over the whole word would fail
  // here.
  EXPECT_EQ(f.attr(48, 5), kDialogColour);
  // The focus starts in the field of club F1.
  EXPECT_EQ(t.backend.endCursor.row, 5);
  // "F1 : [" takes six cells from column 14, so the first cell inside the brackets is column 20.
  EXPECT_EQ(t.backend.endCursor.col, 20);
}

TEST(SettingsDialog, TheUsersOwnAgeClassesDimAndLockTheirOptions) {
  // Both displays are tried because the dimmed colour differs between them.
  for (const bool colour : {true, false}) {
    TestProgram t({.colourDisplay = colour});
    // This flag alone puts the lock on the three class options; the settings themselves stay at
    // their defaults.
    t->ageClasses.customClasses = true;
    const Settings before = t->settings;
    play(t.backend, {K(key::alt('J')), K(key::alt('S')), K(key::alt('Z')), C(50, 5), C(50, 6), C(50, 7)});
    look(t);
    EXPECT_EQ(t->settings.juniorClass, before.juniorClass);
    EXPECT_EQ(t->settings.schoolClasses, before.schoolClasses);
    EXPECT_EQ(t->settings.tenYearBands, before.tenYearBands);
    const ui::Attr dimmed = colour ? 113 : 112;
    // Column 47 is the first letter of a line, 52 the z that is otherwise hot in row 7, and 64 the
    // cell between the brackets of the mark.
    for (const int row : {5, 6, 7}) {
      EXPECT_EQ(t.backend.endFrame.attr(47, row), dimmed) << row;
      EXPECT_EQ(t.backend.endFrame.attr(52, row), dimmed) << row;  // no hot letter
      EXPECT_EQ(t.backend.endFrame.attr(64, row), dimmed) << row;
    }
  }
}

// Each option key or click, and what it changes.
TEST(SettingsDialog, OptionKeysAndClicks) {
  // Each case changes a different setting, so the expected result is a predicate and not a value.
  // The text in what names the case when it fails.
  struct Case {
    const char* what;
    std::function<void(Settings&)> set;  // before
    std::vector<Input> input;
    std::function<bool(const Settings&)> holds;
  };
  // Leaves the defaults of a fresh program in place. The predicates build on them: the stopwatch
  // starts at mode 0, so one Alt_U gives 1, while the case that starts at 3 wraps round to 0.
  const auto none = [](Settings&) {};
  const std::vector<Case> cases = {
      {"Alt_J", none, {K(key::alt('J'))}, [](const Settings& s) { return !s.juniorClass; }},
      {"Alt_S", none, {K(key::alt('S'))}, [](const Settings& s) { return !s.schoolClasses; }},
      {"Alt_Z", none, {K(key::alt('Z'))}, [](const Settings& s) { return s.tenYearBands; }},
      {"click on the junior line", none, {C(50, 5)}, [](const Settings& s) { return !s.juniorClass; }},
      {"Alt_U", none, {K(key::alt('U'))}, [](const Settings& s) { return s.stopwatchMode == 1; }},
      {"Alt_U from 3", [](Settings& s) { s.stopwatchMode = 3; }, {K(key::alt('U'))},
       [](const Settings& s) { return s.stopwatchMode == 0; }},
      {"click on the third mode", none, {C(50, 13)}, [](const Settings& s) { return s.stopwatchMode == 2; }},
      {"click on the fourth mode's mark", none, {C(64, 14)}, [](const Settings& s) { return s.stopwatchMode == 3; }},
      {"Alt_P", none, {K(key::alt('P'))}, [](const Settings& s) { return !s.beepOn; }},
      {"click on the beep mark", none, {C(24, 16)}, [](const Settings& s) { return !s.beepOn; }},
      {"Alt_G", none, {K(key::alt('G'))}, [](const Settings& s) { return s.sexDefault == 'W'; }},
      {"Alt_G twice", none, {K(key::alt('G')), K(key::alt('G'))}, [](const Settings& s) { return s.sexDefault == 'M'; }},
      {"Alt_C", none, {K(key::alt('C'))}, [](const Settings& s) { return s.birthYearCursor == 3; }},
      {"Alt_C from 4", [](Settings& s) { s.birthYearCursor = 3; }, {K(key::alt('C'))},
       [](const Settings& s) { return s.birthYearCursor == 0; }},
      {"Alt_A", none, {K(key::alt('A'))}, [](const Settings& s) { return s.autoSave; }},
      {"click on Programmbeenden", none, {C(20, 18)}, [](const Settings& s) { return s.autoSave; }},
  };
  for (const Case& c : cases) {
    // A new program for each case keeps the option changed by one case out of the next.
    TestProgram t;
    c.set(t->settings);
    std::vector<Input> input = c.input;
    // ESC closes the dialog, so the call returns normally and the settings are checked after the
    // way out, not in the middle of the dialog.
    input.push_back(K(key::Esc));
    play(t.backend, input);
    SettingsDialog(t.program());
    EXPECT_TRUE(c.holds(t->settings)) << c.what;
    // Catches a case that passes for the wrong reason, such as a message box that swallowed the
    // ESC or a dialog that closed before it.
    EXPECT_TRUE(t.scriptUsedExactly()) << c.what;
  }
}

TEST(SettingsDialog, TheMarksFollowTheOptions) {
  TestProgram t;
  // One press per option, starting from the defaults, and no ESC at the end: the marks must be
  // redrawn while the dialog is open.
  play(t.backend, {K(key::alt('U')), K(key::alt('P')), K(key::alt('G')), K(key::alt('C')), K(key::alt('A')),
                   K(key::alt('J'))});
  look(t);
  EXPECT_EQ(t.endText(47, 11, 19), "  00:00:00      ( )");
  // One Alt_U moves the mark from row 11 (mode 0) to row 12 (mode 1); the row above must have lost
  // it.
  EXPECT_EQ(t.endText(47, 12, 19), " (0):00:00      (•)");
  EXPECT_EQ(t.endText(12, 16, 37), "Piepsignal [ ]. Geschlechtvorgabe [W]");
  EXPECT_EQ(t.endText(45, 17, 3), "[4]");
  EXPECT_EQ(t.endText(12, 18, 20), "Programmbeenden [X].");
  EXPECT_EQ(t.endText(47, 5, 19), "Juniorenwertung [ ]");
}

// Where typed text lands after each focus key.
TEST(SettingsDialog, FocusKeysChooseTheField) {
  struct Case {
    std::vector<Input> keys;
    // Clubs count from 0, so F(7) gives 6. The fields form a ring with the year after the last
    // club: from the first field, Up goes to the year and a second Up to club 9.
    int club;  // -1: the year field
  } const cases[] = {
      {{}, 0},
      {{K(key::Enter)}, 1},
      {{K(key::Down), K(key::Down)}, 2},
      {{K(key::Up)}, -1},
      {{K(key::Up), K(key::Up)}, 9},
      {{K(key::F(7))}, 6},
      {{K(key::F(10))}, 9},
      {{K(key::F(5)), K(key::PgUp)}, 0},
      {{K(key::PgDn)}, -1},
      {{K(key::alt('H'))}, -1},
      {{K(key::PgDn), K(key::Enter)}, 0},  // after the year field: club F1
      {{C(20, 8)}, 3},
  };
  for (const Case& c : cases) {
    TestProgram t;
    std::vector<Input> input = c.keys;
    // The year field needs a year that passes the check, or the ESC that follows would bring
    // message 30 and not close the dialog.
    input.push_back(T(c.club < 0 ? "1980" : "X"));
    input.push_back(K(key::Esc));
    play(t.backend, input);
    SettingsDialog(t.program());
    const std::string where = "case for club " + std::to_string(c.club);
    if (c.club < 0) {
      EXPECT_EQ(t->settings.birthYearDefault, 1980) << where;
      // All ten clubs are looked at, so text that went to a wrong field, or to two fields, is
      // noticed.
      for (int k = 0; k < 10; ++k) EXPECT_EQ(club(t, k), "") << where;
    } else {
      for (int k = 0; k < 10; ++k) EXPECT_EQ(club(t, k), k == c.club ? "X" : "") << where << " " << k;
      // 1960 is the default year, which shows that the X did not reach the year field.
      EXPECT_EQ(t->settings.birthYearDefault, 1960) << where;
    }
  }
}

// 1899 and a year after the program's date are refused on every way out of
// the field, closing included; the focus stays and the year in force is kept
// until a valid one is typed.
TEST(SettingsDialog, AnInvalidYearKeepsTheFocusAfterMessage30) {
  // Besides the keys, there are two clicks: (58, 20) falls on the button "< Abbruch >", which
  // starts in column 55, and (22, 5) falls inside the field of club F1.
  const std::vector<Input> ways[] = {{K(key::Enter)}, {K(key::Esc)},    {K(key::CtrlC)}, {C(58, 20)},
                                     {K(key::F(3))},  {C(22, 5)},       {K(key::Up)},    {K(key::PgUp)}};
  // The two values lie just outside the range at either end: 1996 is the program's year 1995 plus
  // one.
  for (const char* invalid : {"1899", "1996"}) {
    for (const std::vector<Input>& way : ways) {
      TestProgram t;
      // The case of 1996 depends on this date; with a later one the year would be valid and no
      // message would come.
      ASSERT_EQ(t->currentYear, 1995);
      std::vector<Input> input = {K(key::PgDn), T(invalid)};
      // The way out goes between the invalid year and the Enter that closes the message, so it is
      // tried while the refused text stands in the field.
      input.insert(input.end(), way.begin(), way.end());
      // Message 30 is closed; the field is typed over again, and ESC closes.
      input.push_back(K(key::Enter));
      input.push_back(T("1975"));
      input.push_back(K(key::Esc));
      bool yearKept = true;
      // Looks at the year in force before the reads, not just at the end. A refused year stored
      // for a moment would otherwise be hidden by the 1975 typed later.
      t.backend.beforeRead = [&](std::size_t) {
        if (t->settings.birthYearDefault != 1960 && t->settings.birthYearDefault != 1975) yearKept = false;
      };
      play(t.backend, input);
      SettingsDialog(t.program());
      // Exactly one message: the refused attempt gives it, and the later ESC with 1975 in the
      // field must not give another.
      EXPECT_EQ(t.messages(), std::vector<int>{30}) << invalid;
      EXPECT_EQ(t->settings.birthYearDefault, 1975) << invalid;
      EXPECT_TRUE(yearKept) << invalid;
      EXPECT_TRUE(t.scriptUsedExactly()) << invalid;
    }
  }
}

// After message 30 the refused year stays shown; the first digit typed
// replaces it whole.
TEST(SettingsDialog, TypingAfterMessage30ReplacesTheRefusedYear) {
  TestProgram t;
  // The first Enter tries to leave and is refused, the second closes the message. End then goes to
  // the last digit, where the 7 replaces the 9: 1899 becomes 1897.
  play(t.backend, {K(key::PgDn), T("1899"), K(key::Enter), K(key::Enter), K(key::End), T("7")});
  look(t);
  EXPECT_EQ(t.endText(20, 17, 4), "1897");  // moving in the field first edits it as it stands
  TestProgram u;
  // Here no cursor key comes between the message and the typing, so the 1 clears the field and
  // 1981 is entered whole.
  play(u.backend, {K(key::PgDn), T("1899"), K(key::Enter), K(key::Enter), T("1981"), K(key::Esc)});
  SettingsDialog(u.program());
  EXPECT_EQ(u->settings.birthYearDefault, 1981);
  EXPECT_EQ(u.messages(), std::vector<int>{30});
}

// The script stops with the focus still in the year field, so the typed 1899 has not passed
// through any way out and must not show up in the settings.
TEST(SettingsDialog, AnInvalidYearLeftAtTheEndOfInputIsNotKept) {
  TestProgram t;
  play(t.backend, {K(key::PgDn), T("1899")});
  look(t);
  EXPECT_EQ(t->settings.birthYearDefault, 1960);
}

TEST(SettingsDialog, TheClubOnF3IsTypedByF3InTheEntryForm) {
  TestProgram t;
  t.startUp();
  play(t.backend, {K(key::F(3)), T("SC Feldberg"), K(key::Esc)});
  SettingsDialog(t.program());
  // Stops here if the dialog did not store the club, since the entry form could then not type it
  // either.
  ASSERT_EQ(club(t, 2), "SC Feldberg");
  // The reference points at the record the form edits, so the result is read through it after the
  // form has closed.
  ParticipantRecord& r = t.addRecord(1, "Läufer");
  t->store.current = 1;
  play(t.backend, {K(key::F(3)), K(key::Esc)});
  EditEntryForm(t.program(), 9, 0);
  EXPECT_EQ(std::string(text(r.VEREIN)), "SC Feldberg");
}

// A stopwatch mode chosen in the dialog shows in the next clock reading.
TEST(SettingsDialog, TheNewStopwatchModeShowsInTheNextClockReading) {
  TestProgram t;
  t.startUp();
  // F4 opens the dialog, two Alt_U go from mode 0 through 1 to 2, ESC closes it, and Tab is then
  // handled by the main screen.
  play(t.backend, {K(key::F(4)), K(key::alt('U')), K(key::alt('U')), K(key::Esc), K(key::Tab)});
  t.run();
  ASSERT_EQ(t->settings.stopwatchMode, 2);
  // The expected text is made from the host's clock after the run, which works because that clock
  // still gives the time that was shown.
  const std::string shown = "[" + FormatClock(t->host.clock.now(), 2) + "]";
  EXPECT_EQ(t.endText(58, 24, static_cast<int>(shown.size())), shown);
  // Guards the check above: if modes 0 and 2 gave the same text, it would pass even with the old
  // mode still in use.
  EXPECT_NE(FormatClock(t->host.clock.now(), 0), FormatClock(t->host.clock.now(), 2));
}

TEST(SettingsDialog, AltFAndAltDPrintTheClubList) {
  for (const int key : {key::alt('F'), key::alt('D')}) {
    TestProgram t;
    setText(t->settings.clubKeys[0], "TV Kirchzarten");
    play(t.backend, {K(key), K(key::Esc)});
    SettingsDialog(t.program());
    const auto& bytes = t.fake.printer.all();
    // The name may stand anywhere in the output, so control codes and layout around it do not
    // matter.
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("TV Kirchzarten"), std::string::npos) << key;
  }
}

TEST(SettingsDialog, F4OnTheMainScreenOpensItAndTheScreenComesBack) {
  TestProgram t({.keepFrames = true});
  t.startUp();
  // Taken after the start and before F4, as the picture the main screen has to return to.
  const ui::Screen before = t.console.screen();
  // Column 60 in row 20 lies on "< Abbruch >". That button closes the dialog but takes nothing
  // back, so the beep switched off by Alt_P stays off.
  play(t.backend, {K(key::F(4)), K(key::alt('P')), C(60, 20)});
  t.run();
  // The dialog is gone from the end frame by now, so its title is looked for in the earlier frames
  // as well.
  EXPECT_TRUE(t.backend.everShown(14, 4, "Vereine auf F-Tasten"));
  EXPECT_FALSE(t->settings.beepOn);
  // The last row is left out; the clock reading is shown there.
  for (int row = 1; row < 24; ++row) EXPECT_EQ(t.backend.endFrame.text(0, row, 80), before.text(0, row, 80)) << row;
}

// Whatever step of writing ZRK.INI fails at program end, message 22 says so
// (after the device error's message, when there is one), the previous file
// stays as it was and no temporary file is left.
TEST(SettingsDialog, AFailedWriteOfTheSettingsShowsMessage22) {
  using Step = platform::FileStep;
  // The expected messages are in the order of display: a device error comes first and message 22
  // last. Errors such as EACCES and EFBIG bring message 22 alone.
  struct Case {
    platform::FileFault fault;
    std::vector<int> messages;
  } const cases[] = {
      {{Step::Create, EACCES}, {msg::SettingsNotSaved}},
      {{Step::Create, EROFS}, {msg::WriteProtected, msg::SettingsNotSaved}},
      {{Step::Write, EIO}, {msg::WriteError, msg::SettingsNotSaved}},  // the file is one write
      {{Step::Write, ENOSPC, 100}, {msg::WriteError, msg::SettingsNotSaved}},
      {{Step::Write, EFBIG, 100}, {msg::SettingsNotSaved}},
      {{Step::Flush, ENOSPC}, {msg::WriteError, msg::SettingsNotSaved}},
      {{Step::Sync, EIO}, {msg::WriteError, msg::SettingsNotSaved}},
      {{Step::Close, EIO}, {msg::WriteError, msg::SettingsNotSaved}},
      {{Step::Rename, EACCES}, {msg::SettingsNotSaved}},
  };
  for (const Case& c : cases) {
    // The number of the case is its distance from the start of the array, which works only while c
    // is a reference and not a copy.
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    TestProgram t;
    t->settings.beepOn = false;
    const std::optional<std::string> previous = t.dir.readFile("ZRK.INI");
    const std::vector<std::string> files = t.dir.listing();
    // Makes the new contents differ from the file on disk, so a file that was replaced in spite of
    // the fault cannot pass as the previous one.
    t->settings.autoSave = !t->settings.autoSave;
    // One Enter for each message, enough for the cases that show two.
    play(t.backend, {K(key::Enter), K(key::Enter)});
    // Injected directly before the save, so that the save is what meets the fault.
    t.fake.files.inject(c.fault);
    SaveSettingsAtEnd(t->settings, t->messages(), t.host);
    EXPECT_EQ(t.messages(), c.messages);
    EXPECT_EQ(t.dir.readFile("ZRK.INI"), previous);
    EXPECT_EQ(t.dir.listing(), files);
    t.expectScriptToRunOutInDialog();
  }
}

// At program end a ZRK.INI that cannot be replaced (a directory stands in
// its place) gives message 22, and the program still ends.
TEST(SettingsDialog, ProgramEndSaysWhenZrkIniCannotBeReplaced) {
  // Without a settings file the name ZRK.INI is free for the directory made next.
  TestProgram t({.settingsFile = false});
  std::filesystem::create_directory(t.dir.path() / "ZRK.INI");
  t->settings.beepOn = false;
  // The first Enter closes the message at the start, where the directory cannot be read as
  // settings, and the second closes the one at the end.
  play(t.backend, {K(key::Enter), K(key::Enter)});
  t.startUp();
  Shutdown(t.program());
  EXPECT_EQ(t.messages(), (std::vector<int>{msg::SettingsNotLoaded, msg::SettingsNotSaved}));
}

}  // namespace
}  // namespace zrk
