// The file selection dialog: layout, the list and its keys, the scroll bar,
// clicks, the mask rule, OK on a vanished file and cancelling.
#include "app/file_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_program.h"
#include "base/cp437.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::TestProgram;

test::TestProgramOptions fileTestOn(bool colourDisplay) {
  test::TestProgramOptions options = test::kFileTest;
  options.colourDisplay = colourDisplay;
  return options;
}

// The program with files in its working directory; the dialog runs in its
// working directory. No ZRK.INI lies there, so the list shows only the files
// a test puts there.
struct DialogCase {
  TestProgram t;

  explicit DialogCase(bool colour = true) : t(fileTestOn(colour)) {}

  void files(const std::vector<std::string>& names, const std::string& subdirectory = "") {
    if (!subdirectory.empty()) std::filesystem::create_directories(t.dir.path() / subdirectory);
    for (const std::string& name : names)
      t.dir.writeFile(subdirectory.empty() ? name : subdirectory + "/" + name, "x");
  }
  // Files "F01.ZRK" .. "Fnn.ZRK".
  void numberedFiles(int n) {
    std::vector<std::string> names;
    for (int i = 1; i <= n; ++i) names.push_back((i < 10 ? "F0" : "F") + std::to_string(i) + ".ZRK");
    files(names);
  }
  std::string run(std::string_view title = "", std::string_view mask = "*.ZRK") {
    return FileDialog(t.program(), title, mask);
  }
  // Runs the dialog until its script runs out, to read the screen it showed
  // while it waited for more input; the end of input then cancels it.
  std::string look(std::string_view title = "", std::string_view mask = "*.ZRK") {
    t.expectScriptToRunOutInDialog();
    return run(title, mask);
  }
  // The screen as it stood while the dialog waited for its last input.
  const ui::Screen& shown() const { return t.backend.lastFrame(); }
  std::string shownText(int col, int row, int length) const {
    return cp437::toUtf8(shown().text(col, row, length));
  }
  // The name in list cell (column k, row r) of the last frame.
  std::string cell(int k, int r) const { return shownText(6 + 14 * k, 12 + r, 12); }
  int markerColumn() const {
    for (int col = 5; col <= 74; ++col)
      if (shown().ch(col, 17) == 0xDB) return col;
    return -1;
  }
  std::string nameField() const { return shownText(15, 4, 12); }
};

std::string padded(std::string s, std::size_t width = 12) {
  s.resize(width, ' ');
  return s;
}

TEST(FileDialog, LayoutAndCancelLeaveTheScreenAsItWas) {
  DialogCase d;
  d.files({"B.ZRK", "A.ZRK", "C.TXT"});
  const ui::Screen before = d.t.console.screen();
  const std::size_t zoneSets = d.t.console.zones().zones().size();
  d.t.backend.key(key::Esc);
  EXPECT_EQ(d.run("Öffnen"_cp), "");
  EXPECT_TRUE(d.t.scriptUsedExactly());

  EXPECT_EQ(d.shownText(3, 4, 26), "Dateiname: [*.ZRK       ] ");
  EXPECT_EQ(d.shownText(29, 4, 6), "Öffnen");
  EXPECT_EQ(d.shown().attr(8, 4), 7);   // hot key "n"
  EXPECT_EQ(d.shown().attr(9, 4), 112);
  EXPECT_EQ(d.shownText(1, 5, 3), "╟──");
  EXPECT_EQ(d.shownText(78, 5, 1), "╢");
  EXPECT_EQ(d.shownText(3, 7, 8), "LW\\Pfad:");
  EXPECT_EQ(d.shown().attr(3, 7), 7);   // hot key "L"
  EXPECT_EQ(d.shownText(3, 9, 1), "[");
  EXPECT_EQ(d.shownText(76, 9, 1), "]");
  EXPECT_EQ(d.shownText(3, 11, 10), "┌Dateien:─");
  EXPECT_EQ(d.shown().attr(4, 11), 7);  // hot key "D"
  EXPECT_EQ(d.shownText(3, 16, 1), "│");
  EXPECT_EQ(d.cell(0, 0), padded("A.ZRK"));
  EXPECT_EQ(d.cell(0, 1), padded("B.ZRK"));
  EXPECT_EQ(d.cell(0, 2), padded(""));
  EXPECT_EQ(d.shown().ch(4, 17), 27);
  EXPECT_EQ(d.shown().attr(4, 17), 7);
  EXPECT_EQ(d.shown().ch(75, 17), 26);
  EXPECT_EQ(d.shown().ch(40, 17), 0xB1);
  EXPECT_EQ(d.shown().attr(40, 17), 15);
  EXPECT_EQ(d.markerColumn(), 5);
  EXPECT_EQ(d.shown().attr(5, 17), 112);
  EXPECT_EQ(d.shownText(53, 19, 22), "<  OK  >   < Abbruch >");
  EXPECT_EQ(d.shownText(1, 3, 1), "╓");
  // It starts in the directory field.
  EXPECT_EQ(d.t.backend.lastCursor().row, 9);
  EXPECT_EQ(d.t.backend.lastCursor().col, 4);

  EXPECT_EQ(d.t.console.screen().cells(), before.cells());
  EXPECT_EQ(d.t.console.zones().zones().size(), zoneSets);
}

