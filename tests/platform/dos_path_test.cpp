#include "platform/dos_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/host_file_system.h"
#include "platform/memory_file_system.h"
#include "support/fake_host.h"
#include "base/cp437.h"

namespace zrk::platform {
namespace {

HostFileSystem files;  // keeps no state

namespace fs = std::filesystem;

// A working directory holding names in mixed case, case variants of one
// name, and a directory whose name has an umlaut (UTF-8 on the host).
class DosPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.writeFile("Rennen/95Lauf.zrk", "x");
    fs::create_directories("Rennen/Alt");
    fs::create_directories("DATEN");
    fs::create_directories("daten");
    dir.writeFile("Mixed/aBc", "1");
    dir.writeFile("Mixed/Abc", "2");
    fs::create_directories("L\u00e4ufe");
  }

  // The current directory written as the user would type it: "C:\TMP\...".
  std::string typedCurrentDirectory() const {
    std::string typed = "C:";
    for (const char c : fs::current_path().string())
      typed += c == '/' ? '\\' : static_cast<char>(cp437::upper(static_cast<std::uint8_t>(c)));
    return typed;
  }

  test::TempWorkDir dir;
};

struct RelativeCase {
  std::string typed;
  std::string expected;  // relative to the current directory
};

TEST_F(DosPathTest, RelativePathsFindExistingNamesWithoutRegardToCase) {
  const RelativeCase cases[] = {
      {"RENNEN\\95LAUF.ZRK", "Rennen/95Lauf.zrk"},
      {"rennen/95lauf.zrk", "Rennen/95Lauf.zrk"},
      {"RENNEN\\\\ALT\\", "Rennen/Alt"},
      {"RENNEN/ALT\\NEU\\X.ZRK", "Rennen/Alt/NEU/X.ZRK"},  // non-existing tail as written
      {"NEU\\RENNEN\\95LAUF.ZRK", "NEU/RENNEN/95LAUF.ZRK"},
      {"DATEN", "DATEN"},  // exact matches win over case variants
      {"daten", "daten"},
      {"Daten", "DATEN"},  // no exact match: the first variant in byte order
      {"MIXED\\ABC", "Mixed/Abc"},
      {std::string("L\u00c4UFE"_cp), "L\u00e4ufe"},  // CP437 Ä finds the UTF-8 ä
      {std::string("NEU\u00c4"_cp), "NEU\u00c4"},    // created as UTF-8
      {".\\RENNEN", "./Rennen"},
      {"RENNEN\\..\\DATEN", "Rennen/../DATEN"},
      {std::string("RENNEN\0XYZ", 10), "Rennen"},  // a DOS text ends at its NUL
  };
  for (const auto& c : cases) {
    const MappedPath mapped = mapDosPath(files, c.typed);
    EXPECT_TRUE(mapped.ok) << c.typed;
    EXPECT_EQ(mapped.criticalError, -1) << c.typed;
    EXPECT_EQ(mapped.host, fs::current_path() / c.expected) << c.typed;
  }
}

TEST_F(DosPathTest, EmptyPathIsTheCurrentDirectory) {
  const MappedPath mapped = mapDosPath(files, "");
  EXPECT_TRUE(mapped.ok);
  EXPECT_EQ(mapped.host, fs::current_path());
  EXPECT_EQ(mapDosPath(files, "", "/some/where").host, fs::path("/some/where"));
}

TEST_F(DosPathTest, RelativePathsStartInTheGivenDirectory) {
  EXPECT_EQ(mapDosPath(files, "ALT\\X.ZRK", fs::current_path() / "Rennen").host,
            fs::current_path() / "Rennen/Alt/X.ZRK");
}

TEST_F(DosPathTest, DriveCIsTheHostRoot) {
  const std::string here = typedCurrentDirectory();
  const std::string lowerDrive = "c" + here.substr(1);
  for (const std::string& typed : {here + "\\RENNEN\\95LAUF.ZRK", lowerDrive + "/rennen/95lauf.zrk"}) {
    const MappedPath mapped = mapDosPath(files, typed, "/elsewhere");
    EXPECT_TRUE(mapped.ok) << typed;
    EXPECT_EQ(mapped.host, fs::current_path() / "Rennen/95Lauf.zrk") << typed;
  }
  // A leading separator without a drive is the root as well.
  EXPECT_EQ(mapDosPath(files, here.substr(2) + "\\MIXED", "/elsewhere").host, fs::current_path() / "Mixed");
}

TEST(DosPathDrives, OnlyDriveCIsReady) {
  struct DriveCase {
    std::string typed;
    bool ok;
    int criticalError;
    fs::path host;
  };
  const DriveCase cases[] = {
      {"C:", true, -1, "/"},
      {"C:\\", true, -1, "/"},
      {"c:/", true, -1, "/"},
      {"C:ZRK-NO-SUCH-NAME", true, -1, "/ZRK-NO-SUCH-NAME"},  // "C:NAME" counts from the root
      {"A:\\", false, 2, {}},
      {"a:", false, 2, {}},
      {"D:\\RENNEN\\95LAUF.ZRK", false, 2, {}},
      {"Z:", false, 2, {}},
      {"1:\\X", false, -1, {}},  // no drive letter at all: an ordinary failure
  };
  for (const auto& c : cases) {
    const MappedPath mapped = mapDosPath(files, c.typed, "/elsewhere");
    EXPECT_EQ(mapped.ok, c.ok) << c.typed;
    EXPECT_EQ(mapped.criticalError, c.criticalError) << c.typed;
    if (c.ok) {
      EXPECT_EQ(mapped.host, c.host) << c.typed;
    }
  }
}

// The names are looked up where the program's files are: through the file
// interface it is handed, never beside it on the host's disk.
TEST(DosPath, NamesAreLookedUpThroughTheFileInterface) {
  MemoryFileSystem memory;
  memory.files().put("/race/Daten/Lauf.zrk", "x");
  EXPECT_EQ(mapDosPath(memory, "DATEN\\LAUF.ZRK", "/race").host, fs::path("/race/Daten/Lauf.zrk"));
  EXPECT_EQ(mapDosPath(memory, "\\RACE\\DATEN\\NEU.ZRK", "/").host, fs::path("/race/Daten/NEU.ZRK"));
  EXPECT_EQ(mapDosPath(memory, "DATEN\\LAUF.ZRK", "/elsewhere").host, fs::path("/elsewhere/DATEN/LAUF.ZRK"));
}

TEST(DosPathSeparator, SlashOnlyWhenTheTypedPathUsesSlashAlone) {
  struct SeparatorCase {
    std::string_view typed;
    char expected;
  };
  const SeparatorCase cases[] = {
      {"C:\\RENNEN", '\\'}, {"/tmp/rennen", '/'}, {"RENNEN/ALT\\X", '\\'}, {"", '\\'}, {"DATEN", '\\'},
  };
  for (const auto& c : cases) EXPECT_EQ(separatorFor(c.typed), c.expected) << c.typed;
}

}  // namespace
}  // namespace zrk::platform
