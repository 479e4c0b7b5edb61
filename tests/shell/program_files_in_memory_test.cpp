// The whole program on the in-memory file system: start-up, saving the
// event, the times list and the age classes, reopening, and the end. Every
// program file lands in memory and none on the disk, so no part of the
// program reads or writes its files past the host's file interface.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "core/time_list.h"
#include "finish/time_list_file.h"
#include "shell/age_class_file.h"
#include "shell/event_file_commands.h"
#include "shell/startup.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::TestProgram;

TEST(ProgramFilesInMemory, EveryProgramFileGoesThroughTheFileInterface) {
  TestProgram t({.filesInMemory = true});
  platform::MemoryTree& memory = t.fake.memoryFiles;
  t.startUp();
  t.addRecord(101, "Meier");
  t.addRecord(102, "Huber");
  t.name("LAUF");
  ASSERT_TRUE(SaveEventFile(t.program()));
  appendTime(t->timeList, "00:12,34");
  ASSERT_TRUE(SaveTimeList(t.program()));
  ASSERT_TRUE(SaveAgeClasses(t->ageClasses, t->messages(), t.host));
  Shutdown(t.program());
  EXPECT_TRUE(t.messages().empty());

  EXPECT_EQ(memory.names(t.dir.path()),
            (std::vector<std::string>{"DRUCKER.INI", "LAUF.ZRK", "ZRK.$$$", "ZRK.INI", "ZRK.LST"}));
  EXPECT_TRUE(t.dir.listing().empty()) << "a program file was written past the file interface";

  // Read back from memory, as the disk would give them.
  t->store.count = 0;
  t.name("LAUF");
  ASSERT_TRUE(OpenEventFile(t.program(), ""));
  EXPECT_EQ(t->store.count, 2);
  LoadTimeList(t.program());
  EXPECT_EQ(t->timeList.timeListCount, 1);
}

TEST(ProgramFilesInMemory, AFaultInTheMemoryFilesKeepsThePreviousEventFile) {
  TestProgram t({.filesInMemory = true});
  platform::MemoryTree& memory = t.fake.memoryFiles;
  memory.put(t.dir.path() / "LAUF.ZRK", "the previous save");
  t.addRecord(101, "Meier");
  t.name("LAUF");
  t.fake.files.inject({platform::FileStep::Write, ENOSPC, 100, 0, "LAUF.ZRK"});
  t.backend.key(key::Enter);  // closes message 10
  EXPECT_FALSE(SaveEventFile(t.program()));
  EXPECT_EQ(t.messages(), std::vector<int>{10});
  EXPECT_EQ(memory.contents(t.dir.path() / "LAUF.ZRK"), "the previous save");
}

}  // namespace
}  // namespace zrk
