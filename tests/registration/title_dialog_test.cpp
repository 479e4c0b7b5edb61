// The title dialog: its window, the four fields, the file name from year and
// run code, message 25, question 2 and cancelling.
#include "registration/title_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/entry_screen.h"
#include "base/cp437.h"
#include "support/input_script.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::C;
using test::Input;
using test::K;
using test::T;
using test::TestProgram;

// Points inside the two buttons for mouse clicks. The button text starts at column 53, so "<  OK
// >" covers columns 53 to 60 and "< Abbruch >" covers 64 to 74; 55 and 68 fall inside them.
constexpr int kOk = 55, kCancel = 68, kButtonRow = 14;

// A program of its own for one dialog test, with record 0 on the main screen and the year fixed at
// "25", so that the run code "a" has to give the name 25A. The members read the live header in the
// store, and what one run leaves there is what the next run starts from.
struct TitleCase {
  TestProgram t{test::kFileTest};
  TitleCase() {
    ShowRecord(t.program(), 0, true);
    setText(t->store.header.JAHR, "25");
  }
  EventHeader& header() { return t->store.header; }
  std::string datei() { return std::string(text(header().DATEI)); }
  // Queues the whole script before the dialog opens, so the script has to hold the keys that close
  // it again. The result is that of TitleDialog: true when OK went through, false when the dialog
  // was cancelled. A test may call this repeatedly on the same program.
  bool run(const std::vector<Input>& script) {
    test::play(t.backend, script);
    return TitleDialog(t.program());
  }
  // Reads the last frame the backend was given, which still shows the dialog after it has closed.
  // The console's own screen is back to the main screen by then, so tests on what lies beneath use
  // t.text() instead.
  std::string shown(int col, int row, int length) const {
    return cp437::toUtf8(t.backend.lastFrame().text(col, row, length));
  }
  // An event named 94ALT, as if opened from its file.
  void nameOld() {
    setText(header().TITEL, "Alter Lauf");
    setText(header().JAHR, "94");
    setText(header().LAUFBEZ, "ALT");
    setText(header().AKVORSATZ, "S");
    setText(header().DATEI, "94ALT");
  }
};

TEST(TitleDialog, WindowFieldsAndCurrentValues) {
  TitleCase d;
  d.nameOld();
  // A copy, not a reference: the last check compares it with the screen after the dialog, and each
  // cell the window covered must be back.
  const ui::Screen before = d.t.console.screen();
  EXPECT_FALSE(d.run({K(key::Esc)}));
  EXPECT_EQ(d.shown(1, 4, 3), "╓──");
  EXPECT_EQ(d.shown(78, 4, 1), "╖");
  EXPECT_EQ(d.shown(1, 9, 1), "║");
  EXPECT_EQ(d.shown(3, 6, 28), "Titel der Laufveranstaltung:");
  EXPECT_EQ(d.shown(3, 8, 12), "[Alter Lauf ");
  EXPECT_EQ(d.shown(76, 8, 1), "]");
  // The values are padded to the width of their fields: two columns for the year, six for the run
  // code, three for the prefix. Counting from column 6, the year starts at column 13 and the run
  // code at 36, the positions the click and damaged-file tests rely on.
  EXPECT_EQ(d.shown(6, 11, 68), "Jahr: [94]; Laufbezeichnung: [ALT   ]; Altersklassen-Vorsatz: [S  ].");
  // The first letters of the four labels, T, J, L and A, have attribute 7 while the letter after
  // each has 112. They are the letters that choose the fields together with Alt.
  for (const auto& [col, row] : {std::pair{3, 6}, {6, 11}, {18, 11}, {45, 11}}) {
    EXPECT_EQ(d.t.backend.lastFrame().attr(col, row), 7) << col;
    EXPECT_EQ(d.t.backend.lastFrame().attr(col + 1, row), 112) << col;
  }
  EXPECT_EQ(d.shown(1, 13, 3), "╟──");
  EXPECT_EQ(d.shown(78, 13, 1), "╢");
  EXPECT_EQ(d.shown(53, 14, 22), "<  OK  >   < Abbruch >");
  // The dialog opens in the title field, whose bracket is in column 3, so the cursor waits in
  // column 4.
  EXPECT_EQ(d.t.backend.lastCursor().col, 4);
  EXPECT_EQ(d.t.backend.lastCursor().row, 8);
  EXPECT_EQ(d.t.console.screen().cells(), before.cells());
}

