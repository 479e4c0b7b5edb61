#include "app/recovery_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/recovery_image.h"
#include "support/fake_host.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> fileBytes(const fs::path& path) {
  std::vector<std::uint8_t> bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<std::uint8_t>(c));
    std::fclose(f);
  }
  return bytes;
}

TEST(RecoveryCopy, WritesTheLatestStateAndOnlyWhenItChanged) {
  test::TempWorkDir dir;
  const fs::path recovery = dir.path() / "recovery";
  auto copy = RecoveryCopy::open(recovery);
  ASSERT_NE(copy, nullptr);
  auto store = std::make_unique<EventStore>();
  TimeList times;
  store->count = 1;
  store->record(1).STNR = 7;
  copy->update(*store, times);
  copy->flush();
  EXPECT_EQ(fileBytes(copy->file()), encodeRecoveryImage(*store, times));
  // Nothing changed: no second write (the copy, taken away, is not made again).
  fs::remove(copy->file());
  copy->update(*store, times);
  copy->flush();
  EXPECT_FALSE(fs::exists(copy->file()));
  store->record(1).STNR = 8;
  copy->update(*store, times);
  copy->flush();
  EXPECT_EQ(fileBytes(copy->file()), encodeRecoveryImage(*store, times));

  for (int k = 2; k <= 20; ++k) {  // a burst: the last state is what stands
    store->count = static_cast<std::int16_t>(k);
    store->record(k).STNR = static_cast<std::int16_t>(k);
    copy->update(*store, times);
  }
  copy->flush();
  EXPECT_EQ(fileBytes(copy->file()), encodeRecoveryImage(*store, times));

  const fs::path file = copy->file();
  copy->remove();
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(fs::is_empty(recovery));
}

// A copy is left over only when the program that owned it no longer holds
// its lock; the newest left-over copy is offered first.
TEST(RecoveryCopy, OnlyCopiesWithoutARunningOwnerAreLeftOver) {
  test::TempWorkDir dir;
  const fs::path recovery = dir.path() / "recovery";
  auto running = RecoveryCopy::open(recovery);
  ASSERT_NE(running, nullptr);
  auto store = std::make_unique<EventStore>();
  TimeList times;
  running->update(*store, times);
  running->flush();
  EXPECT_FALSE(FindLeftOverCopy(recovery).has_value());  // its owner runs

  dir.writeFile(recovery / "copy-1-1.zrk", "old");
  dir.writeFile(recovery / "copy-2-2.zrk", "new");
  fs::last_write_time(recovery / "copy-1-1.zrk", fs::file_time_type::clock::now() - std::chrono::hours(1));
  std::optional<LeftOverCopy> found = FindLeftOverCopy(recovery);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->file.filename(), "copy-2-2.zrk");
  // While it is being handled, no other program finds it.
  std::optional<LeftOverCopy> second = FindLeftOverCopy(recovery);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->file.filename(), "copy-1-1.zrk");

  ASSERT_TRUE(KeepAsBackup(*found, "20261224-101500"));
  EXPECT_TRUE(fs::exists(recovery / "kept-20261224-101500-copy-2-2.zrk"));
  EXPECT_FALSE(fs::exists(recovery / "copy-2-2.lock"));
  DiscardLeftOver(*second);
  EXPECT_FALSE(fs::exists(recovery / "copy-1-1.zrk"));
  EXPECT_FALSE(FindLeftOverCopy(recovery).has_value());  // a kept copy is not offered again
}

TEST(RecoveryCopy, AnUnusableDirectoryRunsWithout) {
  test::TempWorkDir dir;
  dir.writeFile("blocked", "a file where the directory would be");
  EXPECT_EQ(RecoveryCopy::open(dir.path() / "blocked"), nullptr);
  EXPECT_EQ(RecoveryCopy::open(""), nullptr);
}

}  // namespace
}  // namespace zrk
