// The age-class dialog: screen, fields, the slot check, paging, leaving.
#include "shell/age_class_dialog.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "core/age_classes.h"
#include "support/input_script.h"
#include "support/test_program.h"
#include "base/cp437.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::C;
using test::Input;
using test::K;
using test::T;
using test::play;
using test::TestProgram;

constexpr const char* kClassFile = "ZRK.$$$";

// Clicks: the fields, the buttons and the scroll bar.
const Input kNameClick = C(45, 7), kMinimumClick = C(35, 10), kMaximumClick = C(57, 10);
const Input kTabClick = C(30, 14), kPrintClick = C(42, 14), kCancelClick = C(55, 14);
const Input kUpArrow = C(65, 6), kDownArrow = C(65, 12);
Input barRow(int row) { return C(65, row); }

// Deletes the five characters of the name field, cursor at its start.
const std::vector<Input> kClearName = {K(key::Del), K(key::Del), K(key::Del), K(key::Del), K(key::Del)};

std::vector<Input> join(std::vector<Input> a, const std::vector<Input>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The index is the number the dialog shows, from 1 to 58, so slots[1] is the first class on the
// screen. The reference leads into the program's own table and gives the values as the dialog left
// them.
const AgeClass& slot(TestProgram& r, int i) { return r.program().ageClasses.slots[static_cast<std::size_t>(i)]; }
std::string nameOf(TestProgram& r, int i) { return std::string(text(slot(r, i).name)); }

// The expected file content comes from the program's own encoder, so these tests check that the
// table in memory reached the disk, not the byte layout. The size is passed along because the
// bytes may contain zeros.
std::string fileOf(const AgeClassTable& table) {
  const auto bytes = encodeAgeClasses(table);
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The slot the dialog showed when the script ran out.
std::string shownSlot(const TestProgram& r) { return r.endText(25, 7, 3); }

// Runs the dialog until its script runs out, to read the screen it showed
// while it waited for more input; the end of input then closes it.
void look(TestProgram& r) {
  r.expectScriptToRunOutInDialog();
  AgeClassDialog(r.program());
}

TEST(AgeClassDialog, ScreenLayout) {
  TestProgram r;
  // The x everywhere makes a cell show up that the dialog, or the record redisplay checked last,
  // fails to paint.
  r.console.screen().fill({0, 0, 79, 24}, 'x', 7);
  look(r);  // no input: left with ESC at once
  const ui::Screen& f = r.backend.endFrame;
  EXPECT_EQ(r.endText(13, 5, 2), "╓─");
  EXPECT_EQ(r.endText(64, 5, 2), "─╖");
  EXPECT_EQ(r.endText(13, 15, 1), "╙");
  EXPECT_EQ(r.endText(65, 15, 1), "╜");
  EXPECT_EQ(r.endText(13, 9, 1), "║");
  EXPECT_EQ(r.endText(13, 13, 2), "╟─");
  EXPECT_EQ(r.endText(64, 13, 2), "─╢");
  EXPECT_EQ(r.endText(25, 7, 3), "1. ");
  EXPECT_EQ(r.endText(29, 7, 22), "Altersklasse : [M 8  ]");
  EXPECT_EQ(r.endText(19, 10, 41), "Mindestalter : [0 ]   Maximalalter : [0 ]");
  EXPECT_EQ(r.endText(27, 14, 35), "< TAB >   < Drucken >   < Abbruch >");
  EXPECT_EQ(f.attr(30, 7), 112);
  // These cells are the letters of Alt_A, Alt_N, Alt_X and Alt_D: the n of Mindestalter, for
  // example, is the third letter from column 19, so column 21. They have 7, while the letter
  // beside the first of them has 112.
  for (const ui::Point p : {ui::Point{29, 7}, ui::Point{21, 10}, ui::Point{43, 10}, ui::Point{39, 14}})
    EXPECT_EQ(f.attr(p.col, p.row), 7) << p.col << "," << p.row;
  EXPECT_EQ(f.ch(65, 6), 24);
  EXPECT_EQ(f.ch(65, 12), 25);
  EXPECT_EQ(r.endText(65, 7, 1), "█");
  for (int row = 8; row <= 11; ++row) EXPECT_EQ(r.endText(65, row, 1), "▒") << row;
  EXPECT_EQ(f.attr(65, 9), 15);
  EXPECT_EQ(r.backend.endCursor, (ui::Cursor{45, 7, true}));
  EXPECT_EQ(r.console.windowDepth(), 0);
  EXPECT_EQ(r.text(18, 13, 16), "Altersklasse   :");  // the current record redisplayed
}

struct SlotCase {
  const char* name;
  std::vector<Input> script;
  int slot;
};

// The arrows step by 1 and a page is 10, held to 1 to 58. Five PgDn lead from 1 to 51, three Up to
// 48, and PgDn to 58; from 10 PgUp would give 0 and stops at 1. A click on the bar goes to 15
// times the distance from row 7, with 0 raised to 1 and 60 lowered to 58.
TEST(AgeClassDialog, PagingAndTheScrollBar) {
  const std::vector<Input> toLast = {K(key::CtrlEnd)};
  const std::vector<Input> pgDn6(6, K(key::PgDn));
  const SlotCase cases[] = {
      {"Down", {K(key::Down)}, 2},
      {"Up stays at 1", {K(key::Up)}, 1},
      {"Down stays at 58", join(toLast, {K(key::Down)}), 58},
      {"PgDn", {K(key::PgDn)}, 11},
      {"PgDn from 48 goes to 58", join(std::vector<Input>(5, K(key::PgDn)), {K(key::Up), K(key::Up),
                                                                             K(key::Up), K(key::PgDn)}),
       58},
      {"PgDn stops at 58", pgDn6, 58},
      {"PgUp ten back", join(toLast, {K(key::PgUp)}), 48},
      {"PgUp from 10 goes to 1", join(std::vector<Input>(9, K(key::Down)), {K(key::PgUp)}), 1},
      {"Strg_End then Strg_Home", {K(key::CtrlEnd), K(key::CtrlHome)}, 1},
      {"up arrow", {K(key::PgDn), kUpArrow}, 10},
      {"down arrow", {kDownArrow, kDownArrow}, 3},
      {"bar row 7", join(toLast, {barRow(7)}), 1},
      {"bar row 8", {barRow(8)}, 15},
      {"bar row 9", {barRow(9)}, 30},
      {"bar row 10", {barRow(10)}, 45},
      {"bar row 11", {barRow(11)}, 58},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram r;
    play(r.backend, c.script);
    look(r);
    // The number field is three wide, so 2 becomes "2. " while 58 fills it as "58."; without the
    // padding the one-digit numbers would not match.
    std::string expected = std::to_string(c.slot) + ".";
    expected.resize(3, ' ');
    EXPECT_EQ(shownSlot(r), expected);
    EXPECT_EQ(r.endText(45, 7, 5), (nameOf(r, c.slot) + "     ").substr(0, 5));
    EXPECT_TRUE(r.messages().empty());
  }
}

// The slots tested are both ends of each row's range, and all agree with 7 + slot / 12 in whole
// numbers: 35 gives 7 + 2 = 9, 36 gives 10. The targets of a click on the bar fall in the range of
// the row clicked, so the mark appears there: row 8 goes to 15, which lies in 12 to 23.
TEST(AgeClassDialog, ScrollBarMarkRows) {
  struct MarkCase {
    int slot, row;
  };
  for (const MarkCase c : {MarkCase{1, 7}, MarkCase{11, 7}, MarkCase{12, 8}, MarkCase{23, 8}, MarkCase{24, 9},
                           MarkCase{35, 9}, MarkCase{36, 10}, MarkCase{47, 10}, MarkCase{48, 11}, MarkCase{58, 11}}) {
    SCOPED_TRACE(c.slot);
    TestProgram r;
    r.backend.keys({key::CtrlEnd});
    for (int s = 58; s > c.slot; --s) r.backend.key(key::Up);
    look(r);
    const ui::Screen& f = r.backend.endFrame;
    for (int row = 7; row <= 11; ++row) EXPECT_EQ(f.ch(65, row), row == c.row ? 0xDB : 0xB1) << row;
  }
}

// ENTER goes from name to minimum to maximum and from there to the name of the next slot. Digits
// go straight into a field that still shows 0; scripts that change an entered number delete it
// first.
TEST(AgeClassDialog, EnterWalksTheFieldsAndTheSlots) {
  TestProgram r;
  play(r.backend, {K(key::Enter), T("20"), K(key::Enter), T("29"), K(key::Enter),  // slot 1 done
                   K(key::Enter), T("30"), K(key::Enter), T("39"), K(key::Enter)});
  look(r);  // the script ends in the name field of slot 3
  EXPECT_EQ(shownSlot(r), "3. ");
  EXPECT_EQ(r.backend.endCursor, (ui::Cursor{45, 7, true}));
  EXPECT_EQ(slot(r, 1).minAge, 20);
  EXPECT_EQ(slot(r, 1).maxAge, 29);
  EXPECT_EQ(slot(r, 2).minAge, 30);
  EXPECT_EQ(slot(r, 2).maxAge, 39);
  EXPECT_TRUE(r.messages().empty());
}

TEST(AgeClassDialog, EnterInTheMaximumOfTheLastSlotStaysThere) {
  TestProgram r;
  play(r.backend, {K(key::CtrlEnd), K(key::alt('X')), T("5"), K(key::Enter)});
  look(r);
  EXPECT_EQ(shownSlot(r), "58.");
  EXPECT_EQ(r.backend.endCursor, (ui::Cursor{57, 10, true}));
  EXPECT_EQ(slot(r, 58).maxAge, 5);
  EXPECT_TRUE(r.messages().empty());
}

// Later values replace earlier ones, so the end result tells where the keys led: the minimum goes
// 30, 31, 45 and the maximum 40, 50. ESC accepts the slot because 50 is not below 45.
TEST(AgeClassDialog, FieldKeysTabAndClicksChooseTheField) {
  TestProgram r;
  play(r.backend, {K(key::alt('X')), T("40"), K(key::alt('N')), T("30"), K(key::alt('A')), K(key::Del),
                   T("W"),  // name "W 8"
                   K(key::Tab), K(key::Del), K(key::Del), T("31"), K(key::Tab), K(key::Tab), kTabClick, K(key::Del),
                   K(key::Del), T("45"),  // TAB wraps to the name, the button to the minimum
                   kMaximumClick, K(key::Del), K(key::Del), T("50"), kNameClick, kMinimumClick, K(key::Esc)});
  AgeClassDialog(r.program());
  EXPECT_EQ(nameOf(r, 1), "W 8");
  EXPECT_EQ(slot(r, 1).minAge, 45);
  EXPECT_EQ(slot(r, 1).maxAge, 50);
  EXPECT_TRUE(r.messages().empty());
}

TEST(AgeClassDialog, FirstLetterOfTheNameIsUpperCased) {
  TestProgram r;
  play(r.backend, join(kClearName, {T("wxy"), K(key::Down), K(key::Del), K(key::Del), K(key::Del), T("mäb"),
                                    K(key::Down), K(key::Del), T("x")}));
  look(r);
  EXPECT_EQ(nameOf(r, 1), "Wxy");
  EXPECT_EQ(cp437::toUtf8(nameOf(r, 2)), "Mäb");
  EXPECT_EQ(nameOf(r, 3), "x 10");  // any other first letter stays as typed
  EXPECT_EQ(r.endText(45, 7, 5), "x 10 ");
  EXPECT_EQ(r.messages(), std::vector<int>{59});  // "x 10" when the dialog was left
}

// Each of the five refused moves is followed by an ENTER that closes the message box. After a
// refusal the cursor is back at the start of the name, so typing M there puts it before the x and
// gives "Mx".
TEST(AgeClassDialog, BadNameBlocksLeavingTheSlot) {
  TestProgram r;
  play(r.backend, join(kClearName, {T("x"), K(key::Down), K(key::Enter),     // 59, slot 1 kept
                                    K(key::PgDn), K(key::Enter),            // 59
                                    K(key::Tab), K(key::Enter),             // 59, back to the name
                                    K(key::alt('X')), K(key::Enter),        // 59, back to the name
                                    K(key::Enter), K(key::Enter),           // 59, ENTER keeps the name
                                    T("M"), K(key::Down)}));                 // "Mx" passes
  look(r);
  EXPECT_EQ(r.messages(), (std::vector<int>{59, 59, 59, 59, 59}));
  EXPECT_EQ(nameOf(r, 1), "Mx");
  EXPECT_EQ(shownSlot(r), "2. ");
  EXPECT_EQ(r.backend.endCursor, (ui::Cursor{45, 7, true}));
}

// The minimum 50 and the maximum 10 fail the check three times, each message being closed by an
// ENTER. After the refused Alt_A the cursor is in the minimum, which is why the two Del and the 5
// change that field, and 10 against 5 then passes.
TEST(AgeClassDialog, MaximumBelowMinimumBlocksLeavingTheSlot) {
  TestProgram r;
  play(r.backend, {K(key::Tab), T("50"), K(key::Tab), T("10"),
                   K(key::Down), K(key::Enter),         // 60, slot 1 kept
                   K(key::Enter), K(key::Enter),        // ENTER in the maximum: 60
                   K(key::alt('A')), K(key::Enter),     // the name may not be edited: 60, the minimum instead
                   K(key::Del), K(key::Del), T("5"),    // minimum 5
                   K(key::Tab), K(key::Enter)});        // maximum 10 >= 5: on to slot 2
  look(r);
  EXPECT_EQ(r.messages(), (std::vector<int>{60, 60, 60}));
  EXPECT_EQ(slot(r, 1).minAge, 5);
  EXPECT_EQ(slot(r, 1).maxAge, 10);
  EXPECT_EQ(shownSlot(r), "2. ");
}

TEST(AgeClassDialog, PrintingRunsTheSlotCheckFirst) {
  TestProgram r;
  play(r.backend, join(kClearName, {T("x"), K(key::alt('D')), K(key::Enter),  // 59
                                    kPrintClick, K(key::Enter),              // 59
                                    T("M"), K(key::alt('D')), kPrintClick}));  // passes: printed twice
  look(r);
  EXPECT_EQ(r.messages(), (std::vector<int>{59, 59}));
  EXPECT_EQ(r.fake.printer.jobs.size(), 2u);  // the definitions, once for Alt_D and once for the click
  EXPECT_EQ(r.backend.endCursor, (ui::Cursor{45, 7, true}));
  EXPECT_EQ(r.endText(27, 14, 35), "< TAB >   < Drucken >   < Abbruch >");
  EXPECT_EQ(r.backend.endFrame.attr(40, 14), 112);  // the pressed button drawn normally again
  EXPECT_EQ(r.backend.endFrame.attr(39, 14), 7);
}

// When ENTER is pressed the slot holds 50 and 10, which would bring message 60 if the slot were
// checked on leaving the minimum. The maximum becomes 60 before ESC, so the check made there
// passes.
TEST(AgeClassDialog, EnterInTheMinimumChecksNothing) {
  TestProgram r;
  play(r.backend, {K(key::Tab), T("50"), K(key::alt('X')), T("10"), K(key::alt('N')), K(key::Enter),
                   K(key::Del), K(key::Del), T("60"), K(key::Esc)});
  AgeClassDialog(r.program());
  EXPECT_TRUE(r.messages().empty());
  EXPECT_EQ(slot(r, 1).minAge, 50);
  EXPECT_EQ(slot(r, 1).maxAge, 60);
  EXPECT_EQ(r.dir.readFile(kClassFile), fileOf(r.program().ageClasses));
}

struct LeaveCase {
  const char* name;
  Input leave;
};

// The one maximum that is not zero sits in slot 58, the last, so a search that stopped short of
// the end would write nothing.
TEST(AgeClassDialog, LeavingWithNonZeroMaximaWritesTheFile) {
  for (const LeaveCase& c : {LeaveCase{"ESC", K(key::Esc)}, LeaveCase{"Abbruch", kCancelClick}}) {
    SCOPED_TRACE(c.name);
    TestProgram r;
    play(r.backend, {K(key::CtrlEnd), K(key::alt('N')), T("30"), K(key::Tab), T("99"), c.leave});
    AgeClassDialog(r.program());
    EXPECT_TRUE(r.program().ageClasses.customClasses);
    EXPECT_EQ(r.dir.readFile(kClassFile), fileOf(r.program().ageClasses));
    EXPECT_EQ(slot(r, 58).minAge, 30);
    EXPECT_EQ(slot(r, 58).maxAge, 99);
    EXPECT_TRUE(r.backend.exhausted());
    EXPECT_EQ(r.console.windowDepth(), 0);
    EXPECT_EQ(r.text(18, 13, 16), "AK-DEFINITION  :");
  }
}

TEST(AgeClassDialog, LeavingWithAllMaximaZeroWritesNothing) {
  TestProgram r;
  // Four bytes are replaced so that a file rewritten from the table would differ from this one.
  // The replacement holds zeros, so its length 4 is given; without it the text would end after the
  // first byte.
  const std::string existing = fileOf(startupAgeClasses()).replace(5, 4, std::string("\x05\0\x09\0", 4));
  r.dir.writeFile(kClassFile, existing);
  r.program().ageClasses.customClasses = true;
  play(r.backend, {K(key::Del), T("W"), K(key::Esc)});
  AgeClassDialog(r.program());
  EXPECT_FALSE(r.program().ageClasses.customClasses);
  EXPECT_EQ(r.dir.readFile(kClassFile), existing);
  EXPECT_EQ(nameOf(r, 1), "W 8");
  EXPECT_TRUE(r.messages().empty());
  EXPECT_EQ(r.text(18, 13, 16), "Altersklasse   :");
}

// The injected fault strikes the first save alone, so the second succeeds. The ENTER closes
// message 10, and the Del then acts on the maximum, where the cursor still is, replacing 9 by 8.
TEST(AgeClassDialog, AFailedSaveKeepsTheDialogOpen) {
  TestProgram r;
  play(r.backend, {K(key::alt('X')), T("9"), K(key::Esc), K(key::Enter),  // write error: message 10
                   K(key::Del), T("8"), K(key::Esc)});                        // still open: maximum 8, saved
  r.fake.files.inject({platform::FileStep::Write, EIO});
  AgeClassDialog(r.program());
  EXPECT_EQ(r.messages(), std::vector<int>{10});
  EXPECT_EQ(slot(r, 1).maxAge, 8);
  EXPECT_TRUE(r.program().ageClasses.customClasses);
  EXPECT_EQ(r.dir.readFile(kClassFile), fileOf(r.program().ageClasses));
  EXPECT_TRUE(r.backend.exhausted());
}

// 999 is one short of the 1000 that suffices in the tests of the file itself. Unlike a write
// error, this ends the dialog, and the maximum 9 keeps customClasses set although nothing is on
// disk.
TEST(AgeClassDialog, TooLittleSpaceShowsMessage29AndCloses) {
  TestProgram r;
  r.fake.disk.available = 999;
  play(r.backend, {K(key::alt('X')), T("9"), K(key::Esc), K(key::Enter)});
  AgeClassDialog(r.program());
  EXPECT_EQ(r.messages(), std::vector<int>{29});
  EXPECT_FALSE(r.dir.readFile(kClassFile).has_value());
  EXPECT_TRUE(r.program().ageClasses.customClasses);  // the table decides for this run
  EXPECT_TRUE(r.backend.exhausted());
}

// When nobody can answer any more, a slot that fails its check or a save that
// keeps failing must not hold the dialog open for ever.
TEST(AgeClassDialog, EndOfInputClosesARefusingDialog) {
  TestProgram r;
  play(r.backend, join(kClearName, {T("x")}));
  r.expectScriptToRunOutInDialog();
  AgeClassDialog(r.program());
  EXPECT_EQ(r.messages(), std::vector<int>{59});
  EXPECT_EQ(r.console.windowDepth(), 0);
  EXPECT_FALSE(r.dir.readFile(kClassFile).has_value());
}

// Strg_C skips the slot check and the save: the ENTER after it confirms the question, the flag set
// at the start is unchanged although all maxima are zero, and no file appears.
TEST(AgeClassDialog, StrgCAsksAndLeavesWithoutWriting) {
  TestProgram r;
  r.program().ageClasses.customClasses = true;
  // A bad name does not stop the emergency exit.
  play(r.backend, join(kClearName, {T("x"), K(key::alt('X')), K(key::Enter), K(key::CtrlC), K(key::Enter)}));
  AgeClassDialog(r.program());
  EXPECT_TRUE(r.backend.exhausted());
  EXPECT_EQ(r.messages(), std::vector<int>{59});  // from Alt_X only
  EXPECT_EQ(nameOf(r, 1), "x");                 // the edit stays in memory
  EXPECT_TRUE(r.program().ageClasses.customClasses);
  EXPECT_FALSE(r.dir.readFile(kClassFile).has_value());
}

// The first ESC answers the question and leaves the dialog open in the maximum; the last one
// leaves and saves. The 4 in place of 3 proves that editing went on between them.
TEST(AgeClassDialog, StrgCAnsweredNoGoesOn) {
  TestProgram r;
  play(r.backend, {K(key::alt('X')), T("3"), K(key::CtrlC), K(key::Esc),  // question 11: Abbruch
                   K(key::Del), T("4"), K(key::Esc)});
  AgeClassDialog(r.program());
  EXPECT_EQ(slot(r, 1).maxAge, 4);
  EXPECT_TRUE(r.program().ageClasses.customClasses);
  EXPECT_EQ(r.dir.readFile(kClassFile), fileOf(r.program().ageClasses));
}

}  // namespace
}  // namespace zrk