TEST(FileDialog, MonochromeScrollBar) {
  DialogCase d(false);
  d.look();
  EXPECT_EQ(d.shown().attr(40, 17), 112);
}

TEST(FileDialog, MaskRule) {
  struct Case {
    std::string_view given, used;
  };
  const Case cases[] = {{"*", "*.*"},   {"", "*.*"},        {"AB", "*.*"}, {"*.ZRK", "*.ZRK"},
                        {"*.*", "*.*"}, {"ABCDEFGH.ZRK", "ABCDEFGH.ZRK"}, {"ABCDEFGHI.ZRK", "*.*"}};
  for (const Case& c : cases) EXPECT_EQ(EffectiveMask(c.given), c.used) << c.given;

  DialogCase d;
  d.files({"A.ZRK", "B.TXT"});
  d.look("", "*");
  EXPECT_EQ(d.nameField(), padded("*.*"));
  EXPECT_EQ(d.cell(0, 0), padded("A.ZRK"));
  EXPECT_EQ(d.cell(0, 1), padded("B.TXT"));
}

TEST(FileDialog, ATypedMaskListsAnewAndGoesToTheList) {
  DialogCase d;
  d.files({"A.ZRK", "B.TXT", "C.TXT"});
  d.t.backend.key(key::alt('N')).key(key::Home);
  for (int i = 0; i < 5; ++i) d.t.backend.key(key::Del);
  d.t.backend.type("*.txt").key(key::Enter).key(key::Down).key(key::Enter);
  EXPECT_EQ(d.run(), "C.TXT");

  // A short typed mask is taken as typed; an emptied field lists everything.
  DialogCase shortMask;
  shortMask.files({"AB", "AB.ZRK", "ABC"});
  shortMask.t.backend.key(key::alt('N')).key(key::Home);
  for (int i = 0; i < 5; ++i) shortMask.t.backend.key(key::Del);
  shortMask.t.backend.type("ab").key(key::Enter).key(key::End).key(key::Enter);
  EXPECT_EQ(shortMask.run(), "AB");

  DialogCase emptied;
  emptied.files({"A.ZRK", "B.TXT"});
  emptied.t.backend.key(key::alt('N')).key(key::Home);
  for (int i = 0; i < 5; ++i) emptied.t.backend.key(key::Del);
  emptied.t.backend.key(key::Enter).key(key::End).key(key::Enter);
  EXPECT_EQ(emptied.run(), "B.TXT");
}

TEST(FileDialog, OnlyNamesADosSearchCouldReturnAreListed) {
  const std::pair<std::string_view, bool> names[] = {
      {"95LAUF.ZRK", true}, {"A", true},        {"ABCDEFGH.ZRK", true}, {"ABCDEFGHI.ZRK", false},
      {"A.ZRKX", false},    {"A.B.ZRK", false}, {".ZRK", false},        {"A.", true}};
  for (const auto& [name, listed] : names) EXPECT_EQ(IsShortFileName(name), listed) << name;

  DialogCase d;
  d.files({"Silvesterlauf.zrk", "lauf.zrk", "A.B.ZRK"});
  d.look();
  EXPECT_EQ(d.cell(0, 0), padded("lauf.zrk"));
  EXPECT_EQ(d.cell(0, 1), padded(""));
}

