// The find dialog: the entry screen moved aside, the window, the searches by
// keys and clicks, messages 33 and 44, and the screen when it closes.
#include "registration/find_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/entry_screen.h"
#include "base/cp437.h"
#include "core/merge_template.h"
#include "printing/print_fixture.h"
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

// Cells inside the two buttons. Their text "<  OK  >   < Abbruch >" starts at column 50, so OK
// covers columns 50 to 57 and Abbruch 61 to 71; 52 and 65 lie inside them. If the buttons move,
// these must move too.
constexpr int kOk = 52, kCancel = 65, kButtonRow = 20;

// 1 Meier (place 2, class "M 40"), 2 Schmidt from Bonn, 3 Meierhof (place 1),
// 4 Huber, 5 Lang (place 3); record 1 on screen.
struct FindCase {
  TestProgram t;
  // Records 2 and 4 are given no place, and the searches with an empty place field rely on that.
  // The class, the town and the surnames are the texts the other searches look for, so a changed
  // value here shifts the expected record numbers below.
  FindCase() {
    setText(t.addRecord(101, "Meier", 2).KLASSE, "M 40");
    setText(t.addRecord(102, "Schmidt").ORT, "Bonn");
    t.addRecord(103, "Meierhof", 1);
    t.addRecord(104, "Huber");
    setText(t.addRecord(105, "Lang", 3).LAND, "CH");
    ShowRecord(t.program(), 1, true);
  }
  // Plays the script, then runs the dialog.
  void run(const std::vector<Input>& script) {
    // FindDialog comes back only when the dialog is closed, so all input is queued beforehand. A
    // script has to end with something that closes it: ESC, Strg_C or a click on Abbruch.
    test::play(t.backend, script);
    FindDialog(t.program());
  }
  // What the operator saw at the last wait for input.
  std::string shown(int col, int row, int length) const {
    // Closing puts the entry screen back, so the open dialog can be read only from the frame kept
    // at the last wait. The length counts screen cells, not bytes: "┌" is one cell but three bytes
    // of UTF-8.
    return cp437::toUtf8(t.backend.lastFrame().text(col, row, length));
  }
  ui::Attr shownAttr(int col, int row) const { return t.backend.lastFrame().attr(col, row); }
  int current() { return t->store.current; }
};

// Alt_K and the left half of the status line print the index card of the
// record on screen; the dialog stays open.
TEST(FindDialog, AltKAndTheStatusLinePrintTheIndexCardOfTheRecordShown) {
  FindCase c;
  // The first card is asked for before the search, so it belongs to record 1; the click comes
  // after the hit on Huber and so belongs to record 4. The order of the two jobs shows that
  // printing follows the record on screen.
  c.t.backend.key(key::alt('K'));
  c.t.backend.key(key::alt('N')).type("Huber").key(key::Enter);  // record 4 on screen
  c.t.backend.click(10, 24);
  c.t.backend.key(key::Esc);
  FindDialog(c.t.program());
  const auto& jobs = c.t.fake.printer.jobs;
  ASSERT_EQ(jobs.size(), 2u);
  const auto has = [](const platform::PrintJob& job, std::string_view name) {
    const std::vector<std::uint8_t> bytes = job.text();
    return std::string(bytes.begin(), bytes.end()).find(name) != std::string::npos;
  };
  EXPECT_TRUE(has(jobs[0], "Meier"));
  EXPECT_TRUE(has(jobs[1], "Huber"));
  EXPECT_EQ(c.current(), 4);
}

