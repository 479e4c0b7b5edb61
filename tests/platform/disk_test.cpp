/*
 * Checks how a path becomes a 32-bit count of free bytes: the figure is capped instead of
 * wrapping, and comes from the nearest directory that exists. The middle tests hand HostDisk a
 * fake query whose static state has to be reset before freeBytes runs, and afterwards read back
 * which paths it was asked for. The last two go to the host's real filesystem through a temporary
 * working directory.
 */
#include "platform/disk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cerrno>
#include <string>
#include <vector>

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

// A filesystem as statvfs would describe it: only `existing` answers, with
// `blocks` x `blockSize`; every path asked is kept.
struct FakeFilesystem {
  // query is passed as a plain function with no object behind it, so its answers and its record
  // have to be static. They outlive a test, which is why reset sets all four.
  static inline std::string existing;
  static inline int otherError = ENOENT;
  static inline FilesystemSpace space;
  static inline std::vector<std::string> asked;

  static int query(const char* path, FilesystemSpace& out) {
    asked.emplace_back(path);
    if (existing != path) return otherError;
    out = space;
    return 0;
  }
  static void reset(std::string dir, std::uint64_t blocks, std::uint64_t blockSize, int err = ENOENT) {
    existing = std::move(dir);
    space = {blocks, blockSize};
    otherError = err;
    asked.clear();
  }
};

TEST(HostDisk, AsksTheNearestExistingDirectoryAndMultipliesItsFigures) {
  struct Case {
    const char* path;
    const char* existing;
    std::uint64_t blocks, blockSize;
    std::uint32_t expected;
    std::size_t asked;  // how many paths were tried, the answering one included
  };
  // A missing path sends the question on to its parent. /race/not/yet/95LAUF.ZRK is asked as
  // itself, /race/not/yet, /race/not and /race, which makes 4 paths, and then 3 x 512 = 1536. A
  // relative path climbs as far as ".", an absolute one as far as "/".
  const Case cases[] = {
      {"/race/95LAUF.ZRK", "/race/95LAUF.ZRK", 10, 4096, 40960, 1},
      {"/race/not/yet/95LAUF.ZRK", "/race", 3, 512, 1536, 4},
      {"relative/there.zrk", ".", 7, 1000, 7000, 3},
      {"", ".", 1, 1, 1, 1},
      {"/race/x", "/race", 2'000'000, 4096, 4'294'967'295u, 2},   // 8 GB saturates
      {"/race/x", "/race", ~0ull, ~0ull, 4'294'967'295u, 2},      // the product itself would wrap
      {"/nowhere/x", "/elsewhere", 5, 5, 0, 3},                   // nothing answers up to the root
  };
  for (const auto& c : cases) {
    FakeFilesystem::reset(c.existing, c.blocks, c.blockSize);
    EXPECT_EQ(HostDisk(FakeFilesystem::query).freeBytes(c.path), c.expected) << c.path;
    EXPECT_EQ(FakeFilesystem::asked.size(), c.asked) << c.path;
    // Zero is expected just in the row where nothing answers, so there the walk must have ended at
    // the root.
    EXPECT_EQ(FakeFilesystem::asked.back(), c.expected == 0 ? "/" : c.existing) << c.path;
  }
}

TEST(HostDisk, AnotherRefusalThanAMissingPathGivesUnknown) {
  for (const int err : {EACCES, ELOOP, ENAMETOOLONG, EIO}) {
    // /race would answer 25 bytes, but the first path already fails with something other than
    // ENOENT, so the walk must stop there.
    FakeFilesystem::reset("/race", 5, 5, err);
    EXPECT_EQ(HostDisk(FakeFilesystem::query).freeBytes("/race/x/95LAUF.ZRK"), kUnknownFreeBytes) << err;
  }
}

TEST(HostDisk, TheHostsFilesystemAnswers) {
  test::TempWorkDir dir;
  dir.writeFile("ZRK.INI", "x");
  FilesystemSpace space;
  ASSERT_EQ(queryStatvfs(dir.path().c_str(), space), 0);
  EXPECT_GT(space.blockSize, 0u);
  EXPECT_EQ(queryStatvfs((dir.path() / "not-there").c_str(), space), ENOENT);
}

// Space that cannot be found out must not read as "too little space".
TEST(HostDisk, StatvfsRefusedForAnotherReasonGivesUnknown) {
  test::TempWorkDir dir;
  // The link points to itself, so resolving a path through it ends in ELOOP.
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
