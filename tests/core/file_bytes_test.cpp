#include "core/file_bytes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/fake_host.h"

namespace zrk {
namespace {

TEST(FileBytes, ReadsAtMostTheLimitAndReportsTheLength) {
  test::TempWorkDir dir;
  dir.writeFile("F.BIN", std::string(1000, 'q'));
  platform::DeviceErrors errors;
  const FileBytes f = readFileBytes(dir.path() / "F.BIN", 378, errors);
  EXPECT_EQ(f.status, FileRead::Ok);
  EXPECT_EQ(f.bytes.size(), 378u);
  EXPECT_EQ(f.length, 1000u);
  EXPECT_EQ(existingFileLength(dir.path() / "F.BIN", errors), 1000u);
  EXPECT_EQ(errors.pending(), platform::kNoCriticalError);
}

TEST(FileBytes, OnlyRegularFilesAreRead) {
  test::TempWorkDir dir;
  platform::DeviceErrors errors;
  std::filesystem::create_directory(dir.path() / "DIR");
  ASSERT_EQ(::mkfifo((dir.path() / "PIPE").c_str(), 0600), 0);
  for (const char* name : {"MISSING", "DIR", "PIPE"}) {
    // A pipe without a writer would block an ordinary open for ever.
    const FileBytes f = readFileBytes(dir.path() / name, 100, errors);
    EXPECT_EQ(f.status, FileRead::CannotOpen) << name;
    EXPECT_EQ(existingFileLength(dir.path() / name, errors), 0u) << name;
  }
  EXPECT_EQ(errors.pending(), platform::kNoCriticalError);
}

}  // namespace
}  // namespace zrk
