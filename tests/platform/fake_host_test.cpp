/*
 * Tests the test support itself: a temporary working directory that puts the process back as it
 * was, a clock moved by hand, and a set of fakes reached through one host.
 */
#include "support/fake_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace zrk::test {
namespace {

namespace fs = std::filesystem;

TEST(TempWorkDir, IsTheCurrentDirectoryAndTheStateHomeUntilItEnds) {
  const fs::path before = fs::current_path();
  ScopedEnv xdg("XDG_STATE_HOME", "/outer/state");
  fs::path root;
  {
    TempWorkDir dir;
    root = dir.path().parent_path();
    EXPECT_EQ(fs::current_path(), dir.path());
    EXPECT_EQ(fs::path(std::getenv("XDG_STATE_HOME")), dir.stateHome());
    dir.writeFile("sub/ZRK.INI", "abc");
    EXPECT_EQ(dir.readFile("sub/ZRK.INI"), "abc");
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"sub"});
    // Without write permission on sub an ordinary user cannot delete the file in it, so the
    // clean-up has to restore access before the tree can go.
    fs::permissions("sub", fs::perms::owner_read | fs::perms::owner_exec);  // a left-over read-only directory
  }
  EXPECT_EQ(fs::current_path(), before);
  EXPECT_STREQ(std::getenv("XDG_STATE_HOME"), "/outer/state");
  EXPECT_FALSE(fs::exists(root));
}

TEST(FixedHostClock, AdvancesAcrossMidnightAndBack) {
  FixedHostClock clock({1999, 12, 31, 23, 59, 59, 99});
  // One step is a hundredth of a second: 59.99 s plus 1 carries over into the year 2000, and 2
  // back from there gives 59.98 s.
  clock.advance(1);
  EXPECT_EQ(clock.now(), (platform::DateTime{2000, 1, 1, 0, 0, 0, 0}));
  clock.advance(-2);
  EXPECT_EQ(clock.now(), (platform::DateTime{1999, 12, 31, 23, 59, 59, 98}));
}

TEST(FakeHost, WiresEveryFakeIntoOneHost) {
  FakeHost fake;
  platform::Host host = fake.host();
  // Set after host() was called, so the host must refer to the fakes and not to copies of them.
  fake.disk.available = 999;
  EXPECT_EQ(host.disk.freeBytes("X"), 999u);
  EXPECT_EQ(fake.disk.asked, std::vector<std::filesystem::path>{"X"});
  fake.shell.status = 4;
  EXPECT_EQ(host.shell.run(), 4);
  EXPECT_EQ(fake.shell.runs, 1);
  EXPECT_EQ(host.clock.now(), fake.hostClock.now());
}

}  // namespace
}  // namespace zrk::test