struct MoveCase {
  std::vector<int> keys;
  std::string selected;
  std::string firstVisible;  // the name in the top-left cell
  int marker;
};

TEST(FileDialog, ListKeysMoveAndScrollByColumns) {
  // 26 names: columns 0..5, five visible; marker column 5 + 70 i / 25.
  const MoveCase cases[] = {
      {{}, "F01.ZRK", "F01.ZRK", 5},
      {{key::End}, "F26.ZRK", "F06.ZRK", 74},
      {{key::End, key::Home}, "F01.ZRK", "F01.ZRK", 5},
      {{key::End, key::alt('D')}, "F01.ZRK", "F01.ZRK", 5},
      {{key::Down, key::Down}, "F03.ZRK", "F01.ZRK", 10},
      {{key::Up}, "F01.ZRK", "F01.ZRK", 5},
      {{key::Right}, "F06.ZRK", "F01.ZRK", 19},
      {{key::Right, key::Right, key::Left}, "F06.ZRK", "F01.ZRK", 19},
      {{key::Left}, "F01.ZRK", "F01.ZRK", 5},
      // Right from column 4 scrolls by one column; Right past the end stays.
      {{key::Right, key::Right, key::Right, key::Right, key::Right}, "F26.ZRK", "F06.ZRK", 74},
      {{key::End, key::Right}, "F26.ZRK", "F06.ZRK", 74},
      // Down from row 16 goes to row 12 of the next column.
      {{key::Down, key::Down, key::Down, key::Down, key::Down}, "F06.ZRK", "F01.ZRK", 19},
      // Up and Left at the left edge scroll back.
      {{key::End, key::Home, key::End, key::Left, key::Left, key::Left, key::Left, key::Left}, "F01.ZRK",
       "F01.ZRK", 5},
      {{key::End, key::Up}, "F25.ZRK", "F06.ZRK", 72},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    DialogCase d;
    d.numberedFiles(26);
    d.t.backend.key(key::Enter);  // list read, into the list
    for (int k : c.keys) d.t.backend.key(k);
    d.look();
    EXPECT_EQ(d.nameField(), padded(c.selected));
    EXPECT_EQ(d.cell(0, 0).substr(0, 7), c.firstVisible);
    EXPECT_EQ(d.markerColumn(), c.marker);
  }
}

TEST(FileDialog, EndWith26NamesSelectsTheLastInTheLastVisibleColumn) {
  DialogCase d;
  d.numberedFiles(26);
  d.t.backend.key(key::Enter).key(key::End).key(key::Enter);
  EXPECT_EQ(d.run(), "F26.ZRK");
  // While waiting for the last ENTER: columns 1..5 shown, F26 at column 4, row 12.
  const ui::Screen& s = d.t.backend.keptFrames[d.t.backend.keptFrames.size() - 1];
  EXPECT_EQ(cp437::toUtf8(s.text(6, 12, 7)), "F06.ZRK");
  EXPECT_EQ(cp437::toUtf8(s.text(62, 12, 7)), "F26.ZRK");
  EXPECT_EQ(cp437::toUtf8(s.text(62, 13, 7)), "       ");
  for (int col = 61; col <= 74; ++col) EXPECT_EQ(s.attr(col, 12), 7) << col;
  EXPECT_EQ(s.attr(60, 12), 112);
  EXPECT_EQ(s.attr(6, 12), 112);
}

TEST(FileDialog, MoreThan256NamesListTheFirst256) {
  DialogCase d;
  std::vector<std::string> names;
  for (int i = 1; i <= 300; ++i) names.push_back("N" + std::to_string(1000 + i) + ".ZRK");
  d.files(names);
  d.t.backend.key(key::Enter).key(key::End).key(key::Enter);
  EXPECT_EQ(d.run(), "N1256.ZRK");
}

TEST(FileDialog, ScrollBarClicks) {
  struct Case {
    std::vector<int> keys;
    int col;
    std::string selected;
    std::string firstVisible;
  };
  const Case cases[] = {
      {{key::End}, 5, "F01.ZRK", "F01.ZRK"},
      {{}, 74, "F26.ZRK", "F06.ZRK"},
      {{}, 40, "F14.ZRK", "F01.ZRK"},   // (40 - 4) x 26 / 72 = 13
      {{key::End}, 10, "F03.ZRK", "F01.ZRK"},  // scrolled back into view
      {{}, 73, "F25.ZRK", "F01.ZRK"},   // 69 x 26 / 72 = 24, in view already
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    DialogCase d;
    d.numberedFiles(26);
    d.t.backend.key(key::Enter);
    for (int k : c.keys) d.t.backend.key(k);
    d.t.backend.click(c.col, 17);
    d.look();
    EXPECT_EQ(d.nameField(), padded(c.selected));
    EXPECT_EQ(d.cell(0, 0).substr(0, 7), c.firstVisible);
  }
}

