/*
 * Checks how settings get from ZRK.INI into a Settings and back, with a hand-made file as the
 * reference. Loading needs just a file system and reports a missing or refused file by returning
 * false; saving takes a whole Host, whose files can be made to fail at a chosen step. The
 * temporary directory has to exist before either call, because both work on the current directory,
 * and a MessageProbe collects what the user would see.
 */
#include "app/settings_io.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "core/file_bytes.h"
#include "core/settings_file.h"
#include "support/fake_host.h"
#include "support/message_probe.h"
#include "support/settings_fixture.h"

namespace zrk {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr int kYear = 2024;

std::string asString(const Bytes& b) { return {b.begin(), b.end()}; }

TEST(LoadSettings, ReadsZrkIniFromTheCurrentDirectory) {
  test::TempWorkDir dir;
  // The name is written in small letters on purpose for this case: the file must be found although
  // saving uses capitals.
  dir.writeFile("zrk.ini", asString(test::handMadeSettingsFile()));
  platform::HostFileSystem files;
  test::MessageProbe probe;
  Settings s;
  EXPECT_TRUE(LoadSettings(s, probe.context(), files, kYear));
  EXPECT_EQ(s.menuScheme, 5);
  EXPECT_TRUE(probe.messages().empty());
  EXPECT_EQ(probe.console.windowDepth(), 0);
}

TEST(LoadSettings, MissingOrOldFileFailsWithDefaults) {
  {
    test::TempWorkDir dir;
    platform::HostFileSystem files;
    test::MessageProbe probe;
    Settings s;
    EXPECT_FALSE(LoadSettings(s, probe.context(), files, kYear));
    EXPECT_TRUE(probe.messages().empty());
  }
  {
    test::TempWorkDir dir;
    Bytes file = test::handMadeSettingsFile();
    // Changing the first byte is enough for the file to be refused.
    file[0] = 0;
    dir.writeFile("ZRK.INI", asString(file));
    platform::HostFileSystem files;
    test::MessageProbe probe;
    Settings s;
    EXPECT_FALSE(LoadSettings(s, probe.context(), files, kYear));
    // Settings are compared in encoded form, so a half-decoded file that left a single stored
    // value behind would fail.
    EXPECT_EQ(test::encodedSettings(s), test::encodedSettings(Settings{}));
  }
}

TEST(SaveSettings, WritesTheLayoutAndLoadsBackTheSame) {
  test::TempWorkDir dir;
  test::FakeHost fake;
  platform::Host host = fake.host();
  test::MessageProbe probe;
  Settings s;
  // Decoded directly, not loaded, so a fault in LoadSettings cannot affect what is saved.
  ASSERT_TRUE(decodeSettings(test::handMadeSettingsFile(), s, kYear));
  EXPECT_TRUE(SaveSettings(s, probe.context(), host));
  EXPECT_EQ(dir.readFile("ZRK.INI"), asString(test::handMadeSettingsFile()));
  EXPECT_EQ(dir.listing(), std::vector<std::string>{"ZRK.INI"});
  Settings back;
  EXPECT_TRUE(LoadSettings(back, probe.context(), fake.files, kYear));
  EXPECT_EQ(test::encodedSettings(back), test::handMadeSettingsFile());
  EXPECT_TRUE(probe.messages().empty());
}

TEST(SaveSettings, AFailedWriteFailsAndKeepsThePreviousFile) {
  using Step = platform::FileStep;
  struct Case {
    Step step;
    int err;
    // The messages expected from the save itself; an empty list still goes with a return value of
    // false.
    std::vector<int> messages;
  } const cases[] = {
      {Step::Create, EACCES, {}},
      {Step::Write, EIO, {10}},
      {Step::Rename, EACCES, {}},  // fails without a device error: still a failure
  };
  for (const auto& c : cases) {
    test::TempWorkDir dir;
    dir.writeFile("ZRK.INI", "previous");
    test::FakeHost fake;
    platform::Host host = fake.host();
    test::MessageProbe probe;
    fake.files.inject({c.step, c.err});
    EXPECT_FALSE(SaveSettings(Settings{}, probe.context(), host)) << static_cast<int>(c.step);
    EXPECT_EQ(dir.readFile("ZRK.INI"), "previous");
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"ZRK.INI"});
    EXPECT_EQ(probe.messages(), c.messages) << static_cast<int>(c.step);
  }
}

}  // namespace
}  // namespace zrk
