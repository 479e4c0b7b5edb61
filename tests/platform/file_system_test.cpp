// The file interface's contract, held by the host's file system (behind a
// test's faults) and by the in-memory one alike: what a fault at each named
// step leaves, reading, renaming, appending, listing and locks.
#include "platform/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/faulty_file_system.h"
#include "platform/host_file_system.h"
#include "platform/memory_file_system.h"
#include "support/fake_host.h"

namespace zrk::platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOld = "old settings";
// The length matters to the fault offsets below: 4 falls inside the head, kHead.size() + 3 = 13
// falls 3 bytes into the rest.
constexpr std::string_view kHead = "HEAD......";  // 10 bytes
constexpr std::string_view kRest = "the rest of the new file";

// The span borrows the text, which must outlive it; the callers here pass string literals.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// One implementation under test, with the means to set up and look at its files.
class Subject {
 public:
  virtual ~Subject() = default;
  // Tests reach the files through this interface, which can inject faults. The set-up and
  // inspection calls below go around it, so they neither trip an armed fault nor use one up.
  virtual FaultyFileSystem& files() = 0;
  virtual void put(const fs::path& file, std::string_view bytes) = 0;
  virtual void makeDirectory(const fs::path& dir) = 0;
  virtual void makeOther(const fs::path& path) = 0;  // a named pipe
  virtual std::optional<std::string> contents(const fs::path& file) = 0;
  virtual std::vector<std::string> names() = 0;    // of the working directory, sorted
  virtual long lockHolder() = 0;                   // the holder the next refused lock names
};

// Real files in a temporary directory. That directory is also the current one while dir_ lives,
// which is why the tests can use bare relative names such as ZRK.INI.
class HostSubject : public Subject {
 public:
  FaultyFileSystem& files() override { return files_; }
  void put(const fs::path& file, std::string_view bytes) override { dir_.writeFile(file, bytes); }
  void makeDirectory(const fs::path& dir) override { fs::create_directories(dir); }
  void makeOther(const fs::path& path) override { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }
  std::optional<std::string> contents(const fs::path& file) override { return dir_.readFile(file); }
  std::vector<std::string> names() override { return dir_.listing(); }
  long lockHolder() override { return ::getpid(); }  // the lock is this process's own

 private:
  test::TempWorkDir dir_;
  // files_ is built from host_, and members are initialised in the order of declaration, so host_
  // has to stay above it.
  HostFileSystem host_;
  FaultyFileSystem files_{host_};
};

// The in-memory system can be handed out as a FaultyFileSystem itself, so unlike the host's it
// needs no wrapper. Set-up goes to the store behind it.
class MemorySubject : public Subject {
 public:
  // No real process stands behind a lock in memory, so the number is made up; it must equal what
  // lockHolder returns.
  MemorySubject() { files_.files().setLockHolder(4711); }
  FaultyFileSystem& files() override { return files_; }
  void put(const fs::path& file, std::string_view bytes) override { files_.files().put(file, bytes); }
  void makeDirectory(const fs::path& dir) override { files_.files().makeDirectories(dir, 0755); }
  void makeOther(const fs::path& path) override { files_.files().putOther(path); }
  std::optional<std::string> contents(const fs::path& file) override { return files_.files().contents(file); }
  std::vector<std::string> names() override { return files_.files().names("."); }
  long lockHolder() override { return 4711; }

 private:
  MemoryFileSystem files_;
};

enum class Implementation { Host, Memory };

std::unique_ptr<Subject> make(Implementation implementation) {
  if (implementation == Implementation::Host) return std::make_unique<HostSubject>();
  return std::make_unique<MemorySubject>();
}

class FileSystemContract : public ::testing::TestWithParam<Implementation> {
 protected:
  void SetUp() override {
    // A fresh subject for each test, holding ZRK.INI alone. The expected name lists and the old
    // contents further down count on that.
    subject = make(GetParam());
    subject->put("ZRK.INI", kOld);
  }
  FaultyFileSystem& files() { return subject->files(); }

  // The program's save in its steps: create, head, check, rest, commit.
  bool save(const fs::path& target, DeviceErrors* recordTo = nullptr) {
    const auto file = files().create(target, recordTo);
    // The chain stops at the first step that fails, so commit is reached only after both writes
    // went through. Without a commit the target must stay as it was.
    return !file->failed() && file->write(kHead) && !file->failed() && file->write(kRest) && file->commit();
  }
  // Comparing the names as well as the contents catches a temporary file left behind by a save
  // that failed.
  void expectOldFileAloneLeft() {
    EXPECT_EQ(subject->contents("ZRK.INI"), std::string(kOld));
    EXPECT_EQ(subject->names(), std::vector<std::string>{"ZRK.INI"});
  }