TEST(FileDialog, ScrollBarClickFromAFieldSelectsAndGoesToTheList) {
  DialogCase d;
  d.numberedFiles(26);
  d.t.backend.click(74, 17).key(key::Up).key(key::Enter);
  EXPECT_EQ(d.run(), "F25.ZRK");
}

TEST(FileDialog, ArrowsStepWhileTheButtonIsHeld) {
  DialogCase d;
  d.numberedFiles(26);
  // In the list, the right arrow steps like Down: once, then once per poll
  // the button stays down, 100 ms apart.
  d.t.backend.key(key::Enter).press(75, 17).hold(3).release(75, 17);
  d.look();
  EXPECT_EQ(d.nameField(), padded("F05.ZRK"));
  EXPECT_EQ(d.t.backend.pauses(), (std::vector<int>{100, 100, 100, 100}));

  DialogCase back;
  back.numberedFiles(26);
  back.t.backend.key(key::Enter).key(key::End).click(4, 17);
  back.look();
  EXPECT_EQ(back.nameField(), padded("F25.ZRK"));
}

TEST(FileDialog, AnArrowClickedInAFieldGoesToTheListAtTheFirstName) {
  DialogCase d;
  d.numberedFiles(8);
  d.t.backend.key(key::Enter).key(key::End).key(key::Tab).click(75, 17).key(key::Enter);
  EXPECT_EQ(d.run(), "F01.ZRK");
}

TEST(FileDialog, ClickingACellSelectsItsName) {
  DialogCase d;
  d.numberedFiles(26);
  // Column 2, row 13 holds index 11.
  d.t.backend.click(6 + 28 + 11, 13).key(key::Enter);
  EXPECT_EQ(d.run(), "F12.ZRK");

  DialogCase empty;
  empty.numberedFiles(8);
  empty.t.backend.key(key::Enter).click(20, 15).key(key::Enter);  // index 8: no name
  EXPECT_EQ(empty.run(), "F01.ZRK");

  DialogCase scrolled;
  scrolled.numberedFiles(26);
  scrolled.t.backend.key(key::Enter).key(key::End).click(62, 12).key(key::Enter);
  EXPECT_EQ(scrolled.run(), "F26.ZRK");
}

TEST(FileDialog, ButtonsAndFieldClicks) {
  DialogCase ok;
  ok.files({"A.ZRK", "B.ZRK"});
  ok.t.backend.key(key::Enter).key(key::Down).click(55, 19);
  EXPECT_EQ(ok.run(), "B.ZRK");
  EXPECT_TRUE(ok.t.backend.everShown(53, 19, "<  OK  >", 7));

  DialogCase cancel;
  cancel.files({"A.ZRK"});
  cancel.t.backend.key(key::Enter).click(70, 19);
  EXPECT_EQ(cancel.run(), "");
  EXPECT_TRUE(cancel.t.backend.everShown(64, 19, "< Abbruch >", 7));

  // OK with nothing selected goes to the name field; a click on a field puts
  // the cursor at the clicked column.
  DialogCase none;
  none.t.backend.click(55, 19);
  EXPECT_EQ(none.look(), "");
  EXPECT_EQ(none.t.backend.lastCursor().row, 4);

  DialogCase field;
  field.t.backend.click(20, 9);
  field.look();
  EXPECT_EQ(field.t.backend.lastCursor().row, 9);
  EXPECT_EQ(field.t.backend.lastCursor().col, 20);
}

