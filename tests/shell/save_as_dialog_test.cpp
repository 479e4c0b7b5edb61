// The Save-as dialog: layout, the two fields, the overwrite question and the
// backup copy that leaves the working directory alone.
#include "shell/save_as_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/event_file_commands.h"
#include "support/test_program.h"
#include "base/cp437.h"
#include "ui/keys.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;
using test::TestProgram;
using test::kFileTest;

// Three records named 95LAUF, working directory RENNEN, backup directory SICH.
struct SaveAsCase {
  TestProgram t{kFileTest};

  // The directories on disk are in upper case, the stored paths in lower case and the backup path
  // without a closing backslash. The tests can thus tell a path the dialog has stored from one it
  // has left alone.
  SaveAsCase() {
    for (int i = 1; i <= 3; ++i) t.addRecord(i, "Läufer");
    t.name("95LAUF");
    fs::create_directories(t.dir.path() / "RENNEN");
    fs::create_directories(t.dir.path() / "SICH");
    t.program().store.workingDirectory = "rennen\\";
    setText(t.program().settings.lastSaveDirectory, "rennen\\");
    setText(t.program().settings.backupDirectory, "sich");
  }
  // Checks only that the file exists, not what it holds; tests that overwrite a file compare its
  // size as well.
  bool savedIn(std::string_view directory) const {
    return fs::exists(t.dir.path() / directory / "95LAUF.ZRK");
  }
  // Converts from code page 437 to UTF-8, so that umlauts and frame characters compare with the
  // literals here. The length counts screen cells, not bytes: one cell holding ╓ becomes three
  // bytes.
  std::string shown(int col, int row, int length) const {
    return cp437::toUtf8(t.backend.lastFrame().text(col, row, length));
  }
};

TEST(SaveAsDialog, Layout) {
  SaveAsCase d;
  setText(d.t.program().settings.backupDirectory, "sichä"_cp);
  const ui::Screen before = d.t.console.screen();
  d.t.backend.key(key::Esc);
  SaveAsDialog(d.t.program());  // the frame read below is the one that waited for the ESC
  EXPECT_TRUE(d.t.scriptUsedExactly());

  EXPECT_EQ(d.shown(1, 4, 1), "╓");
  EXPECT_EQ(d.shown(3, 5, 28), "[95LAUF.ZRK] speichern unter");
  EXPECT_EQ(d.shown(1, 6, 2), "╟─");
  EXPECT_EQ(d.shown(3, 8, 27), "LW\\Pfad Arbeitsverzeichnis:");
  // The label starts in column 3, so column 11 holds the A of Arbeitsverzeichnis, the letter of
  // Alt_A. It has its own attribute, unlike the blank before it in column 10. The S of
  // Sicherheitskopie below stands in the same column, for Alt_S.
  EXPECT_EQ(d.t.backend.lastFrame().attr(11, 8), 7);
  EXPECT_EQ(d.t.backend.lastFrame().attr(10, 8), 112);
  // The brackets stand in columns 3 and 76, which leaves columns 4 to 75 for the text. The cursor
  // therefore waits in column 4.
  EXPECT_EQ(d.shown(3, 10, 9), "[RENNEN\\ ");
  EXPECT_EQ(d.shown(76, 10, 1), "]");
  EXPECT_EQ(d.shown(3, 13, 25), "LW\\Pfad Sicherheitskopie:");
  EXPECT_EQ(d.t.backend.lastFrame().attr(11, 13), 7);
  EXPECT_EQ(d.shown(3, 15, 7), "[SICHä ");  // only a to z upper-cased on opening
  EXPECT_EQ(d.shown(76, 15, 1), "]");
  EXPECT_EQ(d.shown(78, 17, 1), "╢");
  EXPECT_EQ(d.shown(53, 18, 22), "<  OK  >   < Abbruch >");
  EXPECT_EQ(d.t.backend.lastCursor().row, 10);
  EXPECT_EQ(d.t.backend.lastCursor().col, 4);

  // Leaving the dialog must put back every cell it covered.
  EXPECT_EQ(d.t.console.screen().cells(), before.cells());
  EXPECT_FALSE(d.savedIn("RENNEN") || d.savedIn("SICH"));
  // The upper-case path was only in the field; after ESC the stored one is still as it was before.
  EXPECT_EQ(d.t.program().store.workingDirectory, "rennen\\");
}

