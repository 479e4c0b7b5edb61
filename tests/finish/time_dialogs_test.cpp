// The time and date dialogs: screen, field keys, clicks, refusal and cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finish/stopwatch.h"
#include "support/input_script.h"
#include "support/test_program.h"
#include "base/cp437.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using platform::DateTime;
using test::C;
using test::Input;
using test::K;
using test::T;
using test::play;
using test::TestProgram;
using test::kKeepsClockState;

// The host's time of day has hundredths, so a test sees that the dialog
// sets them to 0.
constexpr DateTime kHostNow{1995, 6, 17, 10, 0, 0, 37};

using Dialog = int (*)(Program&);

// The script has to end with the input that closes the dialog. The result is 1 when the value was
// set and 0 when the dialog was left, and `messages` lists the numbers of the boxes shown on the
// way.
struct DialogCase {
  const char* name;
  Dialog dialog;
  std::vector<Input> script;
  int result;
  std::vector<int> messages;
  DateTime clock;  // the race clock afterwards
};

// Each case gets a program of its own, so no offset or typed value carries over. The whole script
// is queued before the dialog is called, because the dialog reads until it closes.
void runCases(const std::vector<DialogCase>& cases) {
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestProgramOptions options = kKeepsClockState;
    options.hostTime = kHostNow;
    TestProgram r(options);
    r->settings.beepOn = false;  // a box's tone takes time: without it the clock afterwards is exact
    play(r.backend, c.script);
    EXPECT_EQ(c.dialog(r.program()), c.result);
    EXPECT_EQ(r.messages(), c.messages);
    EXPECT_EQ(r.clock.now(), c.clock);
    EXPECT_TRUE(r.scriptUsedExactly());  // the script's last key closed the dialog
    // Both the dialog's window and any message box over it must be gone, after a cancel as well as
    // after OK.
    EXPECT_EQ(r.console.windowDepth(), 0);
  }
}

// Any column within a button will do: "<  OK  >" covers 33 to 40 and "< Abbruch >" 44 to 54.
constexpr int kOkCol = 35, kCancelCol = 50, kButtonRow = 16;

// ENTER goes on to the next field and confirms in the third. Values are checked only on
// confirming, so minutes of 60 can be left with ENTER and bring message 36 one ENTER later. A
// further ENTER closes the box, and editing resumes in the hours. Alt_K stands for the seconds
// because Alt_S already belongs to the hours ("Stunden"). In the TAB case 9 goes to the seconds, 8
// to the hours and 7 to the minutes, giving 8:07:09.
TEST(TimeDialog, SetsTheTypedTimeOrRefusesIt) {
  // Leaving the dialog keeps even the 37 hundredths, which setting a time would have cleared.
  const DateTime unchanged = kHostNow;
  runCases({
      {"three ENTERs set 00:00:00", TimeDialog, {K(key::Enter), K(key::Enter), K(key::Enter)}, 1, {},
       {1995, 6, 17, 0, 0, 0, 0}},
      {"typed values, hundredths 0", TimeDialog,
       {T("12"), K(key::Enter), T("34"), K(key::Enter), T("56"), K(key::Enter)}, 1, {},
       {1995, 6, 17, 12, 34, 56, 0}},
      {"Alt_K, Alt_M, Alt_S select the fields", TimeDialog,
       {K(key::alt('K')), T("30"), K(key::alt('M')), T("20"), K(key::alt('S')), T("10"), C(kOkCol, kButtonRow)},
       1, {}, {1995, 6, 17, 10, 20, 30, 0}},
      {"Up wraps from the first field to the third", TimeDialog,
       {K(key::Up), T("45"), K(key::Up), T("30"), K(key::Up), T("15"), C(kOkCol, kButtonRow)}, 1, {},
       {1995, 6, 17, 15, 30, 45, 0}},
      {"TAB wraps from the third field to the first", TimeDialog,
       {K(key::Tab), K(key::Tab), T("9"), K(key::Tab), T("8"), K(key::Down), T("7"), K(key::Enter),
        K(key::Enter)},
       1, {}, {1995, 6, 17, 8, 7, 9, 0}},
      {"a click selects the clicked field", TimeDialog, {C(48, 11), T("5"), C(kOkCol, kButtonRow)}, 1, {},
       {1995, 6, 17, 0, 5, 0, 0}},
      {"minutes 60: message 36, then corrected", TimeDialog,
       {T("1"), K(key::Enter), T("60"), K(key::Enter), K(key::Enter), K(key::Enter),  // box closed
        K(key::Down), K(key::Del), K(key::Del), T("59"), K(key::Enter), K(key::Enter)},
       1, {36}, {1995, 6, 17, 1, 59, 0, 0}},
      {"minutes 60: message 36, and minutes typed anew replace them", TimeDialog,
       {T("1"), K(key::Enter), T("60"), K(key::Enter), K(key::Enter), K(key::Enter),  // box closed
        K(key::Enter), T("59"), K(key::Enter), K(key::Enter)},
       1, {36}, {1995, 6, 17, 1, 59, 0, 0}},
      {"hours 24: message 36, then left", TimeDialog,
       {T("24"), K(key::Enter), K(key::Enter), K(key::Enter), K(key::Enter), K(key::Esc)}, 0, {36}, unchanged},
      {"ESC", TimeDialog, {T("5"), K(key::Esc)}, 0, {}, unchanged},
      {"Strg_C", TimeDialog, {T("5"), K(key::Tab), T("5"), K(key::CtrlC)}, 0, {}, unchanged},
      {"click on Abbruch", TimeDialog, {T("5"), C(kCancelCol, kButtonRow)}, 0, {}, unchanged},
      {"other keys are ignored", TimeDialog, {K(key::F(1)), K(key::PgDn), C(70, 3), T("3"), C(kOkCol, kButtonRow)},
       1, {}, {1995, 6, 17, 3, 0, 0, 0}},
  });
}