TEST(FindDialog, WindowOverTheEntryScreenMovedLeft) {
  FindCase f;
  // ESC is the only input, so the last frame is the dialog as it opened, before any search.
  f.run({K(key::Esc)});
  // The entry screen: labels from column 3, values from column 20.
  EXPECT_EQ(f.shown(3, 4, 16), "Startnummer    :");
  // Everything moves 15 columns to the left: labels from column 18 to 3, values from 35 to 20. The
  // test for closing reads the same texts in their old columns.
  EXPECT_EQ(f.shown(20, 4, 5), "101  ");
  EXPECT_EQ(f.shown(20, 6, 20), "Meier               ");
  EXPECT_EQ(f.shown(20, 13, 5), "M 40 ");
  EXPECT_EQ(f.shown(28, 13, 7), "Platz :");
  EXPECT_EQ(f.shown(20, 20, 3), "2  ");
  EXPECT_EQ(f.shown(35, 4, 5), "     ");  // nothing left in the old place
  EXPECT_EQ(f.shown(47, 6, 31), std::string(31, ' '));
  // The expected colour is read from the live screen after closing, where column 18 of row 4 is
  // again the first letter of "Startnummer".
  EXPECT_EQ(f.shownAttr(70, 6), f.t.attr(18, 4));  // the freed half in the label colour
  EXPECT_EQ(f.shown(0, 1, 1), "┌");
  EXPECT_EQ(f.shown(35, 1, 10), " namenlos ");
  EXPECT_EQ(f.shown(79, 3, 1), "█");  // the scroll bar stays

  EXPECT_EQ(f.shown(42, 11, 3), "╒══");
  EXPECT_EQ(f.shown(75, 11, 1), "╕");
  EXPECT_EQ(f.shown(42, 15, 1), "│");
  // The four labels have the same width, so each field starts at column 44 + 9 = 53. The fields
  // hold 3, 5, 20 and 20 characters.
  EXPECT_EQ(f.shown(44, 12, 13), "Platz : [   ]");
  EXPECT_EQ(f.shown(44, 14, 15), "Stnr. : [     ]");
  EXPECT_EQ(f.shown(44, 16, 30), "Name  : [                    ]");
  EXPECT_EQ(f.shown(44, 18, 30), "String: [                    ]");
  // Attribute 7 marks the letter that works with Alt: P, S and N at column 44, but the t of
  // "String" at column 45, because S already belongs to "Stnr.". The rest of the labels, the
  // fields and the buttons have 112, checked in the next loop.
  for (const auto& [col, row] : {std::pair{44, 12}, {44, 14}, {44, 16}, {45, 18}}) EXPECT_EQ(f.shownAttr(col, row), 7);
  for (const auto& [col, row] : {std::pair{45, 12}, {44, 18}, {53, 12}, {50, 20}}) EXPECT_EQ(f.shownAttr(col, row), 112);
  EXPECT_EQ(f.shown(42, 19, 3), "├──");
  EXPECT_EQ(f.shown(75, 19, 1), "┤");
  EXPECT_EQ(f.shown(50, 20, 22), "<  OK  >   < Abbruch >");
  // The dialog opens with the cursor in the first cell of the place field.
  EXPECT_EQ(f.t.backend.lastCursor().col, 53);
  EXPECT_EQ(f.t.backend.lastCursor().row, 12);
}

TEST(FindDialog, ClosingPutsTheEntryScreenBackWithTheCurrentRecord) {
  FindCase f;
  // Counted before the dialog opens, so that the check after closing proves its click zones are
  // gone again and those of the entry screen are still there.
  const std::size_t zones = f.t.console.zones().zones().size();
  f.run({K(key::alt('N')), T("Lang"), K(key::Enter), K(key::Esc)});
  EXPECT_EQ(f.current(), 5);
  EXPECT_EQ(f.t.console.windowDepth(), 0);
  EXPECT_EQ(f.t.console.zones().zones().size(), zones);
  // From here on the live screen is read, not the last frame, since the last frame still shows the
  // open dialog.
  EXPECT_EQ(f.t.text(18, 4, 16), "Startnummer    :");
  EXPECT_EQ(f.t.text(35, 6, 20), "Lang                ");
  EXPECT_EQ(f.t.text(56, 9, 6), "CH    ");
  EXPECT_EQ(f.t.text(3, 4, 15), std::string(15, ' '));
  EXPECT_EQ(f.t.text(42, 11, 1), " ");
}

TEST(FindDialog, AHitShowsTheRecordAndTheDialogStaysOpen) {
  FindCase f;
  // The search begins after the record on screen, so "Meier" passes over record 1 and hits the
  // "Meier" in "Meierhof", record 3.
  f.run({K(key::alt('N')), T("Meier"), K(key::Enter), K(key::Esc)});
  EXPECT_EQ(f.current(), 3);
  EXPECT_EQ(f.shown(20, 6, 8), "Meierhof");
  EXPECT_EQ(f.shown(20, 4, 3), "103");
  EXPECT_EQ(f.shown(72, 24, 3), "3•5");  // the status line
  EXPECT_EQ(f.shown(79, ScrollMarkerRow(3, 5), 1), "█");
  EXPECT_EQ(f.shown(44, 16, 30), "Name  : [Meier               ]");  // the text stays for the next search
  EXPECT_EQ(f.shown(50, 20, 22), "<  OK  >   < Abbruch >");
  EXPECT_EQ(f.t.backend.lastCursor().row, 16);
  EXPECT_TRUE(f.t.messages().empty());
}