  std::unique_ptr<Subject> subject;
  DeviceErrors errors;
};

TEST_P(FileSystemContract, ASaveReplacesTheTargetWhole) {
  ASSERT_TRUE(save("ZRK.INI", &errors));
  EXPECT_EQ(subject->contents("ZRK.INI"), std::string(kHead) + std::string(kRest));
  EXPECT_EQ(subject->names(), std::vector<std::string>{"ZRK.INI"});
  EXPECT_EQ(errors.pending(), kNoCriticalError);
}

TEST_P(FileSystemContract, AFaultAtAnyStepKeepsTheOldFileAndRecordsTheDeviceError) {
  struct Case {
    const char* what;
    FileStep step;
    int err;
    std::size_t afterBytes;
    int expectedCode;  // kNoCriticalError: an ordinary failure records nothing
  };
  // The codes follow the kind of error: EROFS gives 0, ENOMEDIUM 2, ENOSPC and EIO 10, while
  // EACCES and EPERM record nothing. The byte offset counts across writes: at 13 the head's 10
  // bytes pass and the rest fails after 3 more.
  const Case cases[] = {
      {"create, write-protected", FileStep::Create, EROFS, 0, 0},
      {"create, disk full", FileStep::Create, ENOSPC, 0, 10},
      {"create, no medium", FileStep::Create, ENOMEDIUM, 0, 2},
      {"create, refused", FileStep::Create, EACCES, 0, kNoCriticalError},
      {"first write, disk full", FileStep::Write, ENOSPC, 0, 10},
      {"inside the head", FileStep::Write, EIO, 4, 10},
      {"inside the rest", FileStep::Write, ENOSPC, kHead.size() + 3, 10},
      {"flush", FileStep::Flush, ENOSPC, 0, 10},
      {"sync", FileStep::Sync, EIO, 0, 10},
      {"close, a network file system's late error", FileStep::Close, EIO, 0, 10},
      {"rename, write-protected", FileStep::Rename, EROFS, 0, 0},
      {"rename, refused", FileStep::Rename, EPERM, 0, kNoCriticalError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Armed before create, because the first rows fail there already.
    files().inject({c.step, c.err, c.afterBytes});
    const auto file = files().create("ZRK.INI", &errors);
    // The steps of save() are spelled out here because the file object is still needed afterwards
    // for its error.
    EXPECT_FALSE(!file->failed() && file->write(kHead) && file->write(kRest) && file->commit());
    EXPECT_EQ(file->error(), c.err);
    // take must also clear the record: the row after "no medium" expects kNoCriticalError and
    // would otherwise still see the 2.
    EXPECT_EQ(errors.take(), c.expectedCode);
    // Nothing left armed shows that the save failed through the injected fault and not for some
    // other reason.
    EXPECT_EQ(files().faults().armed(), 0u);
    // The file object is still alive at this point, so the failing step itself must have cleaned
    // up; leaving that to the destructor would be too late.
    expectOldFileAloneLeft();
  }
}

TEST_P(FileSystemContract, AFailedWriteStaysFailedAndTheFaultFiresOnce) {
  files().inject({FileStep::Write, EIO, 2});
  const auto file = files().create("ZRK.INI", &errors);
  EXPECT_FALSE(file->write(kHead));
  EXPECT_FALSE(file->write(kRest));  // the fault has gone, the write stays failed
  EXPECT_FALSE(file->commit());
  EXPECT_EQ(errors.take(), 10);
  expectOldFileAloneLeft();
  // A new file starts without the old failure, and the single fault is used up, so the same target
  // can be saved again.
  EXPECT_TRUE(save("ZRK.INI"));
}

TEST_P(FileSystemContract, AFaultFiresAtTheWriteAndOnTheFileItNames) {
  // The third write call of ZRK.INI fails; other files and earlier writes go through.
  files().inject({FileStep::Write, ENOSPC, 0, 2, "ZRK.INI"});
  // This save makes two write calls. If they counted towards the two that the fault lets pass, the
  // first write of ZRK.INI below would already fail.
  ASSERT_TRUE(save("OTHER.INI"));
  const auto file = files().create("ZRK.INI", &errors);
  EXPECT_TRUE(file->write(kHead));
  EXPECT_TRUE(file->write(kRest));
  EXPECT_FALSE(file->write(kRest));
  EXPECT_FALSE(file->commit());
  EXPECT_EQ(subject->contents("ZRK.INI"), std::string(kOld));
  EXPECT_EQ(subject->names(), (std::vector<std::string>{"OTHER.INI", "ZRK.INI"}));
}

TEST_P(FileSystemContract, AFailedSaveWithoutAnOldFileLeavesNothing) {
  ASSERT_EQ(files().remove("ZRK.INI"), 0);
  // With no old file to fall back on, neither a half-made target nor a temporary file may appear.
  files().inject({FileStep::Sync, EIO});
  EXPECT_FALSE(save("ZRK.INI"));
  EXPECT_TRUE(subject->names().empty());
}

TEST_P(FileSystemContract, ReadingGivesTheBytesOrSaysWhyNot) {
  subject->makeDirectory("DIR");
  // Opening a named pipe for reading normally blocks until a writer comes, so read has to turn it
  // away or the test would hang.
  subject->makeOther("PIPE");
  struct Case {
    const char* what;
    const char* file;
    std::optional<FileFault> fault;
    ReadStatus status;
    int error;
    std::string bytes;
  };
  // A read error still hands over what arrived before it: the fault after 3 bytes leaves "old"
  // together with ReadError.
  const Case cases[] = {
      {"a file", "ZRK.INI", std::nullopt, ReadStatus::Ok, 0, "old s"},
      {"a missing file", "NONE.INI", std::nullopt, ReadStatus::CannotOpen, ENOENT, ""},
      {"a directory", "DIR", std::nullopt, ReadStatus::CannotOpen, EISDIR, ""},
      {"a named pipe", "PIPE", std::nullopt, ReadStatus::CannotOpen, EINVAL, ""},
      {"no permission", "ZRK.INI", FileFault{FileStep::Open, EACCES}, ReadStatus::CannotOpen, EACCES, ""},
      {"a read cut off", "ZRK.INI", FileFault{FileStep::Read, EIO, 3}, ReadStatus::ReadError, EIO, "old"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.fault) files().inject(*c.fault);
    // The limit of 5 cuts "old settings" to "old s", while length still reports the full 12 bytes,
    // so a caller can tell that there is more.
    const FileContents read = files().read(c.file, 5);
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.error, c.error);
    EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), c.bytes);
    if (c.status == ReadStatus::Ok) {
      EXPECT_EQ(read.length, kOld.size());
    }
  }
}

