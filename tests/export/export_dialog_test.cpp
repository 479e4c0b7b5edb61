// The export dialog: its layout, the target it writes for each kind, the
// checks before writing, and the dialog staying open on every failure.
#include "export/export.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_table.h"
#include "base/cp437.h"
#include "platform/faulty_file_system.h"
#include "support/fake_host.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;
using test::kFileTest;
using test::TestProgram;

// Six records of which five are placed, two men's teams, event 26SILV, in the
// working directory RENNEN.
struct ExportCase {
  // The program runs against a scripted keyboard and mouse. All input is queued before
  // ExportDialog is called, because the call returns only when the dialog has closed; a script
  // must therefore end in a successful export or in Esc.
  TestProgram t{kFileTest};

  explicit ExportCase(int records = 6) {
    for (int i = 1; i <= records; ++i) {
      // The third argument is the place: 1 to 5 for the first five records, 0 (unplaced) for those
      // after them, however many are asked for.
      ParticipantRecord& r = t.addRecord(i, "Läufer", i < 6 ? i : 0);
      setText(r.GESCHLECHT, "M");
      setText(r.ZEIT, "0:4" + std::to_string(i) + ":00");
      // Records 1 to 3 form team 7; 0 means no team.
      r.MA = static_cast<std::int16_t>(i <= 3 ? 7 : 0);
    }
    setText(t.program().store.header.TITEL, "Silvesterlauf");
    t.name("26SILV");
    fs::create_directories(t.dir.path() / "RENNEN");
    // A second existing directory, for the test that exports somewhere other than the working
    // directory.
    fs::create_directories(t.dir.path() / "LISTEN");
    t.program().store.workingDirectory = "RENNEN\\";
  }
  // Reads the last frame drawn, which still holds the dialog after it has closed. Converting after
  // the cut makes the length count screen cells and not UTF-8 bytes.
  std::string shown(int col, int row, int length) const {
    return cp437::toUtf8(t.backend.lastFrame().text(col, row, length));
  }
  // Empty if the file does not exist, which is how the tests check that nothing was written.
  std::optional<std::string> file(std::string_view relative) const { return t.dir.readFile(relative); }
  std::string expected(ExportKind kind) {
    // The program's own date and not the clock, because the DBF header contains it.
    const platform::DateTime& d = t->statusDate;
    const auto file = ExportBytes(kind, t->store, {d.year, d.month, d.day});
    return file ? std::string(file->bytes.begin(), file->bytes.end()) : std::string("<none>");
  }
};

TEST(ExportDialog, Layout) {
  ExportCase d;
  // Kept to show below that closing the dialog puts back the screen it covered.
  const ui::Screen before = d.t.console.screen();
  d.t.backend.key(key::Esc);
  ExportDialog(d.t.program(), ExportKind::Results);
  EXPECT_TRUE(d.t.scriptUsedExactly());

  EXPECT_EQ(d.shown(1, 6, 1), "╓");
  EXPECT_EQ(d.shown(78, 16, 1), "╜");
  EXPECT_EQ(d.shown(3, 7, 43), "Ergebnisliste [26SILV.EGL] speichern unter ");
  EXPECT_EQ(d.shown(1, 8, 3), "╟──");
  EXPECT_EQ(d.shown(78, 8, 1), "╢");
  EXPECT_EQ(d.shown(3, 10, 8), "LW\\Pfad:");
  EXPECT_EQ(d.shown(3, 12, 9), "[RENNEN\\ ");
  EXPECT_EQ(d.shown(76, 12, 1), "]");
  EXPECT_EQ(d.shown(1, 14, 3), "╟──");
  EXPECT_EQ(d.shown(53, 15, 22), "<  OK  >   < Abbruch >");
  EXPECT_EQ(d.t.backend.lastFrame().attr(40, 11), 112);
  // The cursor waits in the path field, so a path can be typed or Enter pressed at once.
  EXPECT_EQ(d.t.backend.lastCursor().row, 12);

  EXPECT_EQ(d.t.console.screen().cells(), before.cells());
  // Esc writes nothing and leaves the working directory alone.
  EXPECT_FALSE(d.file("RENNEN/26SILV.EGL"));
  EXPECT_EQ(d.t->store.workingDirectory, "RENNEN\\");
}

