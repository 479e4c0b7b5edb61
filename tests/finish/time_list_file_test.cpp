// ZRK.LST loaded into the program's list and written back through the
// program-file writer: the repairs, the missing file, and every failure
// leaving the previous file as it was.
#include "finish/time_list_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/file_bytes.h"
#include "platform/atomic_file.h"
#include "support/fake_host.h"
#include "time_list_fixture.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using platform::FileFault;
using platform::FileStep;
using test::TimeListRun;

std::string head(int count, int cursor) {
  return {static_cast<char>(count & 0xFF), static_cast<char>((count >> 8) & 0xFF), static_cast<char>(cursor & 0xFF),
          static_cast<char>((cursor >> 8) & 0xFF)};
}

std::string entryBytes(std::string_view text) {
  std::string e(text);
  e.resize(kTimeListEntrySize, '\0');
  return e;
}

TEST(LoadTimeList, RepairsCountCursorAndUnterminatedEntries) {
  TimeListRun r;
  // Count 1200 and cursor 1500; the file holds 1200 entries, each 11 bytes
  // without a NUL.
  std::string file = head(1200, 1500);
  for (int k = 0; k < 1200; ++k) file += "ABCDEFGHIJK";
  r.t.dir.writeFile("ZRK.LST", file);
  LoadTimeList(r.t.program());
  const TimeList& list = r.t->timeList;
  EXPECT_EQ(list.timeListCount, 999);
  EXPECT_EQ(list.timeListCursor, 1);
  EXPECT_EQ(timeListEntryText(list, 999), "ABCDEFGHIJ");
  EXPECT_TRUE(r.t.messages().empty());
}

TEST(LoadTimeList, KeepsACursorWithinTheListAndReadsAShortFileAsFarAsItGoes) {
  TimeListRun r;
  r.t.dir.writeFile("ZRK.LST", head(5, 3) + entryBytes("00:01,00") + entryBytes("-TRENNER-") + "00:0");
  LoadTimeList(r.t.program());
  EXPECT_EQ(r.entries(), (std::vector<std::string>{"00:01,00", "-TRENNER-"}));
  EXPECT_EQ(r.t->timeList.timeListCursor, 3);
}

TEST(LoadTimeList, AMissingFileGivesAnEmptyListWithoutAMessage) {
  TimeListRun r;
  r.setList({"00:01,00"}, 2);
  LoadTimeList(r.t.program());
  EXPECT_EQ(r.t->timeList.timeListCount, 0);
  EXPECT_EQ(r.t->timeList.timeListCursor, 1);
  EXPECT_EQ(text(r.t->timeList.entry(1)), kBlankEntry);
  EXPECT_TRUE(r.t.messages().empty());
}