TEST_P(FileSystemContract, RenameReplacesOnlyWhenAllowed) {
  subject->put("ZRK.LST", "times");
  subject->put("ZRK.LST.unlesbar", "earlier");
  // Refused must leave both names untouched; the default used further down replaces an existing
  // target.
  EXPECT_EQ(files().rename("ZRK.LST", "ZRK.LST.unlesbar", Replace::Refused), EEXIST);
  EXPECT_EQ(subject->contents("ZRK.LST.unlesbar"), "earlier");
  EXPECT_EQ(files().rename("ZRK.LST", "ZRK.LST.unlesbar.2", Replace::Refused), 0);
  EXPECT_EQ(files().rename("ZRK.INI", "ZRK.LST.unlesbar"), 0);
  // Both sources are gone: ZRK.LST became the .2 file, and ZRK.INI took the place of the earlier
  // .unlesbar.
  EXPECT_EQ(subject->names(), (std::vector<std::string>{"ZRK.LST.unlesbar", "ZRK.LST.unlesbar.2"}));
  EXPECT_EQ(subject->contents("ZRK.LST.unlesbar"), std::string(kOld));
  EXPECT_EQ(files().rename("MISSING", "X"), ENOENT);
  files().inject({FileStep::Rename, EIO});
  EXPECT_EQ(files().rename("ZRK.LST.unlesbar", "X"), EIO);
}

