// The printer set-up dialog: its screen, the focus, every key and click,
// the upper-cased names, the byte fields, sending and the result.
#include "printing/printing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "base/cp437.h"
#include "print_fixture.h"
#include "support/input_script.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::C;
using test::Input;
using test::K;
using test::marked;
using test::play;
using test::setCommand;
using test::T;
using test::TestProgram;

// Each point lies inside its button: the row drawn from column 17 puts < Tab > at 17..23, < Senden
// > at 27..36, <  OK  > at 40..47 and < Abbruch > at 51..61. Moving a button means moving its
// point here too.
const Input kTabClick = C(20, 14), kSendClick = C(31, 14), kOkClick = C(43, 14), kCancelClick = C(55, 14);
const Input kUpArrow = C(65, 6), kDownArrow = C(65, 12);
Input barRow(int row) { return C(65, row); }

std::vector<Input> repeat(Input in, int n) { return std::vector<Input>(static_cast<std::size_t>(n), in); }
std::vector<Input> join(std::vector<Input> a, const std::vector<Input>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Runs the dialog on the script, then ESC; the dialog's result.
int runDialog(TestProgram& t, const std::vector<Input>& script) {
  // The appended ESC ends the dialog, so a script passed in must leave the dialog open; otherwise
  // this ESC would stay unread.
  play(t.backend, join(script, {K(key::Esc)}));
  return PrinterSetupDialog(t.program());
}

// The fixture profile as start-up leaves it without a file, plus commands.
void noPrinter(TestProgram& t) { setNoPrinterProfile(t->printing.profile); }

TEST(PrinterSetupDialog, ScreenLayout) {
  for (const bool colour : {true, false}) {
    TestProgram t({.colourDisplay = colour});
    t.expectScriptToRunOutInDialog();  // reads the screen where the input ran out
    noPrinter(t);
    setCommand(t->printing.profile, 1, "FETT", {27, 69});
    // The fill gives the area under the window a known content, so that the last check can tell a
    // restored screen from a blank one.
    t.console.screen().fill({0, 0, 79, 24}, 'x', 7);
    EXPECT_EQ(PrinterSetupDialog(t.program()), 0);  // no input: left with ESC
    const ui::Screen& f = t.backend.endFrame;
    EXPECT_EQ(t.endText(13, 5, 2), "╓─");
    EXPECT_EQ(t.endText(64, 5, 1), "─");
    EXPECT_EQ(t.endText(13, 15, 1), "╙");
    EXPECT_EQ(t.endText(65, 15, 1), "╜");
    EXPECT_EQ(t.endText(13, 8, 1), "║");
    EXPECT_EQ(t.endText(16, 7, 47), "Drucker: [Kein Drucker!                       ]");
    EXPECT_EQ(t.endText(16, 10, 24), "1.  Befehl: [FETT      ]");
    // Only 27 and 69 were given; the places a command does not use show 255. A byte field takes
    // six columns, so the digits start at 17, 23 and so on up to 59.
    EXPECT_EQ(t.endText(16, 12, 47), "[27 ] [69 ] [255] [255] [255] [255] [255] [255]");
    EXPECT_EQ(t.endText(13, 13, 2), "╟─");
    EXPECT_EQ(t.endText(64, 13, 2), "─╢");
    EXPECT_EQ(t.endText(17, 14, 45), "< Tab >   < Senden >   <  OK  >   < Abbruch >");
    // These three cells are the letters of the Alt keys: the r of Drucker, the B of Befehl and the
    // S of Senden. They stand out in attribute 7 from the 112 of the text around them.
    for (const ui::Point p : {ui::Point{17, 7}, ui::Point{20, 10}, ui::Point{29, 14}})
      EXPECT_EQ(f.attr(p.col, p.row), 7) << p.col << "," << p.row;
    EXPECT_EQ(f.attr(16, 7), 112);
    EXPECT_EQ(f.attr(30, 14), 112);
    // Codes 24 and 25 are the up and down arrows of code page 437, at the two ends of the bar.
    // Between them, rows 7 to 11 hold the thumb and the track.
    EXPECT_EQ(f.ch(65, 6), 24);
    EXPECT_EQ(f.ch(65, 12), 25);
    EXPECT_EQ(t.endText(65, 7, 1), "█");
    for (int row = 8; row <= 11; ++row) EXPECT_EQ(t.endText(65, row, 1), "▒") << row;
    EXPECT_EQ(f.attr(65, 9), colour ? 15 : 112);
    // "1.  Befehl: [" is 13 characters from column 16, which puts the first character of the name
    // at column 29.
    EXPECT_EQ(t.backend.endCursor, (ui::Cursor{29, 10, true})) << "the cursor starts in the command name";
    EXPECT_EQ(t.console.windowDepth(), 0);
    EXPECT_EQ(t.text(13, 5, 1), "x") << "the screen beneath comes back";
  }
}

TEST(PrinterSetupDialog, FocusMovesByKeysAndClicks) {
  struct Case {
    const char* what;
    std::vector<Input> script;
    ui::Point cursor;
  };
  const ui::Point name{26, 7}, command{29, 10};
  // First column of byte field i, counted from 1: byte(1) is column 17, byte(5) is 41 and byte(8)
  // is 59.
  const auto byte = [](int i) { return ui::Point{17 + 6 * (i - 1), 12}; };
  // TAB runs in a ring of nine stops, the command name and its eight bytes; the printer name is
  // outside it, entered here by Alt_R or a click, and TAB leads from it into the ring. A click
  // puts the cursor on the clicked column and not on the start of the field: column 42 is the
  // second place of byte 5.
  const Case cases[] = {
      {"start", {}, command},
      {"TAB to byte 1", {K(key::Tab)}, byte(1)},
      {"TAB through the bytes", repeat(K(key::Tab), 8), byte(8)},
      {"TAB after byte 8", repeat(K(key::Tab), 9), command},
      {"Alt_R", {K(key::alt('R'))}, name},
      {"TAB from the name", {K(key::alt('R')), K(key::Tab)}, command},
      {"ENTER in the name", {K(key::alt('R')), K(key::Enter)}, command},
      {"ENTER in byte 1", {K(key::Tab), K(key::Enter)}, byte(2)},
      {"ENTER in byte 8", join(repeat(K(key::Tab), 8), {K(key::Enter)}), command},
      {"Alt_B", {K(key::Tab), K(key::Tab), K(key::alt('B'))}, command},
      {"click in the name", {C(30, 7)}, {30, 7}},
      {"click in the command", {K(key::Tab), C(31, 10)}, {31, 10}},
      {"click in byte 5", {C(42, 12)}, {42, 12}},
      {"< Tab >", {kTabClick}, byte(1)},
  };
  for (const Case& c : cases) {
    // A program for each case, because the command last shown is kept in the program and would
    // otherwise carry over into the next case.
    TestProgram t;
    t.expectScriptToRunOutInDialog();  // reads the screen where the input ran out
    noPrinter(t);
    play(t.backend, c.script);
    PrinterSetupDialog(t.program());
    EXPECT_EQ(t.backend.endCursor, (ui::Cursor{c.cursor.col, c.cursor.row, true})) << c.what;
  }
}

TEST(PrinterSetupDialog, KeysAndClicksThatChangeTheCommand) {
  struct Case {
    const char* what;
    std::vector<Input> script;
    // The command expected on the screen at the end; the loop also gives this one its name and
    // bytes.
    int shown;
  };
  // The arrows step by 1 and the page keys by 10, held within 1..40: five PgDn from 1 would give
  // 51 and stop at 40. The bar rows are not steps but fixed targets, 1, 10, 20, 30 and 40. While
  // the focus is in the printer name, neither Down nor an arrow click changes the command.
  const Case cases[] = {
      {"Down", {K(key::Down)}, 2},
      {"Up stops at 1", {K(key::Up)}, 1},
      {"Down stops at 40", join({K(key::CtrlEnd)}, {K(key::Down)}), 40},
      {"Down from a byte", {K(key::Tab), K(key::Down)}, 2},
      {"not from the printer name", {K(key::alt('R')), K(key::Down)}, 1},
      {"arrow clicks", {kDownArrow, kDownArrow, kDownArrow, kUpArrow}, 3},
      {"arrow click from the printer name", {K(key::alt('R')), kDownArrow}, 1},
      {"PgDn", {K(key::PgDn)}, 11},
      {"PgDn clamped", repeat(K(key::PgDn), 5), 40},
      {"PgUp", {K(key::CtrlEnd), K(key::PgUp)}, 30},
      {"PgUp clamped", {K(key::Down), K(key::PgUp)}, 1},
      {"Strg_Home", {K(key::PgDn), K(key::CtrlHome)}, 1},
      {"bar row 7", {K(key::PgDn), barRow(7)}, 1},
      {"bar row 8", {barRow(8)}, 10},
      {"bar row 9", {barRow(9)}, 20},
      {"bar row 10", {barRow(10)}, 30},
      {"bar row 11", {barRow(11)}, 40},
  };
  for (const Case& c : cases) {
    TestProgram t;
    t.expectScriptToRunOutInDialog();  // reads the screen where the input ran out
    noPrinter(t);
    // Only the expected command carries ZIEL and 1, 2, so finding them on the screen proves that
    // the name and byte fields were reloaded along with the number.
    setCommand(t->printing.profile, c.shown, "ZIEL", {1, 2, 3});
    play(t.backend, c.script);
    PrinterSetupDialog(t.program());
    // The number with its point fills four columns, "1.  " or "40. ", so a shorter number must
    // leave no digit of a longer one behind.
    const std::string number = std::to_string(c.shown) + ".";
    EXPECT_EQ(t.endText(16, 10, 4), number + std::string(4 - number.size(), ' ')) << c.what;
    EXPECT_EQ(t.endText(29, 10, 4), "ZIEL") << c.what;
    EXPECT_EQ(t.endText(16, 12, 11), "[1  ] [2  ]") << c.what;
    // Eight commands share one row of the bar: 11 gives 7 + 10 / 8 = row 8, and 40 gives 7 + 39 /
    // 8 = row 11.
    EXPECT_EQ(t.endText(65, 7 + (c.shown - 1) / 8, 1), "█") << c.what;
  }
}

TEST(PrinterSetupDialog, TheThumbMovesEveryEightCommands) {
  // The values sit on both sides of the steps: 8 is still on row 7 and 9 on row 8, 16 on row 8 and
  // 17 on row 9; 33 and 40 are the first and last on row 11.
  for (const int n : {1, 8, 9, 16, 17, 33, 40}) {
    TestProgram t;
    t.expectScriptToRunOutInDialog();  // reads the screen where the input ran out
    noPrinter(t);
    // The dialog opens on the command held here, so no key is needed to reach it.
    t->printing.setupCommand = n;
    PrinterSetupDialog(t.program());
    const int row = 7 + (n - 1) / 8;
    for (int r = 7; r <= 11; ++r) EXPECT_EQ(t.endText(65, r, 1), r == row ? "█" : "▒") << n << " row " << r;
  }
}

TEST(PrinterSetupDialog, CommandNamesAreStoredAndShownInUpperCase) {
  TestProgram t({.keepFrames = true});
  noPrinter(t);
  setCommand(t->printing.profile, 2, "fett!", {27, 70});  // as a hand-made file may hold it
  setCommand(t->printing.profile, 3, "klein", {27, 70});
  // Typed in command 1; command 2's field is only passed through.
  runDialog(t, {T("grün-ßa"), K(key::Tab), K(key::alt('B')), K(key::Down)});
  // The umlaut is raised too, while ß stays, as code page 437 has no capital for it.
  EXPECT_EQ(cp437::toUtf8(text(t->printing.profile.command(1).name)), "GRÜN-ßA");
  EXPECT_TRUE(t.backend.everShown(29, 10, "GRÜN-ßA   "_cp)) << "shown again in upper case at once";
  EXPECT_EQ(text(t->printing.profile.command(2).name), "FETT!") << "every edit of the field upper-cases";
  EXPECT_EQ(text(t->printing.profile.command(3).name), "klein") << "a name never edited stays";
  // The stored name is "FETT!" by now, yet "Fett!" finds it: the case of the caller's spelling
  // does not matter.
  EXPECT_TRUE(SendPrinterCommand(t.program(), "Fett!"));
}

TEST(PrinterSetupDialog, TheNameIsEditedAsTyped) {
  TestProgram t;
  noPrinter(t);
  // "Kein Drucker!" has 13 characters and Alt_R puts the cursor on the first, so 13 times Del
  // empties the field.
  std::vector<Input> clear = repeat(K(key::Del), 13);
  runDialog(t, join(join({K(key::alt('R'))}, clear), {T("Laser 3b"), K(key::Enter)}));
  // The small letters survive here, unlike in a command name.
  EXPECT_EQ(text(t->printing.profile.printerName), "Laser 3b");
}

TEST(PrinterSetupDialog, ByteFields) {
  TestProgram t;
  t.expectScriptToRunOutInDialog();  // reads the screen where the input ran out
  noPrinter(t);
  // A reference into the profile, which the dialog edits in place; the checks after the dialog
  // read the result through it.
  PrinterCommand& c = t->printing.profile.command(1);
  // Eight different values, so that a byte written to the wrong place, or a change to 9..12, would
  // show.
  c.bytes = {5, 6, 7, 8, 9, 10, 11, 12};
  // Byte 1 becomes 27; byte 2 emptied stores 0; byte 3 of 300 shows message
  // 49 (closed with ENTER), keeps 7 and ignores the TAB; byte 3 is then left
  // with ENTER, and byte 4 becomes 255.
  play(t.backend, {K(key::Tab), K(key::Del), T("27"), K(key::Tab), K(key::Del), K(key::Tab), K(key::Del), T("300"),
                   K(key::Tab), K(key::Enter), K(key::Enter), K(key::Del), T("255"), K(key::Enter)});
  PrinterSetupDialog(t.program());
  // 255 is the largest value a field accepts and is stored as it is. The emptied byte 2 is stored
  // as 0, not as its old 6.
  EXPECT_EQ(c.bytes, (std::array<std::uint8_t, 8>{27, 0, 7, 255, 9, 10, 11, 12}));
  EXPECT_EQ(t.messages(), (std::vector<int>{msg::SequenceTooLarge}));
  EXPECT_EQ(t.endText(16, 12, 23), "[27 ] [0  ] [7  ] [255]");
  EXPECT_EQ(t.backend.endCursor, (ui::Cursor{41, 12, true})) << "in byte 5";
}

TEST(PrinterSetupDialog, AValueAbove255KeepsTheFocusWhateverLeftTheField) {
  // Six ways to leave a field: two that go on to the next one, one that changes the command, two
  // that go to the printer name and one that would close the dialog. None may get past a value
  // that is too large.
  for (const Input leave : {K(key::Tab), K(key::Enter), K(key::Down), K(key::alt('R')), kOkClick, C(30, 7)}) {
    TestProgram t;
    t.expectScriptToRunOutInDialog();  // reads the screen where the input ran out
    noPrinter(t);
    // Del removes the 0 that byte 1 shows. 256 is the smallest value refused.
    t.backend.key(key::Tab).key(key::Del).type("256");
    play(t.backend, {leave});
    t.backend.key(key::Enter);  // message 49
    const int result = PrinterSetupDialog(t.program());
    EXPECT_EQ(t.messages(), (std::vector<int>{msg::SequenceTooLarge}));
    EXPECT_EQ(t.backend.endCursor, (ui::Cursor{17, 12, true})) << "still in byte 1";
    // Down was dropped together with the refused value, so command 1 is still shown; it is not
    // carried out once the message is closed.
    EXPECT_EQ(t.endText(16, 10, 2), "1.");
    EXPECT_EQ(t->printing.profile.command(1).bytes[0], 0);
    // Even the click on < OK > does not count: the dialog ends only when the input runs out, and
    // that returns 0 as ESC does.
    EXPECT_EQ(result, 0);
  }
}

TEST(PrinterSetupDialog, WaysOut) {
  struct Case {
    const char* what;
    std::vector<Input> script;
    // The number of the command shown when the dialog is confirmed, from 1; 0 stands for leaving
    // without a choice.
    int result;
  };
  // Each script ends with the input that closes the dialog, so it is played without an added ESC.
  // From command 1, PgDn leads to 11 and Down to 12.
  const Case cases[] = {
      {"ENTER in the command name", {K(key::PgDn), K(key::Enter)}, 11},
      {"< OK >", {K(key::PgDn), K(key::Down), kOkClick}, 12},
      {"< OK > from a byte", {K(key::Down), K(key::Tab), K(key::Tab), kOkClick}, 2},
      {"ESC", {K(key::PgDn), K(key::Esc)}, 0},
      {"Strg_C", {K(key::PgDn), K(key::CtrlC)}, 0},
      {"< Abbruch >", {K(key::PgDn), kCancelClick}, 0},
  };
  for (const Case& c : cases) {
    TestProgram t;
    noPrinter(t);
    play(t.backend, c.script);
    EXPECT_EQ(PrinterSetupDialog(t.program()), c.result) << c.what;
    // Input left over would mean that the dialog closed too early.
    EXPECT_TRUE(t.backend.exhausted()) << c.what;
    EXPECT_EQ(t.console.windowDepth(), 0) << c.what;
  }
}

TEST(PrinterSetupDialog, OpensOnTheCommandLastLeft) {
  TestProgram t;
  noPrinter(t);
  // Leaving with ESC returns 0 but still keeps the place: 1 to 11 by PgDn, to 12 by Down. The
  // ENTER below then confirms 12 at once.
  EXPECT_EQ(runDialog(t, {K(key::PgDn), K(key::Down)}), 0);
  t.backend.key(key::Enter);
  EXPECT_EQ(PrinterSetupDialog(t.program()), 12);
}

TEST(PrinterSetupDialog, SendingTheCurrentCommand) {
  struct Case {
    const char* what;
    std::vector<Input> script;
  };
  // Besides the key and the button, F1, F10 and a click on the top row send too.
  const Case cases[] = {
      {"Alt_S", {K(key::alt('S'))}},
      {"F1", {K(key::F(1))}},
      {"F10", {K(key::F(10))}},
      {"< Senden >", {kSendClick}},
      {"a click on row 0", {C(3, 0)}},
  };
  for (const Case& c : cases) {
    TestProgram t;
    noPrinter(t);
    setCommand(t->printing.profile, 1, "FETT", {27, 69});
    // The same name in small letters, eight entries further on: sending takes every entry whose
    // name matches in any case, in table order and in one job. Its 0 is a byte to send, while the
    // unused places that hold 255 are not sent.
    setCommand(t->printing.profile, 9, "fett", {27, 71, 0});
    play(t.backend, c.script);
    runDialog(t, {});
    ASSERT_EQ(t.fake.printer.jobs.size(), 1u) << c.what;
    EXPECT_EQ(marked(t.fake.printer.jobs[0]), "<1B 45 1B 47 00>") << c.what;
    EXPECT_EQ(t.backend.tones(), (std::vector<ui::HeadlessBackend::Tone>{{150, 75}})) << c.what;
  }
}

TEST(PrinterSetupDialog, SendingWithoutBeepWithoutNameAndWithoutPrinter) {
  {
    TestProgram t;
    noPrinter(t);
    t->settings.beepOn = false;
    // With an empty name on the screen, sending matches all entries without a name. Entry 2 has
    // one and is passed over, so its byte 2 must not appear.
    setCommand(t->printing.profile, 1, "", {1});
    setCommand(t->printing.profile, 2, "X", {2});
    setCommand(t->printing.profile, 3, "", {3});
    runDialog(t, {K(key::alt('S'))});
    ASSERT_EQ(t.fake.printer.jobs.size(), 1u);
    // Entries 1 and 3, and 4..40, free, with eight NULs each.
    std::string expected = "<01 03";
    // Entries 4..40 are 37 entries of eight zero bytes, 296 in all; zeros are sent like other
    // values.
    for (int i = 0; i < 37 * 8; ++i) expected += " 00";
    EXPECT_EQ(marked(t.fake.printer.jobs[0]), expected + ">");
    EXPECT_TRUE(t.backend.tones().empty());
  }
  {
    TestProgram t;
    noPrinter(t);
    setCommand(t->printing.profile, 1, "FETT", {27, 69});
    t.fake.printer.statusByte = 0xD0;
    // The ENTER closes the message box; without it the ESC that runDialog adds would go to the box
    // and not to the dialog.
    runDialog(t, {K(key::alt('S')), K(key::Enter)});
    EXPECT_EQ(t.messages(), (std::vector<int>{msg::PrinterNotReady}));
    EXPECT_TRUE(t.fake.printer.all().empty());
    EXPECT_EQ(t.backend.tones(), (std::vector<ui::HeadlessBackend::Tone>{{150, 75}})) << "the message box's beep only";
  }
}

TEST(PrinterSetupDialog, PrintingTheTable) {
  // The table is printed by Alt_D and by a click on the bottom row alike.
  for (const Input print : {K(key::alt('D')), C(70, 24)}) {
    TestProgram t;
    noPrinter(t);
    runDialog(t, {print});
    ASSERT_EQ(t.fake.printer.jobs.size(), 1u);
    // Only the head is compared: the printer name, two empty lines and the number of the first
    // command.
    EXPECT_TRUE(marked(t.fake.printer.jobs[0]).starts_with("\n\r   Kein Drucker!\n\r\n\r\n\r      1."));
    EXPECT_EQ(t.console.windowDepth(), 0);
  }
}

TEST(PrinterSetupDialog, EditsKeptAfterAbbruchReachDruckerIniAtProgramEnd) {
  TestProgram t;
  // Strg_Q opens the dialog from the main screen; a name typed, then Abbruch.
  t.backend.key(key::CtrlQ).type("fett").key(key::Tab).key(key::Del).type("27").key(key::Esc);
  t.run();
  const auto file = t.dir.readFile("DRUCKER.INI");
  ASSERT_TRUE(file.has_value());
  ASSERT_EQ(file->size(), 837u);
  // The length is given because a string built from the literal alone would stop before its NUL.
  // The name of command 1 starts at offset 37 and its bytes at 48, which leaves the name 11 bytes,
  // ten characters and the NUL.
  EXPECT_EQ(file->substr(37, 5), std::string("FETT\0", 5));
  // The 27 was still being typed when ESC came, so leaving the dialog also stores the field that
  // has the focus.
  EXPECT_EQ(static_cast<std::uint8_t>((*file)[48]), 27);
}

}  // namespace
}  // namespace zrk