TEST(TitleDialog, YearAndRunCodeNameTheEvent) {
  TitleCase d;
  // ENTER is pressed in the last field and accepts all four. The run code is typed in small
  // letters and comes back in capitals, in the header as well as in the name.
  EXPECT_TRUE(d.run({T("Stadtlauf"), K(key::Tab), T("95"), K(key::Tab), T("stadt"), K(key::Tab), T("M"),
                     K(key::Enter)}));
  EXPECT_EQ(d.datei(), "95STADT");
  EXPECT_EQ(text(d.header().TITEL), "Stadtlauf");
  EXPECT_EQ(text(d.header().JAHR), "95");
  EXPECT_EQ(text(d.header().LAUFBEZ), "STADT");
  EXPECT_EQ(text(d.header().AKVORSATZ), "M");
  // A successful OK also records the name here; the test on cancelling after a rename depends on
  // this being separate from DATEI.
  EXPECT_EQ(d.t->registration.previousFileName, "95STADT");
  EXPECT_EQ(d.t.text(35, 1, 10), " 95STADT  ");
  EXPECT_EQ(d.t.attr(36, 1), d.t->statusColour());
  EXPECT_EQ(d.t.console.windowDepth(), 0);
  EXPECT_TRUE(d.t.messages().empty());
  EXPECT_TRUE(d.t.questions().empty());
  EXPECT_TRUE(d.t.dir.listing().empty());  // naming writes nothing
}

