// DRUCKER.INI at start-up and program end: the missing file, the repairs of
// the reader, the notices, and a file that is there but cannot be read,
// which program end must not overwrite.
#include "printing/printer_profile_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "app/program.h"
#include "base/cp437.h"
#include "core/file_bytes.h"
#include "print_fixture.h"
#include "printing/printing.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::marked;
using test::TestProgram;

// An 837-byte image: the printer name without a NUL in its field, FETT in
// entries 1 and 2, a name of 11 characters without NUL in entry 3, the
// rest free.
std::string fixtureFile() {
  std::string f(37, 'N');  // no NUL at all: byte 36 is forced to NUL
  const auto entry = [&](std::string name, std::vector<int> bytes, int spare) {
    name.resize(11, '\0');
    f += name;
    for (const int b : bytes) f += static_cast<char>(b);
    f += static_cast<char>(spare);
  };
  entry("FETT", {27, 69, 255, 255, 255, 255, 255, 255}, 0x11);
  entry("fett", {27, 71, 255, 255, 255, 255, 255, 255}, 0x22);
  entry("ABCDEFGHIJK", {1, 2, 3, 4, 5, 6, 7, 8}, 0x33);
  for (int k = 4; k <= 40; ++k) entry("", {255, 255, 255, 255, 255, 255, 255, 255}, 0);
  return f;
}

TEST(PrinterProfileFile, WithoutAFileThereIsNoPrinterAndProgramEndWritesOne) {
  TestProgram t({.keepFrames = true});
  t.startUp();
  const PrinterProfile& p = t->printing.profile;
  EXPECT_EQ(text(p.printerName), "Kein Drucker!");
  for (int k = 1; k <= kPrinterCommands; ++k) {
    EXPECT_TRUE(isEmpty(p.command(k).name));
    EXPECT_EQ(p.command(k).bytes[0], 0);
  }
  EXPECT_TRUE(t.messages().empty());
  EXPECT_FALSE(t.backend.everShown(32, 12, "Öffne DRUCKER.INI!"_cp));
  t.shutDown();
  const auto written = t.dir.readFile("DRUCKER.INI");
  ASSERT_TRUE(written.has_value());
  ASSERT_EQ(written->size(), 837u);
  EXPECT_EQ(written->substr(0, 14), std::string("Kein Drucker!\0", 14));
  EXPECT_EQ(written->substr(37, 12), std::string(12, '\0')) << "free entries: empty names, NUL bytes";
  EXPECT_TRUE(t.backend.everShown(32, 12, "Speichere DRUCKER.INI!"_cp));
  EXPECT_TRUE(t.messages().empty());
}

TEST(PrinterProfileFile, ReadWithItsRepairsAndWrittenBackAsRead) {
  TestProgram t({.keepFrames = true});
  t.dir.writeFile("DRUCKER.INI", fixtureFile());
  t.startUp();
  const PrinterProfile& p = t->printing.profile;
  EXPECT_EQ(text(p.printerName), std::string(36, 'N'));
  EXPECT_EQ(text(p.command(3).name), "ABCDEFGHIJ");
  EXPECT_EQ(p.command(2).spare, 0x22);
  EXPECT_TRUE(t.backend.everShown(32, 12, "Öffne DRUCKER.INI!"_cp));
  // "FETT" is two entries: both are sent, in table order.
  EXPECT_TRUE(SendPrinterCommand(t.program(), kBoldOnCommand));
  EXPECT_EQ(marked(t.fake.printer), "<1B 45 1B 47>");

  t.shutDown();
  std::string expected = fixtureFile();
  expected[36] = '\0';
  expected[37 + 2 * 20 + 10] = '\0';
  EXPECT_EQ(t.dir.readFile("DRUCKER.INI"), expected);
}

TEST(PrinterProfileFile, AShortFileKeepsWhatItDoesNotHold) {
  TestProgram t;
  std::string file = fixtureFile().substr(0, 37 + 20 + 15);  // entry 2 cut inside its bytes
  t.dir.writeFile("DRUCKER.INI", file);
  t.startUp();
  const PrinterProfile& p = t->printing.profile;
  EXPECT_EQ(text(p.command(1).name), "FETT");
  EXPECT_EQ(text(p.command(2).name), "fett");
  EXPECT_EQ(p.command(2).bytes[0], 0) << "the cut block is not taken";
  EXPECT_TRUE(isEmpty(p.command(3).name));
  EXPECT_TRUE(t.messages().empty());
}