struct SearchCase {
  const char* name;
  int current;
  std::vector<Input> script;  // the ESC that closes follows
  int currentAfter;
  std::vector<int> messages;
  // 0 means that no field is checked; otherwise it is the screen row of the field: 12 place, 14
  // start number, 16 name, 18 string.
  int fieldRow = 0;            // a field whose text is checked afterwards
  const char* fieldText = "";
};

TEST(FindDialog, SearchesByEachField) {
  // A message needs one more ENTER to go away, so cases with 33 or 44 end in two. Without a
  // message the second ENTER searches again: "Meier" from record 3 goes round to 1, then on to 3.
  // After a hit the place and start number fields are blank, while a place not found stays, as "2
  // " shows. An empty place counts as a search for unplaced runners, but an empty name or string
  // does nothing. Start numbers up to 29999 are searched; from 30000 on message 33 comes instead.
  const std::vector<SearchCase> cases = {
      {"place 1", 1, {T("1"), K(key::Enter)}, 3, {}, 12, "   "},
      {"empty place: the next unplaced", 1, {K(key::Enter)}, 2, {}},
      {"the next unplaced again", 1, {K(key::Enter), K(key::Enter)}, 4, {}},
      {"place only on screen", 1, {T("2"), K(key::Enter), K(key::Enter)}, 1, {44}, 12, "2  "},
      {"start number", 1, {K(key::Down), T("104"), K(key::Enter)}, 4, {}, 14, "     "},
      {"start number round", 4, {K(key::Down), T("102"), K(key::Enter)}, 2, {}},
      {"start number 29999 is searched", 1, {K(key::Down), T("29999"), K(key::Enter), K(key::Enter)}, 1, {44}},
      {"start number 30000: message 33", 1, {K(key::Down), T("30000"), K(key::Enter), K(key::Enter)}, 1, {33}, 14,
       "     "},
      {"start number 99999: message 33", 2, {K(key::Down), T("99999"), K(key::Enter), K(key::Enter)}, 2, {33}},
      {"surname part, twice", 3, {K(key::alt('N')), T("Meier"), K(key::Enter), K(key::Enter)}, 3, {}},
      {"surname with blanks round it", 1, {K(key::alt('N')), T("  Hub  "), K(key::Enter)}, 4, {}},
      {"surname, exact case", 1, {K(key::alt('N')), T("meier"), K(key::Enter), K(key::Enter)}, 1, {44}},
      {"surname only on screen", 2, {K(key::alt('N')), T("Schmidt"), K(key::Enter), K(key::Enter)}, 2, {44}},
      {"empty surname: nothing", 1, {K(key::alt('N')), T("   "), K(key::Enter)}, 1, {}},
      {"string in the class", 2, {K(key::alt('T')), T("40"), K(key::Enter)}, 1, {}, 18, "40                  "},
      {"string in the town", 1, {K(key::alt('T')), T("Bonn"), K(key::Enter)}, 2, {}},
      {"string, exact case", 1, {K(key::alt('T')), T("bonn"), K(key::Enter), K(key::Enter)}, 1, {44}},
      {"empty string: nothing", 1, {K(key::alt('T')), K(key::Enter)}, 1, {}},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.name);
    FindCase f;
    // The searches start from this number, so setting it is enough to begin a case at another
    // record.
    f.t->store.current = static_cast<std::int16_t>(c.current);
    std::vector<Input> script = c.script;
    script.push_back(K(key::Esc));
    f.run(script);
    EXPECT_EQ(f.current(), c.currentAfter);
    EXPECT_EQ(f.t.messages(), c.messages);
    if (c.fieldRow) {
      EXPECT_EQ(f.shown(53, c.fieldRow, static_cast<int>(std::string(c.fieldText).size())), c.fieldText);
    }
    // Both checks tie the script to the dialog: no input may be left over, and none may be
    // missing. A message too many would swallow the closing ESC, and the dialog would ask for
    // more.
    EXPECT_TRUE(f.t.backend.exhausted());
    EXPECT_FALSE(f.t.backend.askedPastEnd());
  }
}

