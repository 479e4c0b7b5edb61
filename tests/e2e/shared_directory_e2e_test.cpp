// Two real programs started in one working directory: the second one says
// whose directory it is, ends without touching a file, and the first one
// runs on; once the first one has ended, the directory is free again.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/settings_file.h"
#include "support/tmux_session.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;

// Every entry of the directory with its size and time: what "touched" would change.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> snapshot(const fs::path& dir) {
  std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> entries;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::error_code ec;
    const std::uintmax_t size = entry.is_regular_file() ? entry.file_size(ec) : 0;
    entries[entry.path().filename().string()] = {size, entry.last_write_time(ec)};
  }
  return entries;
}

std::string settingsFile() {
  const auto bytes = encodeSettings(Settings{});
  return std::string(bytes.begin(), bytes.end());
}

TEST(SharedDirectoryE2E, ASecondProgramInTheDirectoryNamesTheFirstAndEnds) {
  test::TmuxOptions options;
  options.files = {{"ZRK.INI", settingsFile()}};
  test::TmuxSession first(options);
  ASSERT_TRUE(first.started()) << first.error();
  ASSERT_TRUE(first.waitForText("Datei", 0)) << first.dump();
  const auto firstPid = first.programPid();
  ASSERT_TRUE(firstPid);
  const auto before = snapshot(first.workDir());

  test::TmuxOptions beside;
  beside.workDir = first.workDir();
  test::TmuxSession second(beside);
  ASSERT_TRUE(second.started()) << second.error();
  ASSERT_TRUE(second.waitForExit()) << second.dump();
  EXPECT_EQ(second.exitStatus(), 1);
  const std::string shown = second.output();
  EXPECT_NE(shown.find("arbeitet schon ein anderes ZRK (Prozess " + std::to_string(*firstPid) + ")"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find(first.workDir().string()), std::string::npos) << shown;
  EXPECT_EQ(snapshot(first.workDir()), before) << "the second program touched a file";

  // The first program was not disturbed, and ends as ever; then a new one may start there.
  EXPECT_TRUE(first.running());
  ASSERT_TRUE(first.sendKeys({"C-c"}));
  ASSERT_TRUE(first.waitForExit()) << first.dump();
  test::TmuxSession third(beside);
  ASSERT_TRUE(third.started()) << third.error();
  ASSERT_TRUE(third.waitForText("Datei", 0)) << third.dump();
  ASSERT_TRUE(third.sendKeys({"C-c"}));
  EXPECT_TRUE(third.waitForExit()) << third.dump();
  EXPECT_EQ(third.exitStatus(), 0);
}

}  // namespace
}  // namespace zrk
