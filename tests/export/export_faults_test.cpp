// Every export, failed on purpose at each step of writing its file: through
// the export dialog and from the command line, the previous file stays byte
// for byte, no temporary file is left behind, and the failure is reported.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "export/export.h"
#include "export_fixture.h"
#include "platform/faulty_file_system.h"
#include "platform/host_file_system.h"
#include "support/fake_host.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;
using platform::FileFault;
using platform::FileStep;

constexpr std::string_view kPrevious = "the export of the last run\r\n";

// A race every export has lines for: two men's teams of three, classes with
// their ranks, one entrant not placed yet. The head of each file is followed
// by more than a few bytes, so that a fault can fire inside the rest.
std::unique_ptr<EventStore> finishedRace() {
  std::vector<test::Entrant> field;
  const char* const names[] = {"Adler", "Bär", "Cox", "Dorn", "Eich", "Fuchs"};
  const char* const times[] = {"0:40:00", "0:41:00", "0:42:00", "0:43:00", "0:44:00", "0:45:00"};
  for (int k = 1; k <= 6; ++k) {
    field.push_back({.STNR = 10 + k, .NAME = names[k - 1], .VORNAME = "Tom", .PLATZ = k, .KL_IDX = 5,
                     .KLPLATZ = k, .KLASSE = "M 40", .VEREIN = k <= 3 ? "TV Eiche" : "SC Buche",
                     .ZEIT = times[k - 1], .MA = k <= 3 ? 4 : 7});
  }
  field.push_back({.STNR = 30, .NAME = "Gast", .VORNAME = "Uli"});
  return test::storeOf(field);
}

struct Step {
  const char* what;
  FileStep step;
  int err;
  bool inTheRest = false;  // the fault fires 10 bytes after the head
};

// The steps of every write, each failed once. The write of the head and a
// write of the rest are each a row: a file without a head (".SDF") meets
// both inside its one write.
constexpr Step kSteps[] = {
    {"create, no permission", FileStep::Create, EACCES},
    {"create, write-protected", FileStep::Create, EROFS},
    {"the first write", FileStep::Write, EIO},
    {"a later write, disk full", FileStep::Write, ENOSPC, true},
    {"a later write, no device error", FileStep::Write, EFBIG, true},
    {"flush", FileStep::Flush, ENOSPC},
    {"sync", FileStep::Sync, EIO},
    {"close, a network file system's late error", FileStep::Close, EIO},
    {"rename, no permission", FileStep::Rename, EACCES},
    {"rename, write-protected", FileStep::Rename, EROFS},
};

FileFault faultAt(const Step& s, const ExportFile& file) {
  return {s.step, s.err, s.inTheRest ? file.headLength + 10 : 0};
}

// What the export dialog shows for a failed write: a device error's own
// message; for a file that could not be made nothing else, as the user may
// simply type another directory; for one that was made but could not be
// written whole, "Schreibfehler!".
std::vector<int> dialogMessages(const Step& s) {
  if (s.err == EROFS) return {msg::WriteProtected};
  if (s.step == FileStep::Create) return {};
  return {msg::WriteError};
}

std::string asText(const std::optional<ExportFile>& file) {
  return file ? std::string(file->bytes.begin(), file->bytes.end()) : std::string("<none>");
}