TEST(SaveAsDialog, KeysAndClicksChooseTheField) {
  // Input is queued in the order keys, clicks, after. A case whose last click is on a button needs
  // no further key.
  struct Case {
    std::vector<int> keys;
    std::vector<std::pair<int, int>> clicks;  // after the keys
    std::vector<int> after;                   // keys after the clicks
    const char* savedIn;                      // nullptr: nothing saved
  };
  // The dialog opens in the working directory field, so a plain ENTER saves to RENNEN. OK covers
  // columns 53 to 60 of row 18 and Abbruch 64 to 74. A click on OK saves to the field chosen
  // before it: Tab and then column 60 gives SICH.
  const Case cases[] = {
      {{key::Enter}, {}, {}, "RENNEN"},
      {{key::Tab, key::Enter}, {}, {}, "SICH"},
      {{key::alt('S'), key::Enter}, {}, {}, "SICH"},
      {{key::Tab, key::alt('A'), key::Enter}, {}, {}, "RENNEN"},
      {{}, {{10, 15}}, {key::Enter}, "SICH"},
      {{key::Tab}, {{75, 10}}, {key::Enter}, "RENNEN"},
      {{}, {{55, 18}}, {}, "RENNEN"},
      {{key::Tab}, {{60, 18}}, {}, "SICH"},
      {{}, {{70, 18}}, {}, nullptr},
      {{key::CtrlC}, {}, {}, nullptr},
      {{key::Esc}, {}, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    SaveAsCase d;
    for (int k : c.keys) d.t.backend.key(k);
    for (const auto& [col, row] : c.clicks) d.t.backend.click(col, row);
    for (int k : c.after) d.t.backend.key(k);
    SaveAsDialog(d.t.program());
    // The empty string equals neither name, so a case with nullptr expects no file in either
    // directory.
    const std::string saved = c.savedIn ? c.savedIn : "";
    EXPECT_EQ(d.savedIn("RENNEN"), saved == "RENNEN");
    EXPECT_EQ(d.savedIn("SICH"), saved == "SICH");
    EXPECT_TRUE(d.t.messages().empty());
    EXPECT_TRUE(d.t.backend.exhausted());  // a successful save closed the dialog
  }
}

TEST(SaveAsDialog, ASaveIntoTheWorkingFieldMovesTheEvent) {
  SaveAsCase d;
  d.t.backend.key(key::Enter);
  SaveAsDialog(d.t.program());
  EXPECT_EQ(d.t.program().store.workingDirectory, "RENNEN\\");
  EXPECT_EQ(text(d.t.program().settings.lastSaveDirectory), "RENNEN\\");
  // 211 + 3 * 144 is 643 bytes, the size for the three records of the fixture.
  EXPECT_EQ(fs::file_size(d.t.dir.path() / "RENNEN" / "95LAUF.ZRK"), 211u + 3u * 144u);
  EXPECT_EQ(d.t.text(35, 1, 10), " 95LAUF   ");
}

TEST(SaveAsDialog, ABackupCopyLeavesTheWorkingDirectoryAndTheSettingsAlone) {
  SaveAsCase d;
  // Already in the upper-case form the field shows, so the comparisons below would notice another
  // directory, not merely another spelling.
  d.t.program().store.workingDirectory = "RENNEN\\";
  setText(d.t.program().settings.lastSaveDirectory, "RENNEN\\");
  d.t.backend.key(key::Tab).key(key::Enter);
  SaveAsDialog(d.t.program());
  EXPECT_TRUE(d.savedIn("SICH"));
  EXPECT_EQ(d.t.program().store.workingDirectory, "RENNEN\\");
  EXPECT_EQ(text(d.t.program().settings.lastSaveDirectory), "RENNEN\\");
  // The backup path is the one directory that does change: sich is stored in upper case and with
  // its closing backslash.
  EXPECT_EQ(text(d.t.program().settings.backupDirectory), "SICH\\");
  EXPECT_EQ(text(d.t.program().settings.lastFileName), "95LAUF");

  ASSERT_TRUE(SaveCommand(d.t.program()));  // the next save goes to the working directory
  // No file was in RENNEN until now. Had the backup copy moved the event, this save would have
  // gone to SICH again.
  EXPECT_TRUE(d.savedIn("RENNEN"));
}

TEST(SaveAsDialog, AnExistingFileIsOverwrittenOnlyAfterTheQuestion) {
  SaveAsCase d;
  // Three bytes long, so the size tells whether the old file is still there or the event has
  // replaced it.
  d.t.dir.writeFile("RENNEN/95LAUF.ZRK", "old");
  // Abbruch keeps the dialog in the field; the second ENTER is answered OK.
  d.t.backend.key(key::Enter).key(key::Esc).key(key::Enter).key(key::Enter);
  SaveAsDialog(d.t.program());
  // The question comes again for the second ENTER; refusing it once is not remembered.
  EXPECT_EQ(d.t.questions(), (std::vector<int>{2, 2}));
  EXPECT_EQ(fs::file_size(d.t.dir.path() / "RENNEN" / "95LAUF.ZRK"), 211u + 3u * 144u);

  SaveAsCase empty;  // an empty file counts as absent
  empty.t.dir.writeFile("RENNEN/95LAUF.ZRK", "");
  empty.t.backend.key(key::Enter);
  SaveAsDialog(empty.t.program());
  EXPECT_TRUE(empty.t.questions().empty());
  EXPECT_EQ(fs::file_size(empty.t.dir.path() / "RENNEN" / "95LAUF.ZRK"), 211u + 3u * 144u);
}

TEST(SaveAsDialog, FailuresKeepTheDialogInTheField) {
  SaveAsCase space;
  // Less than the 643 bytes the event needs, so the save is refused with message 29 and not even a
  // partial file appears.
  space.t.fake.disk.available = 100;
  // ENTER saves, ENTER closes the box, ESC leaves the dialog.
  space.t.backend.key(key::Enter).key(key::Enter).key(key::Esc);
  SaveAsDialog(space.t.program());
  EXPECT_EQ(space.t.messages(), (std::vector<int>{29}));
  EXPECT_FALSE(space.savedIn("RENNEN"));
  EXPECT_EQ(space.t.backend.lastCursor().row, 10);
  EXPECT_TRUE(space.t.scriptUsedExactly());

  SaveAsCase drive;  // a backup drive that is not ready
  setText(drive.t.program().settings.backupDirectory, "D:\\");
  // Tab goes to the backup field, the first ENTER tries to save, the second closes the message and
  // ESC leaves.
  drive.t.backend.key(key::Tab).key(key::Enter).key(key::Enter).key(key::Esc);
  SaveAsDialog(drive.t.program());
  EXPECT_EQ(drive.t.messages(), (std::vector<int>{2}));
  // A failed backup does not touch the working directory, not even its lower-case spelling.
  EXPECT_EQ(drive.t.program().store.workingDirectory, "rennen\\");
  EXPECT_EQ(drive.t.backend.lastCursor().row, 15);
  EXPECT_TRUE(drive.t.scriptUsedExactly());

  // A directory that does not exist: the save fails, the working directory
  // stays as typed.
  SaveAsCase missing;
  // End puts the cursor behind RENNEN\, so the typed name is appended and makes a subdirectory
  // that does not exist.
  missing.t.backend.key(key::End).type("neuä").key(key::Enter).key(key::Enter).key(key::Esc);
  SaveAsDialog(missing.t.program());
  EXPECT_EQ(missing.t.messages(), (std::vector<int>{24}));
  // The new path is kept although nothing was saved. Accepting the field also turns ä into Ä,
  // whereas opening the dialog changes only a to z.
  EXPECT_EQ(missing.t.program().store.workingDirectory, "RENNEN\\NEUÄ\\"_cp);
  EXPECT_EQ(missing.t.backend.lastCursor().row, 10);
  EXPECT_TRUE(missing.t.scriptUsedExactly());
}

}  // namespace
}  // namespace zrk
