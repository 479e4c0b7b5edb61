#include "platform/disk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/fake_host.h"

namespace zrk::platform {
namespace {

namespace fs = std::filesystem;

TEST(Saturate32, LargeFiguresStopAtTheTop) {
  struct Case {
    std::uint64_t bytes;
    std::uint32_t expected;
  };
  constexpr Case cases[] = {
      {0, 0},
      {1, 1},
      {4'294'967'294ull, 4'294'967'294u},
      {4'294'967'295ull, 4'294'967'295u},
      {4'294'967'296ull, 4'294'967'295u},  // would wrap to 0
      {6'000'000'000ull, 4'294'967'295u},  // would wrap to 1 705 032 704
      {~0ull, 4'294'967'295u},
  };
  for (const auto& c : cases) EXPECT_EQ(saturate32(c.bytes), c.expected) << c.bytes;
}

TEST(HostDisk, FreeSpaceOfTheNearestExistingDirectory) {
  test::TempWorkDir dir;
  dir.writeFile("ZRK.INI", "x");
  const HostDisk disk;
  EXPECT_GT(disk.freeBytes(dir.path()), 0u);
  EXPECT_GT(disk.freeBytes(dir.path() / "ZRK.INI"), 0u);
  EXPECT_GT(disk.freeBytes(dir.path() / "not/yet/there/95LAUF.ZRK"), 0u);
  EXPECT_GT(disk.freeBytes("relative/not/there.zrk"), 0u);
  EXPECT_GT(disk.freeBytes("ZRK.INI/under/a/file"), 0u);
  EXPECT_GT(disk.freeBytes(""), 0u);
}

// Space that cannot be found out must not read as "too little space".
TEST(HostDisk, StatvfsRefusedForAnotherReasonGivesUnknown) {
  test::TempWorkDir dir;
  fs::create_symlink("loop", "loop");
  struct Case {
    const char* what;
    fs::path path;
  };
  const Case cases[] = {
      {"symbolic-link loop", dir.path() / "loop" / "95LAUF.ZRK"},
      {"name too long", dir.path() / std::string(300, 'N') / "95LAUF.ZRK"},
  };
  for (const auto& c : cases) EXPECT_EQ(HostDisk().freeBytes(c.path), kUnknownFreeBytes) << c.what;
}

}  // namespace
}  // namespace zrk::platform