TEST(ExportFaults, EveryExportOfTheDialogKeepsThePreviousFileWhateverStepFails) {
  const ExportKind kinds[] = {ExportKind::Results, ExportKind::Classes, ExportKind::Numbers, ExportKind::Alpha,
                              ExportKind::Teams,   ExportKind::Sdf,     ExportKind::Dbf};
  const std::unique_ptr<EventStore> race = finishedRace();
  for (const ExportKind kind : kinds) {
    const std::string name = "26SILV" + std::string(ExportKindOf(kind).extension);
    for (const Step& s : kSteps) {
      SCOPED_TRACE(name + ": " + s.what);
      test::TestProgram t(test::kFileTest);
      t->settings.beepOn = false;
      t->store = *race;
      fs::create_directory(t.dir.path() / "LISTEN");
      t->store.workingDirectory = "LISTEN\\";
      t.dir.writeFile("LISTEN/" + name, kPrevious);
      const platform::DateTime& d = t->statusDate;
      const std::optional<ExportFile> expected = ExportBytes(kind, t->store, {d.year, d.month, d.day});
      ASSERT_TRUE(expected.has_value());
      ASSERT_GT(expected->bytes.size(), expected->headLength + 10);

      // OK, overwrite: the write fails; its message is closed, the dialog
      // stays open and is left.
      const std::vector<int> messages = dialogMessages(s);
      t.backend.key(key::Enter).key(key::Enter);
      for (std::size_t k = 0; k < messages.size(); ++k) t.backend.key(key::Enter);
      t.backend.key(key::Esc);
      t.fake.files.inject(faultAt(s, *expected));
      ExportDialog(t.program(), kind);
      EXPECT_TRUE(t.scriptUsedExactly());
      EXPECT_EQ(t.fake.files.faults().armed(), 0u) << "the fault was not reached";
      EXPECT_EQ(t.messages(), messages);
      EXPECT_EQ(t.questions(), std::vector<int>{ask::Overwrite});
      EXPECT_EQ(t.dir.readFile("LISTEN/" + name), kPrevious);
      EXPECT_EQ(t.dir.listing(), (std::vector<std::string>{"LISTEN"}));
      EXPECT_EQ(test::namesIn(t.dir.path() / "LISTEN"), std::vector<std::string>{name});
      EXPECT_EQ(t->store.workingDirectory, "LISTEN\\");
      EXPECT_EQ(t.fake.errors.pending(), platform::kNoCriticalError);

      // The next try writes the whole file in its place.
      t.backend.key(key::Enter).key(key::Enter);
      ExportDialog(t.program(), kind);
      EXPECT_TRUE(t.scriptUsedExactly());
      EXPECT_EQ(t.messages(), messages);
      EXPECT_EQ(t.dir.readFile("LISTEN/" + name), asText(expected));
      EXPECT_EQ(test::namesIn(t.dir.path() / "LISTEN"), std::vector<std::string>{name});
    }
  }
}

// The command line writes every kind, the results page and the spreadsheet
// file too, through its own route: a failure leaves the previous file and
// no temporary file, and says which errno stopped it (the reason printed).
TEST(ExportFaults, EveryExportOfTheCommandLineKeepsThePreviousFileWhateverStepFails) {
  const ExportKind kinds[] = {ExportKind::Results, ExportKind::Classes, ExportKind::Numbers,
                              ExportKind::Alpha,   ExportKind::Teams,   ExportKind::Sdf,
                              ExportKind::Dbf,     ExportKind::Html,    ExportKind::Csv};
  const std::unique_ptr<EventStore> race = finishedRace();
  constexpr CalendarDate kToday{2026, 12, 31};
  for (const ExportKind kind : kinds) {
    const std::string name = "26SILV" + std::string(ExportKindOf(kind).extension);
    const std::optional<ExportFile> expected = ExportBytes(kind, *race, kToday);
    ASSERT_TRUE(expected.has_value());
    ASSERT_GT(expected->bytes.size(), expected->headLength + 10);
    for (const Step& s : kSteps) {
      SCOPED_TRACE(name + ": " + s.what);
      test::TempWorkDir dir;
      platform::HostFileSystem host;
      platform::FaultyFileSystem files(host);
      fs::create_directory(dir.path() / "web");
      dir.writeFile("web/" + name, kPrevious);
      files.inject(faultAt(s, *expected));
      const ExportWrite failed = WriteExportToDirectory(files, kind, *race, kToday, "web");
      EXPECT_EQ(files.faults().armed(), 0u) << "the fault was not reached";
      EXPECT_EQ(failed.result, ExportWrite::Result::NotWritten);
      EXPECT_EQ(failed.err, s.err);
      EXPECT_EQ(failed.target, fs::path("web") / name);
      EXPECT_EQ(dir.readFile("web/" + name), kPrevious);
      EXPECT_EQ(test::namesIn(dir.path() / "web"), std::vector<std::string>{name});

      const ExportWrite written = WriteExportToDirectory(files, kind, *race, kToday, "web");
      EXPECT_EQ(written.result, ExportWrite::Result::Written);
      EXPECT_EQ(dir.readFile("web/" + name), asText(expected));
      EXPECT_EQ(test::namesIn(dir.path() / "web"), std::vector<std::string>{name});
    }
  }
}

}  // namespace
}  // namespace zrk
