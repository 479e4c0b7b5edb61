/*
 * Exercises loading and saving of the age-class table on real files in a temporary directory, with
 * a fake host that sets the free space and injects file faults, and a probe that records the
 * messages shown. The directory is set up before the calls, since they are given no path. Loading
 * has three results to compare: the return value, false where no file is found; customClasses,
 * true when the file defined classes; and the messages. Saving returns false when a step fails,
 * but true when space is short.
 */
#include "shell/age_class_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/file_bytes.h"
#include "support/fake_host.h"
#include "support/age_class_fixture.h"
#include "support/message_probe.h"

namespace zrk {
namespace {

std::string_view nameOf(const AgeClassTable& t, int i) { return text(t.slots[static_cast<std::size_t>(i)].name); }

// A missing file gives no bytes, so a comparison with the expected content fails instead of
// reading an empty optional.
std::vector<std::uint8_t> bytesOf(const std::optional<std::string>& s) {
  if (!s) return {};
  return {s->begin(), s->end()};
}
std::string asString(std::span<const std::uint8_t> b) { return {b.begin(), b.end()}; }

TEST(LoadAgeClasses, WithoutAFileTheBuiltInRuleAppliesSilently) {
  test::TempWorkDir dir;
  test::FakeHost fake;
  test::MessageProbe probe;
  AgeClassTable t = startupAgeClasses();
  // The flag starts true to show that loading clears it when there is no file.
  t.customClasses = true;
  EXPECT_FALSE(LoadAgeClasses(t, probe.context(), fake.files));
  EXPECT_FALSE(t.customClasses);
  EXPECT_TRUE(probe.messages().empty());
}

TEST(LoadAgeClasses, ReadsTheFileWhateverTheCaseOfItsName) {
  test::TempWorkDir dir;
  test::FakeHost fake;
  dir.writeFile("zrk.$$$", asString(test::validClassFile()));
  test::MessageProbe probe;
  AgeClassTable t = startupAgeClasses();
  EXPECT_TRUE(LoadAgeClasses(t, probe.context(), fake.files));
  EXPECT_TRUE(t.customClasses);
  EXPECT_EQ(nameOf(t, 30), "W30");
  EXPECT_TRUE(probe.messages().empty());
  EXPECT_EQ(probe.console.windowDepth(), 0);  // the notice is gone
}

// An empty file, or one that ends before its first class, defines nothing:
// the built-in rule applies without a word, as without a file.
TEST(LoadAgeClasses, AFileEndingBeforeItsFirstClassIsNoFault) {
  for (const std::string content : {"", "M 1"}) {
    test::TempWorkDir dir;
    test::FakeHost fake;
    dir.writeFile("ZRK.$$$", content);
    test::MessageProbe probe;
    AgeClassTable t = startupAgeClasses();
    EXPECT_TRUE(LoadAgeClasses(t, probe.context(), fake.files));
    EXPECT_FALSE(t.customClasses);
    EXPECT_TRUE(probe.messages().empty()) << content.size();
  }
}

// The explicit lengths keep the zero bytes in the contents, five bytes and seven. The result is
// true because a file was found, yet the built-in rule stays in force and the user is told.
TEST(LoadAgeClasses, ABadFileShowsMessage56) {
  struct Case {
    std::string content;
  } const cases[] = {{std::string("ERR!\0", 5)}, {std::string("M 1\0\0\x64\0", 7)}};
  for (const auto& c : cases) {
    test::TempWorkDir dir;
    test::FakeHost fake;
    dir.writeFile("ZRK.$$$", c.content);
    test::MessageProbe probe;
    AgeClassTable t = startupAgeClasses();
    EXPECT_TRUE(LoadAgeClasses(t, probe.context(), fake.files));
    EXPECT_FALSE(t.customClasses);
    EXPECT_EQ(probe.messages(), std::vector<int>{56});
  }
}

TEST(LoadAgeClasses, ADirectoryOfThatNameIsNoFile) {
  test::TempWorkDir dir;
  test::FakeHost fake;
  std::filesystem::create_directory(dir.path() / "ZRK.$$$");
  test::MessageProbe probe;
  AgeClassTable t = startupAgeClasses();
  EXPECT_FALSE(LoadAgeClasses(t, probe.context(), fake.files));
  EXPECT_TRUE(probe.messages().empty());
}

TEST(SaveAgeClasses, WritesTheTableAndReadsBackTheSame) {
  test::TempWorkDir dir;
  test::FakeHost fake;
  test::MessageProbe probe;
  fake.disk.available = 1000;  // exactly enough
  platform::Host host = fake.host();
  AgeClassTable t = startupAgeClasses();
  // Decoding a known file fills the table, so saving it must give back the same bytes. The later
  // load starts from a fresh table, so the maximum 45 must come from the file.
  EXPECT_EQ(decodeAgeClasses(test::validClassFile(), t), AgeClassRead::Defined);
  EXPECT_TRUE(SaveAgeClasses(t, probe.context(), host));
  const auto written = bytesOf(dir.readFile("ZRK.$$$"));
  EXPECT_EQ(written, test::validClassFile());
  EXPECT_EQ(dir.listing(), std::vector<std::string>{"ZRK.$$$"});
  EXPECT_TRUE(probe.messages().empty());
  AgeClassTable back = startupAgeClasses();
  EXPECT_TRUE(LoadAgeClasses(back, probe.context(), fake.files));
  EXPECT_EQ(nameOf(back, 44), "W44");
  EXPECT_EQ(back.slots[44].maxAge, 45);
}

// 999 is one below the 1000 that suffices above. The result true lets the caller go on as after a
// save, though the old content stays on disk.
TEST(SaveAgeClasses, TooLittleSpaceWritesNothingAndCountsAsDone) {
  test::TempWorkDir dir;
  test::FakeHost fake;
  dir.writeFile("ZRK.$$$", "old");
  fake.disk.available = 999;
  platform::Host host = fake.host();
  {
    test::MessageProbe probe;
    EXPECT_TRUE(SaveAgeClasses(startupAgeClasses(), probe.context(), host));
    EXPECT_EQ(probe.messages(), std::vector<int>{29});
  }
  {
    // A pending device error is shown instead of message 29.
    test::MessageProbe probe;
    probe.errors.record(2);
    EXPECT_TRUE(SaveAgeClasses(startupAgeClasses(), probe.context(), host));
    EXPECT_EQ(probe.messages(), std::vector<int>{2});
  }
  EXPECT_EQ(dir.readFile("ZRK.$$$"), "old");
}

// Whichever step fails, the old file keeps its content and no second file remains, even when a
// write breaks off: the new content takes the final name by the rename alone. EIO and ENOSPC give
// message 10, EROFS gives 0, and EACCES and EFBIG give 12.
TEST(SaveAgeClasses, AFailedWriteKeepsThePreviousFile) {
  using Step = platform::FileStep;
  struct Case {
    Step step;
    int err;
    std::size_t afterBytes;
    std::vector<int> messages;
    int skip = 0;  // the writes that get through first
  } const cases[] = {
      {Step::Create, EACCES, 0, {12}},  // an ordinary failure: the general message
      {Step::Create, EROFS, 0, {0}},
      {Step::Write, EIO, 0, {10}},     // the head step
      {Step::Write, ENOSPC, 100, {10}},  // the rest
      {Step::Write, EIO, 0, {10}, 1},    // the second write
      {Step::Write, EFBIG, 100, {12}},   // no device error
      {Step::Flush, ENOSPC, 0, {10}},
      {Step::Sync, EIO, 0, {10}},
      {Step::Close, EIO, 0, {10}},
      {Step::Rename, EACCES, 0, {12}},
  };
  for (const auto& c : cases) {
    test::TempWorkDir dir;
    test::FakeHost fake;
    dir.writeFile("ZRK.$$$", "previous content");
    test::MessageProbe probe;
    platform::Host host = fake.host();
    fake.files.inject({c.step, c.err, c.afterBytes, c.skip});
    EXPECT_FALSE(SaveAgeClasses(startupAgeClasses(), probe.context(), host)) << static_cast<int>(c.step);
    EXPECT_EQ(dir.readFile("ZRK.$$$"), "previous content") << static_cast<int>(c.step);
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"ZRK.$$$"}) << static_cast<int>(c.step);
    EXPECT_EQ(probe.messages(), c.messages) << static_cast<int>(c.step);
  }
}

}  // namespace
}  // namespace zrk