TEST(TitleDialog, KeysAndClicksChooseTheField) {
  struct Case {
    const char* name;
    std::vector<Input> script;
    const char* datei;  // nullptr: cancelled
  };
  // The resulting name tells which field took the text. In the wrap case Alt_A, TAB, TAB goes from
  // the prefix over the title to the year, where "3" overwrites the first digit of 25, and one
  // more TAB puts "d" into the run code: 35D. The click at column 38 hits the third place of an
  // empty run code, yet the name is 25G without a gap.
  const Case cases[] = {
      {"Alt_L", {K(key::alt('L')), T("a"), K(key::Enter)}, "25A"},
      {"Alt_J", {K(key::alt('J')), T("96"), K(key::alt('L')), T("b"), K(key::Enter)}, "96B"},
      {"Alt_A, Alt_T", {K(key::alt('A')), K(key::alt('T')), K(key::Tab), K(key::Tab), T("c"), K(key::Enter)}, "25C"},
      {"TAB wraps to the title", {K(key::alt('A')), K(key::Tab), K(key::Tab), T("3"), K(key::Tab), T("d"),
                                  K(key::Enter)}, "35D"},
      // The field is edited again from its start, in overwrite mode.
      {"Up and Down keep the field", {K(key::alt('L')), T("e"), K(key::Down), K(key::Up), T("f"), K(key::Enter)},
       "25F"},
      {"a click on the run code, at its column", {C(38, 11), T("g"), K(key::Enter)}, "25G"},
      {"a click on the year", {C(13, 11), T("30"), K(key::alt('L')), T("h"), K(key::Enter)}, "30H"},
      {"OK clicked", {K(key::alt('L')), T("i"), C(kOk, kButtonRow)}, "25I"},
      {"Abbruch clicked", {K(key::alt('L')), T("j"), C(kCancel, kButtonRow)}, nullptr},
      {"Strg_C", {K(key::alt('L')), T("k"), K(key::CtrlC)}, nullptr},
      {"ESC", {K(key::alt('L')), T("l"), K(key::Esc)}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new program for each case, since text accepted in one would otherwise be the starting
    // value of the next.
    TitleCase d;
    EXPECT_EQ(d.run(c.script), c.datei != nullptr);
    // A cancelled dialog leaves the event nameless, as it was at the start.
    EXPECT_EQ(d.datei(), c.datei ? c.datei : "");
    EXPECT_TRUE(d.t.messages().empty());
    // These two together show that the script fitted exactly: a dialog closing too early would
    // leave input over, one still open at the end would ask for more.
    EXPECT_TRUE(d.t.backend.exhausted());
    EXPECT_FALSE(d.t.backend.askedPastEnd());
  }
}

TEST(TitleDialog, AClickPutsTheCursorWhereItWasClicked) {
  TitleCase d;
  setText(d.header().TITEL, "Abendlauf");
  // The title starts at column 4, so column 9 is its sixth character. Typing overwrites, and the
  // "l" of "Abendlauf" becomes "X" with nothing shifted.
  EXPECT_TRUE(d.run({C(9, 8), T("X"), K(key::alt('L')), T("A"), K(key::Enter)}));
  EXPECT_EQ(text(d.header().TITEL), "AbendXauf");
}

TEST(TitleDialog, AnEmptyRunCodeShowsMessage25AndKeepsTheDialogOpen) {
  TitleCase d;
  // The first ENTER is refused because the run code is empty, the second closes message 25, and
  // the dialog then still takes a run code and a further ENTER.
  EXPECT_TRUE(d.run({K(key::Enter), K(key::Enter), K(key::alt('L')), T("x"), K(key::Enter)}));
  EXPECT_EQ(d.t.messages(), std::vector<int>{msg::RunCodeEmpty});
  EXPECT_EQ(d.datei(), "25X");
}

// What a run code may hold: it becomes part of a file name in the working
// directory. Wildcards and dots are taken out when the field is left, and the
// field is edited again; separators and drives cannot be typed at all.
TEST(TitleDialog, ARunCodeNamesAFileInTheWorkingDirectoryOnly) {
  struct Case {
    const char* typed;
    bool editedAgain;  // something was taken out: ENTER once more
    const char* datei;
  };
  // With "a*b" the first ENTER only takes out the star and the second accepts 25AB. With "a\\b"
  // the backslash never gets into the field, so one ENTER is enough. Of "*.*" nothing is left,
  // which makes the second ENTER run into message 25.
  const Case cases[] = {
      {"a*b", true, "25AB"},  {"a?b", true, "25AB"},   {"*.*", true, nullptr},
      {"..", true, nullptr},  {"a.zrk", true, "25AZRK"}, {"a\\b", false, "25AB"},
      {"a/b", false, "25AB"}, {"c:x", false, "25CX"},  {"ä-1", false, "25Ä-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TitleCase d;
    std::vector<Input> script = {K(key::alt('L')), T(c.typed), K(key::Enter)};
    if (c.editedAgain) script.push_back(K(key::Enter));
    if (!c.datei) script.insert(script.end(), {K(key::Enter), K(key::Esc)});  // message 25, then cancel
    EXPECT_EQ(d.run(script), c.datei != nullptr);
    // Names are kept in CP437, where "Ä" is a single byte, so the UTF-8 text of the table has to
    // be converted before comparing.
    EXPECT_EQ(d.datei(), cp437::fromUtf8(c.datei ? c.datei : ""));
    EXPECT_EQ(d.t.messages(), c.datei ? std::vector<int>{} : std::vector<int>{msg::RunCodeEmpty});
    EXPECT_TRUE(d.t.backend.exhausted());
    EXPECT_FALSE(d.t.backend.askedPastEnd());
  }
}

TEST(TitleDialog, YearAndRunCodeFromADamagedFileCannotLeaveTheWorkingDirectory) {
  TitleCase d;
  // Set directly in the header, these values bypass the checks on typed keys. The dialog must
  // filter them when it opens: the year keeps digits only, which leaves nothing of "C:", and the
  // run code keeps just its X.
  setText(d.header().JAHR, "C:");
  setText(d.header().LAUFBEZ, "..\\..\\X");
  EXPECT_TRUE(d.run({K(key::Enter)}));
  EXPECT_EQ(d.shown(13, 11, 2), "  ");
  EXPECT_EQ(d.shown(36, 11, 6), "X     ");
  EXPECT_EQ(d.datei(), "X");
  EXPECT_EQ(text(d.header().LAUFBEZ), "X");
  // The filtered values replace the damaged ones in the header too, not only in the name.
  EXPECT_EQ(text(d.header().JAHR), "");
}

TEST(EventFileName, DigitsOfTheYearAndTheRunCodeUpperCased) {
  struct Case {
    const char* year;
    const char* runCode;
    const char* name;
  };
  // At most two digits and six run code characters are used, eight in all: "123" and "abcdefgh"
  // give 12ABCDEF. Characters that are not allowed are dropped before the rest is joined, so "9:"
  // with "..\\a" gives 9A, and where nothing remains the name is empty.
  const Case cases[] = {
      {"95", "stadt", "95STADT"}, {"95", "STADT", "95STADT"}, {"5", "Lauf", "5LAUF"},
      {"123", "abcdefgh", "12ABCDEF"}, {"9:", "..\\a", "9A"}, {"", "a/b*?.c", "ABC"},
      {"C:", "\\", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EventFileName(c.year, c.runCode), c.name) << c.year << " " << c.runCode;
  // The refused characters include wildcards, the dot, path and drive separators and blanks; the
  // accepted ones include the punctuation a DOS file name may hold.
  for (const char ch : std::string_view("*?./\\: \t\"<>|+,;=[]")) EXPECT_FALSE(IsRunCodeCharacter(ch)) << ch;
  for (const char ch : std::string_view("AZaz09-_!#$%&'()@^`{}~")) EXPECT_TRUE(IsRunCodeCharacter(ch)) << ch;
}

TEST(TitleDialog, AFileOfAnotherEventUnderTheNewNameIsOverwrittenOnlyAfterQuestion2) {
  TitleCase d;
  d.t.dir.writeFile("95STADT.ZRK", "other event");
  // Abbruch keeps the dialog open; the second OK is answered OK.
  const std::vector<Input> script = {K(key::Tab), T("95"), K(key::Tab), T("stadt"), K(key::Enter), K(key::Esc),
                                     K(key::Enter), K(key::Enter)};
  EXPECT_TRUE(d.run(script));
  // Asked once for each OK: a refusal is not remembered, and the same name brings the question
  // again.
  EXPECT_EQ(d.t.questions(), (std::vector<int>{ask::Overwrite, ask::Overwrite}));
  EXPECT_EQ(d.datei(), "95STADT");
  EXPECT_EQ(d.t.dir.readFile("95STADT.ZRK"), "other event");  // nothing written yet

  TitleCase refused;  // refused, then cancelled: still nameless
  refused.t.dir.writeFile("95STADT.ZRK", "other event");
  // The first ESC answers the question, the second one closes the dialog.
  EXPECT_FALSE(refused.run({K(key::Tab), T("95"), K(key::Tab), T("stadt"), K(key::Enter), K(key::Esc), K(key::Esc)}));
  EXPECT_EQ(refused.datei(), "");
  EXPECT_EQ(refused.t.text(35, 1, 10), " namenlos ");
}

TEST(TitleDialog, TheEventsOwnFileAnEmptyFileAndTheWorkingDirectory) {
  TitleCase own;  // the event's own file: its name again, any case
  own.nameOld();
  setText(own.header().DATEI, "94alt");
  own.t.dir.writeFile("94ALT.ZRK", "this event");
  // The file is not empty and would bring question 2 if it belonged to another event. The
  // unchanged fields give 94ALT, which matches "94alt" without regard to case, and the name is
  // then stored in capitals.
  EXPECT_TRUE(own.run({K(key::Enter)}));
  EXPECT_TRUE(own.t.questions().empty());
  EXPECT_EQ(own.datei(), "94ALT");

  TitleCase empty;  // an empty file counts as none
  empty.t.dir.writeFile("25A.ZRK", "");
  EXPECT_TRUE(empty.run({K(key::alt('L')), T("a"), K(key::Enter)}));
  EXPECT_TRUE(empty.t.questions().empty());

  TitleCase elsewhere;  // the file is looked for in the working directory
  std::filesystem::create_directories(elsewhere.t.dir.path() / "RENNEN");
  elsewhere.t.dir.writeFile("RENNEN/25A.ZRK", "other event");
  elsewhere.t.dir.writeFile("25B.ZRK", "not in the working directory");
  elsewhere.t->store.workingDirectory = "RENNEN";
  // 25B.ZRK exists only above RENNEN and must not count, so this OK goes through and names the
  // event 25B.
  EXPECT_TRUE(elsewhere.run({K(key::alt('L')), T("b"), K(key::Enter)}));
  EXPECT_TRUE(elsewhere.t.questions().empty());
  // The run code field now holds "B" and "a" overwrites it. 25A.ZRK does exist in RENNEN, so the
  // question comes, and after refusing and cancelling the name of the first run stands.
  EXPECT_FALSE(elsewhere.run({K(key::alt('L')), T("a"), K(key::Enter), K(key::Esc), K(key::Esc)}));
  EXPECT_EQ(elsewhere.t.questions(), std::vector<int>{ask::Overwrite});
  EXPECT_EQ(elsewhere.datei(), "25B");
}

TEST(TitleDialog, CancelLeavesTheHeaderAndTheNameAsTheyWere) {
  TitleCase d;
  d.nameOld();
  // A copy of the header; a reference would follow the changes it is meant to reveal.
  const EventHeader before = d.header();
  d.t.dir.writeFile("95NEU.ZRK", "other event");
  // Everything typed over, question 2 refused (the name is cleared meanwhile), then ESC.
  EXPECT_FALSE(d.run({T("Neu"), K(key::Tab), T("95"), K(key::Tab), T("NEU"), K(key::Tab), T("X"), K(key::Enter),
                      K(key::Esc), K(key::Esc)}));
  EXPECT_EQ(d.t.questions(), std::vector<int>{ask::Overwrite});
  EXPECT_EQ(text(d.header().TITEL), text(before.TITEL));
  EXPECT_EQ(text(d.header().JAHR), "94");
  EXPECT_EQ(text(d.header().LAUFBEZ), "ALT");
  EXPECT_EQ(text(d.header().AKVORSATZ), "S");
  EXPECT_EQ(d.datei(), "94ALT");

  // The next dialog starts from the header again.
  EXPECT_FALSE(d.run({K(key::Esc)}));
  EXPECT_EQ(d.shown(4, 8, 10), "Alter Lauf");
}

// The event was renamed since the last OK of the dialog (series scoring names
// it year + "SERIE"): cancelling gives it back the name it has, never the
// older one, under which a save would overwrite the other event's file.
TEST(TitleDialog, CancelKeepsANameGivenSinceTheLastOk) {
  TitleCase d;
  d.nameOld();
  // The name of the last OK differs on purpose from DATEI, so that restoring the wrong one of the
  // two shows up as 95STADT.
  d.t->registration.previousFileName = "95STADT";
  setText(d.header().DATEI, "94SERIE");
  // Cancelled once without any change and once by a click after typing, because the second way has
  // an edited run code to undo as well.
  for (const std::vector<Input>& script :
       {std::vector<Input>{K(key::Esc)}, {K(key::alt('L')), T("X"), C(kCancel, kButtonRow)}}) {
    EXPECT_FALSE(d.run(script));
    EXPECT_EQ(d.datei(), "94SERIE");
    EXPECT_EQ(text(d.header().LAUFBEZ), "ALT");
    EXPECT_EQ(d.t->registration.previousFileName, "95STADT");
  }
  EXPECT_TRUE(d.t.backend.exhausted());
}

TEST(TitleDialog, ADriveThatIsNotReadyShowsItsMessageAndKeepsTheName) {
  TitleCase d;
  d.nameOld();
  d.t->store.workingDirectory = "A:\\";
  // The first ENTER meets the drive that is not ready, the second closes the message, and ESC
  // leaves the dialog, which was still open.
  EXPECT_FALSE(d.run({K(key::alt('L')), T("NEU"), K(key::Enter), K(key::Enter), K(key::Esc)}));
  EXPECT_EQ(d.t.messages(), std::vector<int>{msg::DriveNotReady});
  EXPECT_EQ(d.datei(), "94ALT");
  EXPECT_EQ(text(d.header().LAUFBEZ), "ALT");
}

}  // namespace
}  // namespace zrk