TEST(FileDialog, FieldKeys) {
  struct Case {
    std::vector<int> keys;
    int cursorRow;  // 0: in the list (no cursor)
  };
  const Case cases[] = {
      {{key::alt('N')}, 4},
      {{key::alt('N'), key::Tab}, 9},
      {{key::alt('N'), key::alt('L')}, 9},
      {{key::alt('D')}, 0},
      {{key::alt('N'), key::alt('D')}, 0},
      {{key::Enter, key::Tab}, 4},
      {{key::Enter, key::alt('N')}, 4},
      {{key::Enter, key::alt('L')}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    DialogCase d;
    d.files({"A.ZRK"});
    for (int k : c.keys) d.t.backend.key(k);
    d.look();
    const ui::Cursor cursor = d.t.backend.lastCursor();
    EXPECT_EQ(cursor.visible ? cursor.row : 0, c.cursorRow);
  }
}

TEST(FileDialog, KeysTheFieldsDoNotTakeContinueTheInputWhereItStood) {
  DialogCase directory;
  directory.t.program().store.workingDirectory = "";
  directory.t.backend.type("ab").key(key::Up).key(key::F(1)).click(40, 22).type("c").key(key::Esc);
  EXPECT_EQ(directory.run(), "");
  EXPECT_TRUE(directory.t.scriptUsedExactly());
  EXPECT_EQ(directory.t.program().store.workingDirectory, "ABC");

  DialogCase name;
  name.t.backend.key(key::alt('N')).key(key::End).type("X").key(key::Down).type("Y");
  name.look();
  EXPECT_EQ(name.nameField(), padded("*.ZRKXY"));
}

TEST(FileDialog, NoMatchKeepsTheInputInTheField) {
  DialogCase d;
  d.files({"A.TXT"});
  d.t.backend.key(key::Enter).key(key::Enter);
  EXPECT_EQ(d.look(), "");
  EXPECT_EQ(d.t.backend.lastCursor().row, 9);
  EXPECT_EQ(d.cell(0, 0), padded(""));
}

TEST(FileDialog, ADirectoryTypedIsUpperCasedAndTheChosenPathBuiltInIt) {
  DialogCase d;
  d.files({"95LAUF.ZRK"}, "ALT");
  d.t.program().store.workingDirectory = "";
  d.t.backend.type("alt").key(key::Enter).key(key::Enter);
  EXPECT_EQ(d.run(), "ALT\\95LAUF.ZRK");
  EXPECT_EQ(d.t.program().store.workingDirectory, "ALT\\");

  // A cancel keeps what was typed; the callers put their directory back.
  DialogCase typed;
  typed.t.program().store.workingDirectory = "rennen\\";
  typed.t.backend.key(key::End).type("neu").key(key::Esc);
  EXPECT_EQ(typed.run(), "");
  EXPECT_TRUE(typed.t.scriptUsedExactly());
  EXPECT_EQ(typed.t.program().store.workingDirectory, "RENNEN\\NEU");
}

TEST(FileDialog, AFileThatVanishedBeforeOkSendsBackToTheDirectoryField) {
  DialogCase d;
  d.files({"A.ZRK", "B.ZRK"});
  d.t.backend.key(key::Enter).key(key::Enter);
  d.t.backend.beforeRead = [&d](std::size_t left) {
    if (left == 1) std::filesystem::remove(d.t.dir.path() / "A.ZRK");
  };
  EXPECT_EQ(d.look(), "");
  EXPECT_EQ(d.t.backend.lastCursor().row, 9);
}

TEST(FileDialog, ADriveThatIsNotReadyShowsItsMessage) {
  DialogCase d;
  d.t.program().store.workingDirectory = "D:\\ALT\\";
  d.t.backend.key(key::Enter).key(key::Esc);  // the box closed, then the dialog left
  EXPECT_EQ(d.run(), "");
  EXPECT_EQ(d.t.messages(), (std::vector<int>{2}));
  EXPECT_EQ(d.t.fake.errors.pending(), platform::kNoCriticalError);
  EXPECT_TRUE(d.t.scriptUsedExactly());
  EXPECT_EQ(d.t.backend.lastCursor().row, 9);  // back in the directory field for the ESC
}

TEST(FileDialog, MarkerColumn) {
  const std::array<std::array<int, 3>, 6> cases = {{
      {0, 0, 5}, {0, 1, 5}, {1, 2, 74}, {13, 27, 40}, {255, 256, 74}, {254, 256, 74}}};
  for (const auto& [index, count, col] : cases) EXPECT_EQ(FileListMarkerColumn(index, count), col) << index;
}

}  // namespace
}  // namespace zrk