// A ZRK.LST that is there but cannot be read says so (message 11) and is not
// taken in part (writing the part back would cut the file short). A file is
// kept aside, so the times saved next do not take the times it may still
// hold; a directory or a pipe stays where it is, and the save then fails
// with its own message.
TEST(LoadTimeList, AnUnreadableFileShowsMessage11LeavesTheListEmptyAndKeepsTheFile) {
  const std::string old = head(2, 1) + entryBytes("00:01,00") + entryBytes("00:02,00");
  struct Case {
    const char* what;
    std::function<void(test::TempWorkDir&)> plant;
    std::optional<platform::FileFault> fault;
    bool keptAside;
  };
  const Case cases[] = {
      {"a read that fails", [&](test::TempWorkDir& d) { d.writeFile("ZRK.LST", old); },
       platform::FileFault{FileStep::Read, EIO, 18}, true},  // the head, one whole entry and a part
      {"no permission", [&](test::TempWorkDir& d) { d.writeFile("ZRK.LST", old); },
       platform::FileFault{FileStep::Open, EACCES}, true},
      {"a directory", [](test::TempWorkDir& d) { std::filesystem::create_directory(d.path() / "ZRK.LST"); },
       std::nullopt, false},
      {"a named pipe", [](test::TempWorkDir& d) { ASSERT_EQ(::mkfifo((d.path() / "ZRK.LST").c_str(), 0644), 0); },
       std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TimeListRun r;
    c.plant(r.t.dir);
    if (c.fault) r.t.fake.files.inject(*c.fault);
    r.t.backend.key(key::Enter);  // closes message 11
    LoadTimeList(r.t.program());
    EXPECT_EQ(r.t->timeList.timeListCount, 0);
    EXPECT_EQ(r.t.messages(), std::vector<int>{msg::ReadError});
    if (!c.keptAside) continue;
    appendTime(r.t->timeList, "00:09,00");
    ASSERT_TRUE(SaveTimeList(r.t.program()));
    EXPECT_EQ(r.t.dir.readFile("ZRK.LST.unlesbar"), old);
    EXPECT_EQ(r.t.dir.readFile("ZRK.LST")->size(), 4u + 11u);
  }
}

// Each unreadable ZRK.LST is kept beside the ones kept before, numbered.
TEST(LoadTimeList, ASecondUnreadableFileIsKeptBesideTheFirst) {
  TimeListRun r;
  r.t.dir.writeFile("ZRK.LST.unlesbar", "first");
  r.t.dir.writeFile("ZRK.LST.unlesbar.2", "second");
  for (const char* times : {"third", "fourth"}) {
    r.t.dir.writeFile("ZRK.LST", times);
    r.t.fake.files.inject({FileStep::Open, EACCES});
    r.t.backend.key(key::Enter);
    LoadTimeList(r.t.program());
  }
  EXPECT_EQ(r.t.messages(), (std::vector<int>{msg::ReadError, msg::ReadError}));
  EXPECT_EQ(r.t.dir.readFile("ZRK.LST.unlesbar"), "first");
  EXPECT_EQ(r.t.dir.readFile("ZRK.LST.unlesbar.2"), "second");
  EXPECT_EQ(r.t.dir.readFile("ZRK.LST.unlesbar.3"), "third");
  EXPECT_EQ(r.t.dir.readFile("ZRK.LST.unlesbar.4"), "fourth");
  EXPECT_FALSE(r.t.dir.readFile("ZRK.LST"));
}

TEST(SaveTimeList, WritesTheHeadAndTheEntriesNulPadded) {
  TimeListRun r;
  r.setList({"00:01,00", "-TRENNER-", "NEUE ZEIT"}, 2);
  ASSERT_TRUE(SaveTimeList(r.t.program()));
  EXPECT_EQ(r.t.dir.readFile("ZRK.LST"),
            head(3, 2) + entryBytes("00:01,00") + entryBytes("-TRENNER-") + entryBytes("NEUE ZEIT"));
  EXPECT_TRUE(r.t.messages().empty());
}

TEST(SaveTimeList, AFailureShowsItsMessageAndKeepsThePreviousFile) {
  struct Case {
    const char* name;
    std::uint32_t freeBytes;
    std::optional<FileFault> fault;
    int message;
  };
  // 3 entries need 11 x 3 + 10 = 43 bytes.
  constexpr std::uint32_t kPlenty = 0xFFFFFFFFu;
  const Case cases[] = {
      {"too little space", 42, std::nullopt, msg::NoSpace},
      {"not created", kPlenty, FileFault{FileStep::Create, EACCES}, msg::TimeListNotSaved},
      {"write-protected", kPlenty, FileFault{FileStep::Create, EROFS}, msg::WriteProtected},
      {"write error", kPlenty, FileFault{FileStep::Write, EIO}, msg::WriteError},
      {"head written, entries cut short", kPlenty, FileFault{FileStep::Write, ENOSPC, 20}, msg::WriteError},
      {"second write", kPlenty, FileFault{FileStep::Write, EIO, 0, 1}, msg::WriteError},
      {"write, no device error", kPlenty, FileFault{FileStep::Write, EFBIG, 20}, msg::TimeListNotSaved},
      {"flush", kPlenty, FileFault{FileStep::Flush, ENOSPC}, msg::WriteError},
      {"sync", kPlenty, FileFault{FileStep::Sync, EIO}, msg::WriteError},
      {"close", kPlenty, FileFault{FileStep::Close, EIO}, msg::WriteError},
      {"rename", kPlenty, FileFault{FileStep::Rename, EACCES}, msg::TimeListNotSaved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TimeListRun r;
    r.t.dir.writeFile("ZRK.LST", "previous");
    r.t.fake.disk.available = c.freeBytes;
    r.setList({"00:01,00", "00:02,00", "00:03,00"});
    r.t.backend.key(key::Enter);  // closes the message
    if (c.fault) r.t.fake.files.inject(*c.fault);
    EXPECT_FALSE(SaveTimeList(r.t.program()));
    EXPECT_EQ(r.t.messages(), std::vector<int>{c.message});
    EXPECT_EQ(r.t.dir.readFile("ZRK.LST"), "previous");
    EXPECT_EQ(r.t.dir.listing(), (std::vector<std::string>{"ZRK.INI", "ZRK.LST"}));
    EXPECT_EQ(r.t.fake.files.faults().armed(), 0u);
  }
}

TEST(SaveTimeList, EnoughSpaceIsElevenBytesAnEntryAndTen) {
  TimeListRun r;
  r.t.fake.disk.available = 43;
  r.setList({"00:01,00", "00:02,00", "00:03,00"});
  EXPECT_TRUE(SaveTimeList(r.t.program()));
  EXPECT_TRUE(r.t.messages().empty());
}

}  // namespace
}  // namespace zrk