TEST(ExportDialog, EachKindWritesItsFileAndCloses) {
  const struct {
    ExportKind kind;
    const char* title;
    const char* file;
  } cases[] = {
      {ExportKind::Results, "Ergebnisliste [26SILV.EGL] speichern unter", "26SILV.EGL"},
      {ExportKind::Classes, "Altersklassenergebnisliste [26SILV.AKL] speichern unter", "26SILV.AKL"},
      {ExportKind::Numbers, "Startnummernliste [26SILV.STL] speichern unter", "26SILV.STL"},
      {ExportKind::Alpha, "Alphabetisch geordnete Teilnehmerliste [26SILV.APL] speichern unter", "26SILV.APL"},
      {ExportKind::Teams, "Mannschaftenergebnisliste [26SILV.MAL] speichern unter", "26SILV.MAL"},
      {ExportKind::Sdf, "Semikolonseparierte ASCII-Datenbankdatei [26SILV.SDF] speichern unter", "26SILV.SDF"},
      {ExportKind::Dbf, "dBase III/IIIplus Datenbankdatei [26SILV.DBF] speichern unter", "26SILV.DBF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ExportCase d;
    // One Enter in the path field is the same as OK. With no old file and enough space there is
    // neither a question nor a message to answer.
    d.t.backend.key(key::Enter);
    ExportDialog(d.t.program(), c.kind);
    EXPECT_TRUE(d.t.scriptUsedExactly()) << "the dialog closed after the file was written";
    EXPECT_EQ(d.shown(3, 7, static_cast<int>(std::string_view(c.title).size())), c.title);
    EXPECT_EQ(d.file(std::string("RENNEN/") + c.file), d.expected(c.kind));
    EXPECT_TRUE(d.t.messages().empty());
    // This listing stops at the top level, so it shows that no file landed beside the two
    // directories.
    EXPECT_EQ(d.t.dir.listing(), (std::vector<std::string>{"LISTEN", "RENNEN"}));
  }
}

TEST(ExportDialog, TheMenuCommandsOpenTheDialogOfTheirKind) {
  const struct {
    int code;
    const char* title;
  } cases[] = {{cmd::ExportResults, "Ergebnisliste ["},
               {cmd::ExportClasses, "Altersklassenergebnisliste ["},
               {cmd::ExportNumbers, "Startnummernliste ["},
               {cmd::ExportAlpha, "Alphabetisch geordnete Teilnehmerliste ["},
               {cmd::ExportTeams, "Mannschaftenergebnisliste ["},
               {cmd::ExportSdf, "Semikolonseparierte ASCII-Datenbankdatei ["},
               {cmd::ExportDbf, "dBase III/IIIplus Datenbankdatei ["}};
  const CommandTables tables(ExportCommands());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const CommandRow* row = tables.find(c.code);
    // These two stop the test before a missing command or one without a function is called.
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->run, nullptr);
    ExportCase d;
    // Queued before the command runs, since run returns only after the dialog has closed.
    d.t.backend.key(key::Esc);
    row->run(d.t.program(), {});
    EXPECT_EQ(d.shown(3, 7, static_cast<int>(std::string_view(c.title).size())), c.title);
  }
}

TEST(ExportDialog, ADirectoryTypedWithoutItsBackslashGetsOne) {
  ExportCase d;
  // Clicking the field goes on editing there; "listen" is upper-cased.
  d.t.backend.key(key::End);
  // RENNEN and its backslash are seven characters; the End before them puts the cursor behind the
  // last one.
  for (int i = 0; i < 7; ++i) d.t.backend.key(key::Backspace);
  d.t.backend.type("listen").click(30, 12).key(key::Enter);
  ExportDialog(d.t.program(), ExportKind::Results);
  EXPECT_TRUE(d.t.scriptUsedExactly());
  EXPECT_EQ(d.shown(3, 12, 9), "[LISTEN\\ ");
  EXPECT_EQ(d.file("LISTEN/26SILV.EGL"), d.expected(ExportKind::Results));
  EXPECT_EQ(d.t->store.workingDirectory, "RENNEN\\") << "the export directory serves one file";
}

