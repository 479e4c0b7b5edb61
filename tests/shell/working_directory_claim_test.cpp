/*
 * Checks the claim a program lays on its working directory, using a file system held in memory. A
 * claim carries a lock and a refusal text, which give three outcomes here: a lock without text for
 * a free directory, a text without lock when another program holds it, and neither when the file
 * system has no locks. The lock lasts as long as its claim, so the order in which claims are made
 * and dropped decides the result.
 */
#include "shell/working_directory_claim.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>

#include "platform/memory_file_system.h"

namespace zrk {
namespace {

using platform::FileFault;
using platform::FileStep;

TEST(ClaimWorkingDirectory, ASecondProgramIsToldWhoseDirectoryItIs) {
  struct Case {
    const char* what;
    bool heldByAnother;
    long holder;                     // the process the lock names
    std::optional<FileFault> fault;  // the lock cannot be taken at all
    bool locked;
    std::string refusal;
  };
  const Case cases[] = {
      {"a free directory", false, 0, std::nullopt, true, ""},
      {"held by process 4711", true, 4711, std::nullopt, false,
       "Im Verzeichnis /race arbeitet schon ein anderes ZRK (Prozess 4711). Dort darf nur eines arbeiten."},
      {"held by a process that cannot be named", true, 0, std::nullopt, false,
       "Im Verzeichnis /race arbeitet schon ein anderes ZRK (Prozess unbekannt). Dort darf nur eines arbeiten."},
      // A file system without locks: the program runs, as it always could.
      {"no locks here", false, 0, FileFault{FileStep::Lock, ENOLCK}, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::MemoryFileSystem files;
    files.files().makeDirectories("/race", 0755);
    files.files().setLockHolder(c.holder);
    // Declared outside the if so that the first lock is still held when the claim is made.
    std::unique_ptr<platform::HeldLock> first;
    if (c.heldByAnother) first = files.lockDirectory("/race").lock;
    if (c.fault) files.inject(*c.fault);
    const DirectoryClaim claim = ClaimWorkingDirectory(files, "/race");
    EXPECT_EQ(claim.lock != nullptr, c.locked);
    EXPECT_EQ(claim.refusal, c.refusal);
    EXPECT_EQ(files.files().names("/race"), std::vector<std::string>{}) << "nothing is made in the directory";
  }
}

TEST(ClaimWorkingDirectory, TheDirectoryIsFreeAgainWhenTheFirstProgramEnds) {
  platform::MemoryFileSystem files;
  files.files().makeDirectories("/race", 0755);
  // Kept in an optional so that reset() can end the first claim, and with it the lock, in
  // mid-test.
  std::optional<DirectoryClaim> first = ClaimWorkingDirectory(files, "/race");
  ASSERT_TRUE(first->lock);
  EXPECT_FALSE(ClaimWorkingDirectory(files, "/race").refusal.empty());
  first.reset();
  EXPECT_TRUE(ClaimWorkingDirectory(files, "/race").lock);
}

}  // namespace
}  // namespace zrk
