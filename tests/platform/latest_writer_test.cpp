// The background writer of one file: flush waits for the write that runs.
#include "platform/latest_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "support/fake_host.h"

namespace zrk::platform {
namespace {

namespace fs = std::filesystem;

// Whether the directory holds anything besides the target: the atomic
// writer's temporary, while a write runs.
bool writeRunning(const fs::path& directory, const fs::path& target) {
  for (const auto& entry : fs::directory_iterator(directory))
    if (entry.path() != target) return true;
  return false;
}

TEST(LatestWriter, FlushWaitsForTheWriteInProgress) {
  test::TempWorkDir dir;
  const fs::path directory = dir.path() / "copy";
  fs::create_directory(directory);
  const fs::path target = directory / "STATE";
  LatestWriter writer(target);
  // Large enough that the write still runs when the writer is seen at it.
  const std::vector<std::uint8_t> image(32u << 20, 0x5A);
  writer.submit(image);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!writeRunning(directory, target) && writer.writes() == 0) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the write never started";
  }
  writer.flush();
  ASSERT_TRUE(fs::exists(target));
  EXPECT_EQ(fs::file_size(target), image.size());
  EXPECT_EQ(writer.writes(), 1);
  EXPECT_EQ(writer.failures(), 0);
}

}  // namespace
}  // namespace zrk::platform