TEST(ExportDialog, AnOldFileIsReplacedOnlyAfterQuestionTwo) {
  ExportCase d;
  d.t.dir.writeFile("RENNEN/26SILV.EGL", "alt");
  // Abbruch keeps the dialog open; the second try is answered OK.
  d.t.backend.key(key::Enter).key(key::Esc).key(key::Enter).key(key::Enter);
  ExportDialog(d.t.program(), ExportKind::Results);
  EXPECT_TRUE(d.t.scriptUsedExactly());
  // The question comes again on the second try: the first refusal is not remembered.
  EXPECT_EQ(d.t.questions(), (std::vector<int>{2, 2}));
  EXPECT_EQ(d.file("RENNEN/26SILV.EGL"), d.expected(ExportKind::Results));

  ExportCase cancel;
  cancel.t.dir.writeFile("RENNEN/26SILV.EGL", "alt");
  // OK, then Esc at the question, then Esc for the dialog itself.
  cancel.t.backend.key(key::Enter).key(key::Esc).key(key::Esc);
  ExportDialog(cancel.t.program(), ExportKind::Results);
  EXPECT_EQ(cancel.file("RENNEN/26SILV.EGL"), "alt");

  ExportCase empty;  // an empty file counts as absent
  empty.t.dir.writeFile("RENNEN/26SILV.SDF", "");
  empty.t.backend.key(key::Enter);
  ExportDialog(empty.t.program(), ExportKind::Sdf);
  EXPECT_TRUE(empty.t.questions().empty());
  EXPECT_EQ(empty.file("RENNEN/26SILV.SDF"), empty.expected(ExportKind::Sdf));
}

TEST(ExportDialog, TooLittleSpaceShowsMessage29AndStaysOpen) {
  // 20 records need 80 x 20 + 200 = 1800 bytes.
  const struct {
    // The space of an old file counts as free, because the export takes its place: 1000 free and
    // 800 old bytes make the 1800 needed, 799 are one too few.
    std::uint32_t free;
    std::size_t oldLength;
    bool written;
  } cases[] = {{1000, 0, false}, {1799, 0, false}, {1800, 0, true}, {1000, 800, true}, {1000, 799, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.free << " free, old file " << c.oldLength);
    ExportCase d(20);
    d.t.fake.disk.available = c.free;
    if (c.oldLength > 0) d.t.dir.writeFile("RENNEN/26SILV.STL", std::string(c.oldLength, 'x'));
    if (c.written) {
      if (c.oldLength > 0) d.t.backend.key(key::Enter);  // question 2
      d.t.backend.key(key::Enter);
    } else {
      // OK, the message, and Esc to leave. In the case with an old file there is no key for
      // question 2, so the space must be checked before the question is asked.
      d.t.backend.key(key::Enter).key(key::Enter).key(key::Esc);
    }
    ExportDialog(d.t.program(), ExportKind::Numbers);
    EXPECT_TRUE(d.t.scriptUsedExactly());
    EXPECT_EQ(d.t.messages(), c.written ? std::vector<int>{} : std::vector<int>{29});
    EXPECT_EQ(d.file("RENNEN/26SILV.STL") == d.expected(ExportKind::Numbers), c.written);
  }
}

TEST(ExportDialog, EachKindAsksForItsOwnSpace) {
  // 20 records, 10 of them placed.
  const struct {
    ExportKind kind;
    // The first two kinds need 1800 bytes, SDF 2900 and DBF 3400. For the teams 10 / 3 is a
    // whole-number division: 3 * 320 + 1600 = 2560.
    std::uint32_t needed;
    const char* file;
  } cases[] = {{ExportKind::Results, 80 * 20 + 200, "RENNEN/26SILV.EGL"},
               {ExportKind::Alpha, 80 * 20 + 200, "RENNEN/26SILV.APL"},
               {ExportKind::Teams, 10 / 3 * 320 + 1600, "RENNEN/26SILV.MAL"},
               {ExportKind::Sdf, 145 * 20, "RENNEN/26SILV.SDF"},
               {ExportKind::Dbf, 145 * 20 + 500, "RENNEN/26SILV.DBF"}};
  for (const auto& c : cases) {
    // Tries both sides of the limit: exactly the space needed is enough, one byte less is not.
    for (const bool enough : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.file << (enough ? " with room" : " one byte short"));
      ExportCase d(20);
      for (int k = 11; k <= 20; ++k) d.t->store.record(k).PLATZ = 0;
      // The count is set by hand because the loop above changes only the records; the space for
      // the team list depends on it.
      d.t->store.placed = 10;
      d.t.fake.disk.available = enough ? c.needed : c.needed - 1;
      d.t.backend.key(key::Enter);
      // One key for message 29 and one to close the dialog, which has stayed open.
      if (!enough) d.t.backend.key(key::Enter).key(key::Esc);
      ExportDialog(d.t.program(), c.kind);
      EXPECT_TRUE(d.t.scriptUsedExactly());
      EXPECT_EQ(d.t.messages(), enough ? std::vector<int>{} : std::vector<int>{29});
      EXPECT_EQ(d.file(c.file).has_value(), enough);
    }
  }
}

