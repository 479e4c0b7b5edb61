/*
 * Checks what CheckTargetFile decides before a file is written. A device error outranks the other
 * results, then missing space, then an existing file, and Ok is what remains. The tests work in a
 * temporary directory with a fake disk that reports a set number of free bytes, and a probe
 * collects the numbers of the messages shown.
 */
#include "app/program_file_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fake_host.h"
#include "support/message_probe.h"

namespace zrk {
namespace {

struct TargetCase {
  std::string name;
  long existingLength;  // -1: no file
  std::uint32_t freeBytes;
  std::uint32_t needed;
  CheckResult result;
};

TEST(CheckTargetFile, WeighsExistenceAndFreeSpace) {
  // Free space plus the old length is weighed against the need: 9000 + 10000 covers 18000, 8000 +
  // 10000 just does, 7000 + 10000 does not. In the last row a 32-bit sum would wrap to 9 and give
  // NoSpace.
  const TargetCase cases[] = {
      {"ABSENT", -1, 100, 0, CheckResult::Ok},
      {"ABSENT", -1, 100, 100, CheckResult::Ok},  // equal is enough
      {"ABSENT", -1, 99, 100, CheckResult::NoSpace},
      {"EMPTY", 0, 100, 0, CheckResult::Ok},      // an empty file counts as absent
      {"EMPTY", 0, 0, 1, CheckResult::NoSpace},
      {"OLD", 10000, 9000, 18000, CheckResult::Exists},  // the old length counts as free
      {"OLD", 10000, 8000, 18000, CheckResult::Exists},
      {"OLD", 10000, 7000, 18000, CheckResult::NoSpace},
      {"OLD", 10000, 0, 0, CheckResult::Exists},
      {"OLD", 10, 0xFFFFFFFFu, 0xFFFFFFFFu, CheckResult::Exists},  // no 32-bit wrap
  };
  for (const auto& c : cases) {
    test::TempWorkDir dir;
    // Written in lower case and checked in upper case, so the lookup has to ignore case; the name
    // in the table serves only as a label.
    if (c.existingLength >= 0) dir.writeFile("race.zrk", std::string(static_cast<std::size_t>(c.existingLength), 'x'));
    test::FakeHost fake;
    fake.disk.available = c.freeBytes;
    platform::Host host = fake.host();
    test::MessageProbe probe;
    EXPECT_EQ(CheckTargetFile("RACE.ZRK", c.needed, probe.context(), host), c.result)
        << c.name << ' ' << c.freeBytes << ' ' << c.needed;
    EXPECT_TRUE(probe.messages().empty());
  }
}

TEST(CheckTargetFile, ADeviceErrorTakesPrecedence) {
  test::TempWorkDir dir;
  dir.writeFile("RACE.ZRK", "x");
  test::FakeHost fake;
  // With no free space and an existing file, another result would come back if the device error
  // did not win.
  fake.disk.available = 0;
  platform::Host host = fake.host();
  {
    test::MessageProbe probe;  // another drive than C: is not ready
    EXPECT_EQ(CheckTargetFile("D:\\RACE.ZRK", 1000, probe.context(), host), CheckResult::DeviceError);
    EXPECT_EQ(probe.messages(), std::vector<int>{2});
  }
  {
    test::MessageProbe probe;
    probe.errors.record(10);
    EXPECT_EQ(CheckTargetFile("RACE.ZRK", 1000, probe.context(), host), CheckResult::DeviceError);
    EXPECT_EQ(probe.messages(), std::vector<int>{10});
  }
}

TEST(CheckTargetFile, AsksForTheFreeSpaceWhereTheFileWillBe) {
  test::TempWorkDir dir;
  std::filesystem::create_directory(dir.path() / "Sub");
  test::FakeHost fake;
  fake.disk.available = 5000;
  platform::Host host = fake.host();
  const test::FakeDisk& disk = fake.disk;
  test::MessageProbe probe;
  // The path asked about must carry the directory's real spelling, Sub, though the caller gives
  // SUB.
  EXPECT_EQ(CheckTargetFile("SUB\\NEW.ZRK", 100, probe.context(), host), CheckResult::Ok);
  ASSERT_EQ(disk.asked.size(), 1u);
  EXPECT_EQ(disk.asked[0].parent_path(), dir.path() / "Sub");
  disk.asked.clear();
  EXPECT_EQ(FreeSpaceOnCurrentDrive(disk), 5000u);
  ASSERT_EQ(disk.asked.size(), 1u);
  EXPECT_EQ(disk.asked[0], dir.path());
}

}  // namespace
}  // namespace zrk