// The fields come in the order day, month, year. Setting a date leaves the time of day alone,
// hundredths included, unlike the time dialog. The day is checked against the month and year: 29
// February passes for 1996 and is refused for 1995, and 31 April 2000 is refused. After that
// refusal the day field is edited again with month and year kept, so deleting two digits and
// typing 30 is enough to set 30 April.
TEST(DateDialog, SetsTheTypedDateOrRefusesIt) {
  // No date was set, so the race clock still agrees with the host clock.
  const DateTime unchanged = kHostNow;
  runCases({
      {"a date", DateDialog, {T("24"), K(key::Enter), T("12"), K(key::Enter), T("2001"), K(key::Enter)}, 1, {},
       {2001, 12, 24, 10, 0, 0, 37}},
      {"29 February of a leap year", DateDialog,
       {T("29"), K(key::Enter), T("2"), K(key::Enter), T("1996"), K(key::Enter)}, 1, {}, {1996, 2, 29, 10, 0, 0, 37}},
      // Each refused date: ENTER closes the box, ESC leaves the dialog.
      {"year 1979: message 37", DateDialog,
       {T("1"), K(key::Enter), T("1"), K(key::Enter), T("1979"), K(key::Enter), K(key::Enter), K(key::Esc)}, 0,
       {37}, unchanged},
      {"year 2100: message 37", DateDialog,
       {T("1"), K(key::Enter), T("1"), K(key::Enter), T("2100"), K(key::Enter), K(key::Enter), K(key::Esc)}, 0,
       {37}, unchanged},
      {"29 February 1995: message 37", DateDialog,
       {T("29"), K(key::Enter), T("2"), K(key::Enter), T("1995"), K(key::Enter), K(key::Enter), K(key::Esc)}, 0,
       {37}, unchanged},
      {"untouched: day 0, message 37", DateDialog,
       {K(key::Enter), K(key::Enter), K(key::Enter), K(key::Enter), K(key::Esc)}, 0, {37}, unchanged},
      {"refused, then the day corrected", DateDialog,
       {T("31"), K(key::Enter), T("4"), K(key::Enter), T("2000"), K(key::Enter), K(key::Enter),  // box closed
        K(key::Del), K(key::Del), T("30"), C(kOkCol, kButtonRow)},
       1, {37}, {2000, 4, 30, 10, 0, 0, 37}},
      {"Alt_J, Alt_T, Alt_M select the fields", DateDialog,
       {K(key::alt('J')), T("2005"), K(key::alt('T')), T("3"), K(key::alt('M')), T("4"), C(kOkCol, kButtonRow)}, 1,
       {}, {2005, 4, 3, 10, 0, 0, 37}},
      {"ESC", DateDialog, {T("1"), K(key::Esc)}, 0, {}, unchanged},
      {"Strg_C", DateDialog, {K(key::CtrlC)}, 0, {}, unchanged},
      {"click on Abbruch", DateDialog, {T("1"), C(kCancelCol, kButtonRow)}, 0, {}, unchanged},
  });
}