TEST(FindDialog, KeysAndClicksChooseTheFieldAndTheButton) {
  struct Case {
    const char* name;
    std::vector<Input> script;  // ends the dialog
    int currentAfter;
  };
  // The field order is Platz, Stnr., Name, String, and it wraps at both ends. Each case proves the
  // chosen field by a search that hits only from there. OK acts like ENTER and leaves the dialog
  // open, so ESC follows; Abbruch and Strg_C close it without searching, and record 1 stays. In
  // the last case "La" and "ng" must join to "Lang", so nothing between them may change the field,
  // its text or the typing position.
  const Case cases[] = {
      {"TAB twice to Name", {K(key::Tab), K(key::Tab), T("Lang"), K(key::Enter), K(key::Esc)}, 5},
      {"Down three times to String", {K(key::Down), K(key::Down), K(key::Down), T("Bonn"), K(key::Enter), K(key::Esc)}, 2},
      {"Up from Platz wraps to String", {K(key::Up), T("Bonn"), K(key::Enter), K(key::Esc)}, 2},
      {"TAB from String wraps to Platz", {K(key::alt('T')), K(key::Tab), T("3"), K(key::Enter), K(key::Esc)}, 5},
      {"Up from Stnr. to Platz", {K(key::alt('S')), K(key::Up), T("3"), K(key::Enter), K(key::Esc)}, 5},
      {"Alt_P back to Platz", {K(key::alt('N')), K(key::alt('P')), T("1"), K(key::Enter), K(key::Esc)}, 3},
      {"a click on Name", {C(55, 16), T("Lang"), K(key::Enter), K(key::Esc)}, 5},
      {"a click on Stnr.", {C(53, 14), T("104"), K(key::Enter), K(key::Esc)}, 4},
      {"OK clicked", {K(key::alt('N')), T("Lang"), C(kOk, kButtonRow), K(key::Esc)}, 5},
      {"Abbruch clicked", {K(key::alt('N')), T("Lang"), C(kCancel, kButtonRow)}, 1},
      {"Strg_C", {K(key::alt('N')), T("Lang"), K(key::CtrlC)}, 1},
      {"other keys and clicks keep the field",
       {K(key::alt('N')), T("La"), K(key::F(3)), C(10, 10), K(key::PgDn), K(key::End), T("ng"), K(key::Enter),
        K(key::Esc)}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FindCase f;
    f.run(c.script);
    EXPECT_EQ(f.current(), c.currentAfter);
    EXPECT_TRUE(f.t.messages().empty());
    EXPECT_TRUE(f.t.backend.exhausted());
    EXPECT_FALSE(f.t.backend.askedPastEnd());
    EXPECT_EQ(f.t.console.windowDepth(), 0);
    EXPECT_TRUE(f.t.fake.printer.all().empty());
  }
}

// Strg_D and the right half of the status line print the merge template
// for the record shown, testing for a template before the printer.
TEST(FindDialog, StrgDAndTheRightHalfOfTheStatusLinePrintTheTemplate) {
  {
    FindCase f;
    f.t.fake.printer.statusByte = 0;
    // Each attempt without a template brings a message, and the ENTER after it answers that
    // message. Without it the next key would go to the message instead of the dialog.
    f.run({K(key::alt('N')), T("Lang"), K(key::Enter), K(key::CtrlD), K(key::Enter), C(60, 24), K(key::Enter),
           K(key::Esc)});
    EXPECT_EQ(f.t.messages(), (std::vector<int>{msg::NoTemplate, msg::NoTemplate}));
    EXPECT_TRUE(f.t.fake.printer.all().empty());
  }
  {
    FindCase f;
    // The template is stored in code page 437, hence the _cp on the guillemets. With it in place
    // no message appears, so the script below has no ENTER after Strg_D or the click.
    setText(f.t->merge.tmpl.line(1), "«NAME»"_cp);
    f.run({K(key::alt('N')), T("Lang"), K(key::Enter), K(key::CtrlD), C(60, 24), K(key::Esc)});
    EXPECT_TRUE(f.t.messages().empty());
    ASSERT_EQ(f.t.fake.printer.jobs.size(), 2u);
    EXPECT_EQ(test::marked(f.t.fake.printer.jobs[0]), "Lang\n\r");
  }
}

TEST(FindDialog, AClickPutsTheCursorWhereItWasClicked) {
  FindCase f;
  // The field starts at column 53, so a click at 60 leaves 60 - 53 = 7 blanks before "Lang". The
  // search still hits because blanks round the text are dropped, while the field keeps them.
  f.run({C(60, 16), T("Lang"), K(key::Enter), K(key::Esc)});
  EXPECT_EQ(f.current(), 5);
  EXPECT_EQ(f.shown(53, 16, 11), "       Lang");
}

}  // namespace
}  // namespace zrk