TEST(ExportDialog, FailuresKeepTheDialogOpen) {
  // A drive that is not ready: its message, and the dialog waits again.
  ExportCase drive;
  drive.t.backend.key(key::End);
  for (int i = 0; i < 7; ++i) drive.t.backend.key(key::Backspace);
  // OK, the message about the drive, then Esc. The failed path must not become the working
  // directory.
  drive.t.backend.type("E:\\LISTEN").key(key::Enter).key(key::Enter).key(key::Esc);
  ExportDialog(drive.t.program(), ExportKind::Dbf);
  EXPECT_TRUE(drive.t.scriptUsedExactly());
  EXPECT_EQ(drive.t.messages(), (std::vector<int>{2}));
  EXPECT_EQ(drive.t->store.workingDirectory, "RENNEN\\");

  // A directory that does not exist: the file cannot be created; only a
  // device error would have a message there. Nothing is written.
  ExportCase missing;
  // Typed behind the existing path this names RENNEN\NEU. A single Esc after Enter is enough
  // because no message waits for a key.
  missing.t.backend.key(key::End).type("NEU").key(key::Enter).key(key::Esc);
  ExportDialog(missing.t.program(), ExportKind::Sdf);
  EXPECT_TRUE(missing.t.scriptUsedExactly());
  EXPECT_TRUE(missing.t.messages().empty());
  EXPECT_EQ(missing.t.dir.listing(), (std::vector<std::string>{"LISTEN", "RENNEN"}));
  EXPECT_TRUE(fs::is_empty(missing.t.dir.path() / "RENNEN"));

  // A write that fails after the head: the device error is shown and the old
  // file stays as it was.
  for (const auto& [err, message] : {std::pair{EIO, 10}, std::pair{EFBIG, 10}, std::pair{EROFS, 0}}) {
    SCOPED_TRACE(err);
    ExportCase broken;
    // The old content makes the dialog ask question 2 first, and shows afterwards whether the
    // failed write touched it.
    broken.t.dir.writeFile("RENNEN/26SILV.DBF", "alt");
    broken.t.fake.files.inject({platform::FileStep::Write, err, 100});
    // OK, question 2, the error message, and Esc for the dialog that is still open.
    broken.t.backend.key(key::Enter).key(key::Enter).key(key::Enter).key(key::Esc);
    ExportDialog(broken.t.program(), ExportKind::Dbf);
    EXPECT_TRUE(broken.t.scriptUsedExactly());
    // For EROFS the list holds message number 0, which is a message shown and not the absence of
    // one.
    EXPECT_EQ(broken.t.messages(), (std::vector<int>{message}));
    EXPECT_EQ(broken.file("RENNEN/26SILV.DBF"), "alt");
  }

  // The team list without a placed team member: message 52, nothing written.
  ExportCase noTeams;
  // The runners keep their places and lose only their team, so it is the missing teams that stop
  // the export.
  for (int k = 1; k <= noTeams.t->store.count; ++k) noTeams.t->store.record(k).MA = 0;
  noTeams.t.backend.key(key::Enter).key(key::Enter).key(key::Esc);
  ExportDialog(noTeams.t.program(), ExportKind::Teams);
  EXPECT_EQ(noTeams.t.messages(), (std::vector<int>{52}));
  EXPECT_FALSE(noTeams.file("RENNEN/26SILV.MAL"));
}

TEST(ExportDialog, ButtonsAreClicked) {
  ExportCase ok;
  // The button row starts at column 53: OK covers columns 53 to 60 and Abbruch 64 to 74, so 55 and
  // 70 lie inside them. A click acts at once, without Enter.
  ok.t.backend.click(55, 15);
  ExportDialog(ok.t.program(), ExportKind::Alpha);
  EXPECT_EQ(ok.file("RENNEN/26SILV.APL"), ok.expected(ExportKind::Alpha));

  ExportCase cancel;
  cancel.t.backend.click(70, 15);
  ExportDialog(cancel.t.program(), ExportKind::Alpha);
  EXPECT_TRUE(cancel.t.scriptUsedExactly());
  EXPECT_FALSE(cancel.file("RENNEN/26SILV.APL"));
}

}  // namespace
}  // namespace zrk