// The last ENTER of the script closes the message box, after which the dialog waits in vain for
// input and ends with 0. The kept frame shows what the user would see at that point: the refused
// 60 still in its field and the cursor back at the hours.
TEST(TimeDialog, RefusedValuesStayAndTheHoursFieldIsEditedAgain) {
  TestProgram r(kKeepsClockState);
  play(r.backend, {T("1"), K(key::Enter), T("60"), K(key::Enter), K(key::Enter), K(key::Enter)});
  r.expectScriptToRunOutInDialog();  // to read the dialog as it stood after the box
  EXPECT_EQ(TimeDialog(r.program()), 0);  // the script ends in the hours field
  EXPECT_EQ(r.messages(), std::vector<int>{36});
  const ui::Screen& frame = r.backend.endFrame;
  EXPECT_EQ(frame.text(47, 9, 2), "1 ");
  EXPECT_EQ(frame.text(47, 11, 2), "60");
  EXPECT_EQ(r.backend.endCursor, (ui::Cursor{47, 9, true}));
}

// The text is compared by its length in bytes, so it must hold plain ASCII, where one byte is one
// column.
struct Label {
  int col, row;
  const char* text;
};

// The hot letters are the cells drawn in another colour, and firstField is where the cursor must
// stand when the dialog opens.
struct LayoutCase {
  const char* name;
  Dialog dialog;
  std::vector<Label> labels;
  std::vector<ui::Point> hotLetters;
  ui::Point firstField;
};

// Both dialogs share one frame, from column 22 to 58 and row 7 to 17, and the same button row.
// Only labels, hot letters and field positions differ. In the time dialog the third hot letter is
// the k of "Sekunden", two columns in, while the others are first letters.
TEST(ClockDialogs, ScreenLayout) {
  const LayoutCase cases[] = {
      {"time",
       TimeDialog,
       {{29, 9, "Stunden  :       [  ]"}, {29, 11, "Minuten  :       [  ]"}, {29, 13, "Sekunden :       [  ]"}},
       {{29, 9}, {29, 11}, {31, 13}},
       {47, 9}},
      {"date",
       DateDialog,
       {{29, 9, "Tag      :     [  ]"}, {29, 11, "Monat    :     [  ]"}, {29, 13, "Jahr     :     [    ]"}},
       {{29, 9}, {29, 11}, {29, 13}},
       {45, 9}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram r(kKeepsClockState);
    // A filled background makes the last check count: on an empty screen, cells left blank by the
    // dialog would pass as restored.
    r.console.screen().fill({0, 0, 79, 24}, 'x', 7);
    const ui::Screen before = r.console.screen();
    r.expectScriptToRunOutInDialog();  // to read the dialog as it first stood
    EXPECT_EQ(c.dialog(r.program()), 0);  // no input: left as with ESC
    // The frame as it stood while the dialog was open. The console's own screen has already been
    // restored by now.
    const ui::Screen& f = r.backend.endFrame;
    EXPECT_EQ(r.endText(22, 7, 3), "╒══");
    EXPECT_EQ(r.endText(56, 7, 3), "══╕");
    EXPECT_EQ(r.endText(22, 10, 1), "│");
    EXPECT_EQ(r.endText(22, 17, 1), "╘");
    EXPECT_EQ(r.endText(58, 17, 1), "╛");
    EXPECT_EQ(r.endText(22, 15, 3), "├──");
    EXPECT_EQ(r.endText(57, 15, 2), "─┤");
    EXPECT_EQ(r.endText(33, 16, 22), "<  OK  >   < Abbruch >");
    for (const Label& l : c.labels)
      EXPECT_EQ(r.endText(l.col, l.row, static_cast<int>(std::string(l.text).size())), l.text);
    // Column 30 is the second letter of the first label in both dialogs, so it shows the ordinary
    // label colour next to the hot letter.
    EXPECT_EQ(f.attr(30, 9), 112);
    for (const ui::Point p : c.hotLetters) EXPECT_EQ(f.attr(p.col, p.row), 7) << p.col << "," << p.row;
    EXPECT_EQ(r.backend.endCursor, (ui::Cursor{c.firstField.col, c.firstField.row, true}));
    EXPECT_EQ(r.console.screen().cells(), before.cells());  // the background is back
  }
}

// The pressed look must come with the press itself, not with the release. Since no release
// follows, the result 0 comes from the script running out and not from the button taking effect.
TEST(ClockDialogs, AClickedButtonShowsPressedUntilReleased) {
  TestProgram r(kKeepsClockState);
  r.backend.press(kCancelCol, kButtonRow);  // the script ends with the button still down
  r.expectScriptToRunOutInDialog();
  EXPECT_EQ(TimeDialog(r.program()), 0);
  // Column 44 is the first cell of "< Abbruch >" and column 33 that of "<  OK  >". Only the button
  // held down changes colour.
  EXPECT_EQ(r.backend.endFrame.attr(44, kButtonRow), 7);
  EXPECT_EQ(r.backend.endFrame.attr(33, kButtonRow), 112);
}

}  // namespace
}  // namespace zrk