TEST(PrinterProfileFile, AFileThatCannotBeReadIsNotOverwrittenAtTheEnd) {
  // A read fault: its device error shows at start-up; the file stays.
  TestProgram t;
  t.dir.writeFile("DRUCKER.INI", fixtureFile());
  t.fake.files.inject({platform::FileStep::Read, EIO, 100});
  t.backend.key(key::Enter);
  EXPECT_FALSE(LoadPrinterProfile(t.program()));
  EXPECT_EQ(t.messages(), (std::vector<int>{msg::ReadError}));
  EXPECT_EQ(text(t->printing.profile.printerName), "Kein Drucker!");
  EXPECT_FALSE(SavePrinterProfile(t.program()));
  EXPECT_EQ(t.dir.readFile("DRUCKER.INI"), fixtureFile());
}

TEST(PrinterProfileFile, AProfileEditedAfterAFailedReadIsSaved) {
  TestProgram t;
  t.dir.writeFile("DRUCKER.INI", fixtureFile());
  t.fake.files.inject({platform::FileStep::Read, EIO});
  t.backend.key(key::Enter);
  LoadPrinterProfile(t.program());
  test::setCommand(t->printing.profile, 1, "FETT", {27, 69});
  EXPECT_TRUE(SavePrinterProfile(t.program()));
  const auto written = t.dir.readFile("DRUCKER.INI");
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(written->substr(37, 5), std::string("FETT\0", 5));
}

TEST(PrinterProfileFile, AFailedSaveShowsTheDeviceErrorOnly) {
  TestProgram t;
  t.dir.writeFile("DRUCKER.INI", fixtureFile());
  LoadPrinterProfile(t.program());
  t.backend.key(key::Enter);
  t.fake.files.inject({platform::FileStep::Create, EROFS});
  EXPECT_FALSE(SavePrinterProfile(t.program()));
  EXPECT_EQ(t.messages(), (std::vector<int>{msg::WriteProtected}));
  EXPECT_EQ(t.dir.readFile("DRUCKER.INI"), fixtureFile());
}

// Whatever step of writing DRUCKER.INI fails, the previous file stays as it
// was, no temporary file is left, and only a device error is shown: the
// profile has no message of its own for a failed save.
TEST(PrinterProfileFile, AFailureAtAnyStepOfTheSaveKeepsThePreviousFile) {
  using platform::FileStep;
  struct Case {
    const char* name;
    platform::FileFault fault;
    std::vector<int> messages;
  };
  const Case cases[] = {
      {"create, no permission", {FileStep::Create, EACCES}, {}},
      {"create, write-protected", {FileStep::Create, EROFS}, {msg::WriteProtected}},
      {"write", {FileStep::Write, EIO}, {msg::WriteError}},  // the file is one write
      {"write, cut short", {FileStep::Write, ENOSPC, 400}, {msg::WriteError}},
      {"write, no device error", {FileStep::Write, EFBIG, 400}, {}},
      {"flush", {FileStep::Flush, ENOSPC}, {msg::WriteError}},
      {"sync", {FileStep::Sync, EIO}, {msg::WriteError}},
      {"close", {FileStep::Close, EIO}, {msg::WriteError}},
      {"rename", {FileStep::Rename, EACCES}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram t;
    t.dir.writeFile("DRUCKER.INI", fixtureFile());
    LoadPrinterProfile(t.program());
    setText(t->printing.profile.printerName, "Neuer Drucker");
    const std::vector<std::string> before = t.dir.listing();
    for (std::size_t k = 0; k < c.messages.size(); ++k) t.backend.key(key::Enter);
    t.fake.files.inject(c.fault);
    EXPECT_FALSE(SavePrinterProfile(t.program()));
    EXPECT_EQ(t.messages(), c.messages);
    EXPECT_EQ(t.dir.readFile("DRUCKER.INI"), fixtureFile());
    EXPECT_EQ(t.dir.listing(), before);
    EXPECT_EQ(t.fake.files.faults().armed(), 0u);
  }
}

}  // namespace
}  // namespace zrk