TEST_P(FileSystemContract, AJournalGrowsByEachAppendAndTriesAgainAfterAFailure) {
  const auto journal = files().openAppend("JOURNAL", &errors);
  ASSERT_EQ(journal->error(), 0);
  EXPECT_TRUE(journal->append(bytesOf("one;")));
  // The fault hits the sync, after the bytes were written. So append returns false although "two;"
  // stays in the journal, and a caller that repeats the entry would have it there twice.
  files().inject({FileStep::Sync, EIO});
  EXPECT_FALSE(journal->append(bytesOf("two;")));
  EXPECT_EQ(journal->error(), EIO);
  EXPECT_EQ(errors.take(), 10);
  EXPECT_TRUE(journal->append(bytesOf("three;")));
  // A later success clears the error, unlike a file from create, where a failed write stays
  // failed.
  EXPECT_EQ(journal->error(), 0);
  EXPECT_EQ(subject->contents("JOURNAL"), "one;two;three;");
  subject->makeDirectory("DIR");
  EXPECT_EQ(files().openAppend("DIR", nullptr)->error(), EISDIR);
}

TEST_P(FileSystemContract, AListingNamesEveryEntryWithItsKind) {
  subject->makeDirectory("DIR");
  subject->makeOther("PIPE");
  DirectoryListing listing = files().list(".");
  ASSERT_EQ(listing.error, 0);
  // The interface promises no order for the entries, so they are sorted before being checked by
  // index: DIR, PIPE, then ZRK.INI from SetUp.
  std::sort(listing.entries.begin(), listing.entries.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  ASSERT_EQ(listing.entries.size(), 3u);
  EXPECT_EQ(listing.entries[0].name, "DIR");
  EXPECT_EQ(listing.entries[0].kind, EntryKind::Directory);
  EXPECT_EQ(listing.entries[1].kind, EntryKind::Other);
  EXPECT_EQ(listing.entries[2].kind, EntryKind::Regular);
  EXPECT_EQ(files().list("NONE").error, ENOENT);
  files().inject({FileStep::List, EIO});
  EXPECT_EQ(files().list(".").error, EIO);
}

TEST_P(FileSystemContract, ALockIsRefusedWhileHeldAndNamesItsHolder) {
  subject->makeDirectory("WORK");
  for (const bool directory : {false, true}) {
    SCOPED_TRACE(directory ? "a directory" : "a lock file");
    auto take = [&] { return directory ? files().lockDirectory("WORK") : files().lockFile("WORK.lock"); };
    LockResult first = take();
    ASSERT_TRUE(first.lock);
    // Asked for by the same process while first is held. A lock owned by the process as a whole
    // would be granted again, so it has to belong to the single acquisition.
    const LockResult second = take();
    EXPECT_FALSE(second.lock);
    EXPECT_EQ(second.error, EWOULDBLOCK);
    EXPECT_EQ(second.holder, subject->lockHolder());
    // Dropping the lock object is what releases it; the next take must then succeed at once.
    first.lock.reset();
    EXPECT_TRUE(take().lock);
  }
  // Releasing does not delete the lock file, and locking a directory adds no entry beside it.
  EXPECT_EQ(subject->names(), (std::vector<std::string>{"WORK", "WORK.lock", "ZRK.INI"}));
}

// The recovery copy is written by a thread of its own while the program
// saves: writes from several threads, faults armed among them, each land
// whole or fail whole, and each fault fires exactly once.
TEST_P(FileSystemContract, WritesFromSeveralThreadsAtOnceStayWhole) {
  constexpr int kThreads = 4;
  constexpr int kSaves = 25;
  constexpr int kFaults = 10;
  // Each fault is meant to spoil one save, since save stops at its first failed write. Of 4 x 25 =
  // 100 saves exactly 10 must therefore fail, whichever threads they hit.
  for (int i = 0; i < kFaults; ++i) files().inject({FileStep::Write, ENOSPC, 5});
  std::atomic<int> failed{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop goes on changing it; the references stay valid since
    // the threads are joined before the test ends.
    threads.emplace_back([&, t] {
      for (int n = 0; n < kSaves; ++n)
        if (!save("T" + std::to_string(t) + ".INI")) ++failed;
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failed.load(), kFaults);
  // Even if all 10 faults hit one thread, 15 of its 25 saves succeed, so each target must exist
  // and be whole.
  for (int t = 0; t < kThreads; ++t)
    EXPECT_EQ(subject->contents("T" + std::to_string(t) + ".INI"), std::string(kHead) + std::string(kRest));
}

// Runs every TEST_P above once per implementation; the last argument makes the test names end in
// Host or Memory instead of an index.
INSTANTIATE_TEST_SUITE_P(Implementations, FileSystemContract,
                         ::testing::Values(Implementation::Host, Implementation::Memory),
                         [](const auto& param) { return param.param == Implementation::Host ? "Host" : "Memory"; });

}  // namespace
}  // namespace zrk::platform
