#include "app/recovery_copy.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "core/recovery_image.h"
#include "core/recovery_journal.h"
#include "platform/faulty_file_system.h"
#include "platform/host_file_system.h"
#include "support/fake_host.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using platform::FileStep;

// The host's files, behind the faults a test arms.
struct Files {
  platform::HostFileSystem host;
  platform::FaultyFileSystem faulty{host};
};

// Short waits, so that the retry and the fold after a pause can be watched.
constexpr platform::WriterTiming kQuick{.retry = 50ms, .settle = 150ms};

std::vector<std::uint8_t> fileBytes(const fs::path& path) {
  std::vector<std::uint8_t> bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<std::uint8_t>(c));
    std::fclose(f);
  }
  return bytes;
}

struct Race {
  std::unique_ptr<EventStore> store = std::make_unique<EventStore>();
  TimeList times;
  std::vector<std::uint8_t> image() const { return encodeRecoveryImage(*store, times); }
};

Race fieldOf(int entrants) {
  Race r;
  for (int k = 1; k <= entrants; ++k) {
    r.store->record(k).STNR = static_cast<std::int16_t>(k);
    setText(r.store->record(k).NAME, "Teilnehmer");
  }
  r.store->count = static_cast<std::int16_t>(entrants);
  return r;
}

// The image the copy on disk stands for, image and journal read together.
std::vector<std::uint8_t> standsFor(const fs::path& file) {
  JournalReplay replay;
  if (replayRecoveryCopy(fileBytes(file), replay) != ReplayResult::Ok) return {};
  return replay.image;
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds bound = 3s) {
  const auto until = std::chrono::steady_clock::now() + bound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

TEST(RecoveryCopy, EachChangeIsAJournalEntryFoldedIntoANewImageOnceTheInputPauses) {
  test::TempWorkDir dir;
  Files files;
  auto copy = RecoveryCopy::open(files.faulty, dir.path() / "recovery", kQuick);
  ASSERT_NE(copy, nullptr);
  Race race = fieldOf(900);
  copy->update(*race.store, race.times);
  copy->flush();
  const std::size_t imageSize = fileBytes(copy->file()).size();
  ASSERT_EQ(fileBytes(copy->file()), race.image());
  // Nothing changed: nothing is written (the copy, taken away, is not made again).
  fs::remove(copy->file());
  copy->update(*race.store, race.times);
  copy->flush();
  EXPECT_FALSE(fs::exists(copy->file()));
  appendTime(race.times, "1:00:00,00");
  copy->update(*race.store, race.times);
  copy->flush();
  ASSERT_EQ(fileBytes(copy->file()), race.image());  // a whole image where none stood

  for (int i = 1; i <= 20; ++i) {
    appendTime(race.times, "1:00:00,00");
    copy->update(*race.store, race.times);
    copy->flush();
    // On disk at once, for a few dozen bytes each.
    ASSERT_EQ(standsFor(copy->file()), race.image()) << i;
    EXPECT_LE(fileBytes(copy->file()).size(), imageSize + static_cast<std::size_t>(i) * (11 + 80)) << i;
  }
  // The input pauses: image and journal become one new image.
  ASSERT_TRUE(waitFor([&] { return fileBytes(copy->file()) == race.image(); }));
  copy->remove();
  EXPECT_TRUE(fs::is_empty(dir.path() / "recovery"));
}

// A write that failed is tried again until one succeeds, with the newest
// state, also when the state handed over next is the same; the copy says
// so once for each time it stops working.
TEST(RecoveryCopy, AFailedWriteIsTriedAgainUntilTheStateIsOnDisk) {
  struct Case {
    const char* what;
    std::function<void(platform::FaultyFileSystem&)> fault;
    // A sync that fails leaves the bytes written in doubt: the copy stands
    // for the old state or the new one, never for anything else.
    bool maybeNew = false;
  };
  const Case cases[] = {
      {"an append cut short by a full disk, then no room for an image",
       [](platform::FaultyFileSystem& f) {
         f.inject({FileStep::Write, ENOSPC, 5});
         f.inject({FileStep::Create, ENOSPC, 0, 1});  // the append's open goes through
       }},
      {"no room for the append nor for a new image",
       [](platform::FaultyFileSystem& f) {
         f.inject({FileStep::Create, ENOSPC});
         f.inject({FileStep::Write, ENOSPC, 100});
       }},
      {"neither can be synced",
       [](platform::FaultyFileSystem& f) {
         f.inject({FileStep::Sync, EIO});
         f.inject({FileStep::Sync, EIO});
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempWorkDir dir;
    Files files;
    auto copy = RecoveryCopy::open(files.faulty, dir.path() / "recovery", {.retry = 10min, .settle = 10min});
    Race race = fieldOf(50);
    copy->update(*race.store, race.times);
    copy->flush();
    ASSERT_TRUE(copy->working());
    const std::vector<std::uint8_t> before = race.image();

    // (A flush would try again at once: the test waits for the failure.)
    c.fault(files.faulty);
    appendTime(race.times, "0:20:00");
    copy->update(*race.store, race.times);
    ASSERT_TRUE(waitFor([&] { return !copy->working(); }));
    const std::vector<std::uint8_t> stands = standsFor(copy->file());
    if (c.maybeNew && stands == race.image()) {
      SUCCEED();
    } else {
      EXPECT_EQ(stands, before);  // the old state stands whole
    }
    EXPECT_TRUE(copy->takeNewProblem());
    EXPECT_FALSE(copy->takeNewProblem());  // once

    // The disk is healthy again; nothing changed in the race meanwhile.
    copy->update(*race.store, race.times);
    copy->flush();
    EXPECT_EQ(standsFor(copy->file()), race.image());
    EXPECT_TRUE(copy->working());

    // The next outage is said again.
    files.faulty.inject({FileStep::Create, ENOSPC});
    files.faulty.inject({FileStep::Create, ENOSPC});
    appendTime(race.times, "0:20:01");
    copy->update(*race.store, race.times);
    ASSERT_TRUE(waitFor([&] { return !copy->working(); }));
    EXPECT_TRUE(copy->takeNewProblem());
    files.faulty.faults().clear();
  }
}

TEST(RecoveryCopy, AFailedWriteIsTriedAgainWithoutANewChange) {
  test::TempWorkDir dir;
  Files files;
  auto copy = RecoveryCopy::open(files.faulty, dir.path() / "recovery", kQuick);
  Race race = fieldOf(10);
  copy->update(*race.store, race.times);
  copy->flush();
  files.faulty.inject({FileStep::Create, ENOSPC});
  files.faulty.inject({FileStep::Create, ENOSPC});
  appendTime(race.times, "0:20:00");
  copy->update(*race.store, race.times);
  EXPECT_TRUE(waitFor([&] { return copy->working() && standsFor(copy->file()) == race.image(); }));
}

// Whichever step of the copy's two writes fails (a whole new image, or an
// entry appended to the journal behind the image), the copy on disk still
// stands for the race as it was before the change: the previous image with
// its journal. Only a sync that failed leaves the bytes in doubt: the copy
// then stands for the race as it was or as it is, never for anything else.
// An append that fails is made good by a whole image; only when that fails
// too has the copy stopped working, which is said once. The next write that
// succeeds brings the copy up to date and leaves no temporary file.
TEST(RecoveryCopy, AFailureAtAnyStepOfAWriteNeverLosesThePreviousCopy) {
  struct Case {
    const char* what;
    bool wholeImage;  // the change is too big for a journal entry
    std::vector<platform::FileFault> faults;
    bool outage;
    bool maybeNew = false;
  };
  const platform::FileFault imageNotInPlace{FileStep::Rename, EIO};  // only a new image is renamed
  const Case cases[] = {
      {"image: create", true, {{FileStep::Create, ENOSPC}}, true},
      {"image: the first write", true, {{FileStep::Write, EIO}}, true},
      {"image: a write cut short", true, {{FileStep::Write, ENOSPC, 1000}}, true},
      {"image: flush", true, {{FileStep::Flush, ENOSPC}}, true},
      {"image: sync", true, {{FileStep::Sync, EIO}}, true},
      {"image: close", true, {{FileStep::Close, EIO}}, true},
      {"image: rename", true, {{FileStep::Rename, EIO}}, true},
      {"journal: open for appending", false, {{FileStep::Create, ENOSPC}}, false},
      {"journal: nothing appended", false, {{FileStep::Write, ENOSPC}}, false},
      {"journal: append cut short", false, {{FileStep::Write, ENOSPC, 5}}, false},
      {"journal: sync", false, {{FileStep::Sync, EIO}}, false},
      {"journal and image: open for appending", false, {{FileStep::Create, ENOSPC}, imageNotInPlace}, true},
      {"journal and image: nothing appended", false, {{FileStep::Write, ENOSPC}, imageNotInPlace}, true},
      {"journal and image: append cut short", false, {{FileStep::Write, ENOSPC, 5}, imageNotInPlace}, true},
      {"journal and image: sync", false, {{FileStep::Sync, EIO}, imageNotInPlace}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempWorkDir dir;
    Files files;
    const fs::path recovery = dir.path() / "recovery";
    auto copy = RecoveryCopy::open(files.faulty, recovery, {.retry = 10min, .settle = 10min});
    // The previous copy: an image and one journal entry behind it.
    Race race = fieldOf(200);
    copy->update(*race.store, race.times);
    copy->flush();
    const std::size_t imageSize = fileBytes(copy->file()).size();
    appendTime(race.times, "0:20:00");
    copy->update(*race.store, race.times);
    copy->flush();
    const std::vector<std::uint8_t> before = race.image();
    ASSERT_GT(fileBytes(copy->file()).size(), imageSize);
    ASSERT_EQ(standsFor(copy->file()), before);
    const std::vector<std::string> names = test::namesIn(recovery);
    ASSERT_EQ(names.size(), 2u);  // the copy and its lock file

    if (c.wholeImage) {
      for (int k = 1; k <= race.store->count; ++k) setText(race.store->record(k).NAME, "Umbenannt im Ziel");
      ASSERT_TRUE(encodeJournalEntry(before, race.image(), 2).empty());
    } else {
      appendTime(race.times, "0:20:05");
    }
    for (const platform::FileFault& f : c.faults) files.faulty.inject(f);
    copy->update(*race.store, race.times);
    // (A flush would hurry the retry of a write that failed: the test waits
    // for the failure instead.)
    if (c.outage) {
      ASSERT_TRUE(waitFor([&] { return !copy->working(); }));
    } else {
      copy->flush();
    }
    EXPECT_EQ(files.faulty.faults().armed(), 0u) << "a fault was not reached";
    const std::vector<std::uint8_t> stands = standsFor(copy->file());
    if (!c.outage || (c.maybeNew && stands == race.image())) {
      EXPECT_EQ(stands, race.image());
    } else {
      EXPECT_EQ(stands, before);
    }
    EXPECT_EQ(copy->working(), !c.outage);
    EXPECT_EQ(copy->takeNewProblem(), c.outage);
    EXPECT_FALSE(copy->takeNewProblem());
    EXPECT_EQ(test::namesIn(recovery), names);

    // The disk is healthy again: the copy catches up, the race unchanged.
    copy->update(*race.store, race.times);
    copy->flush();
    EXPECT_EQ(standsFor(copy->file()), race.image());
    EXPECT_TRUE(copy->working());
    EXPECT_FALSE(copy->takeNewProblem());
    EXPECT_EQ(test::namesIn(recovery), names);
  }
}

// The fold of image and journal into a new image, once the input pauses, is
// the image write too: whichever step of it fails, image and journal stay,
// the copy still stands for the race, nothing needs saying, and the fold is
// tried again after the next pause.
TEST(RecoveryCopy, AFoldThatFailsKeepsImageAndJournal) {
  struct Case {
    const char* what;
    FileStep step;
    int err;
    int skip;  // the append before the fold reaches the step once
  };
  const Case cases[] = {
      {"create", FileStep::Create, ENOSPC, 1}, {"write", FileStep::Write, ENOSPC, 1},
      {"flush", FileStep::Flush, EIO, 0},      {"sync", FileStep::Sync, EIO, 1},
      {"close", FileStep::Close, EIO, 0},      {"rename", FileStep::Rename, EIO, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempWorkDir dir;
    Files files;
    const fs::path recovery = dir.path() / "recovery";
    auto copy = RecoveryCopy::open(files.faulty, recovery, kQuick);
    Race race = fieldOf(20);
    copy->update(*race.store, race.times);
    copy->flush();
    const std::size_t imageSize = fileBytes(copy->file()).size();
    files.faulty.inject({c.step, c.err, 0, c.skip});
    appendTime(race.times, "0:20:00");
    copy->update(*race.store, race.times);
    copy->flush();
    ASSERT_TRUE(waitFor([&] { return files.faulty.faults().armed() == 0; }));
    EXPECT_GT(fileBytes(copy->file()).size(), imageSize);
    EXPECT_EQ(standsFor(copy->file()), race.image());
    EXPECT_TRUE(copy->working());
    EXPECT_FALSE(copy->takeNewProblem());
    EXPECT_TRUE(waitFor([&] { return fileBytes(copy->file()) == race.image(); }));
    EXPECT_EQ(test::namesIn(recovery).size(), 2u);  // the copy and its lock file
  }
}

// The directory cannot be used at first: the copy says so, and is written
// once the directory can be used.
TEST(RecoveryCopy, ADirectoryThatCannotBeUsedIsTriedAgain) {
  struct Case {
    const char* what;
    fs::path blocked;  // a regular file here, relative to the working directory
    fs::path recovery;
  };
  const Case cases[] = {
      {"a file where the directory would be", "recovery", "recovery"},
      {"a file where a directory above would be", "state", "state/zrk/recovery"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempWorkDir dir;
    Files files;
    dir.writeFile(c.blocked, "a file");
    auto copy = RecoveryCopy::open(files.faulty, dir.path() / c.recovery, kQuick);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->working());
    EXPECT_TRUE(copy->takeNewProblem());
    Race race = fieldOf(3);
    copy->update(*race.store, race.times);
    copy->flush();
    EXPECT_FALSE(copy->takeNewProblem());  // still the same outage

    fs::remove(dir.path() / c.blocked);
    EXPECT_TRUE(waitFor([&] { return copy->working() && fileBytes(copy->file()) == race.image(); }));
  }
  Files files;
  EXPECT_EQ(RecoveryCopy::open(files.faulty, ""), nullptr);
}

// The copy holds names, addresses and years of birth: whatever the umask,
// the directories made for it are 0700 and the copy is 0600, also once a
// new image replaced the first.
TEST(RecoveryCopy, TheDirectoriesAndTheCopyAreTheUsersAlone) {
  for (const mode_t umaskBits : {mode_t{022}, mode_t{0}, mode_t{077}}) {
    SCOPED_TRACE(umaskBits);
    test::TempWorkDir dir;
    Files files;
    const mode_t previous = ::umask(umaskBits);
    const fs::path recovery = dir.path() / "state" / "zrk" / "recovery";
    auto copy = RecoveryCopy::open(files.faulty, recovery, kQuick);
    Race race = fieldOf(3);
    copy->update(*race.store, race.times);
    copy->flush();
    appendTime(race.times, "0:20:00");
    copy->update(*race.store, race.times);
    ASSERT_TRUE(waitFor([&] { return fileBytes(copy->file()) == race.image(); }));  // folded
    ::umask(previous);
    const auto mode = [](const fs::path& p) {
      struct stat st {};
      ::stat(p.c_str(), &st);
      return st.st_mode & 07777;
    };
    for (const fs::path& made : {dir.path() / "state", dir.path() / "state" / "zrk", recovery})
      EXPECT_EQ(mode(made), 0700u) << made;
    EXPECT_EQ(mode(copy->file()), 0600u);
  }
}

// A copy is left over only when the program that owned it no longer holds
// its lock; the newest left-over copy is offered first.
TEST(RecoveryCopy, OnlyCopiesWithoutARunningOwnerAreLeftOver) {
  test::TempWorkDir dir;
  Files files;
  const fs::path recovery = dir.path() / "recovery";
  auto running = RecoveryCopy::open(files.faulty, recovery);
  ASSERT_NE(running, nullptr);
  Race race = fieldOf(0);
  running->update(*race.store, race.times);
  running->flush();
  EXPECT_FALSE(FindLeftOverCopy(files.faulty, recovery).has_value());  // its owner runs

  dir.writeFile(recovery / "copy-1-1.zrk", "old");
  dir.writeFile(recovery / "copy-2-2.zrk", "new");
  fs::last_write_time(recovery / "copy-1-1.zrk", fs::file_time_type::clock::now() - std::chrono::hours(1));
  std::optional<LeftOverCopy> found = FindLeftOverCopy(files.faulty, recovery);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->file.filename(), "copy-2-2.zrk");
  // While it is being handled, no other program finds it.
  std::optional<LeftOverCopy> second = FindLeftOverCopy(files.faulty, recovery);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->file.filename(), "copy-1-1.zrk");

  ASSERT_TRUE(KeepAsBackup(files.faulty, *found, "20261224-101500"));
  EXPECT_TRUE(fs::exists(recovery / "kept-20261224-101500-copy-2-2.zrk"));
  EXPECT_FALSE(fs::exists(recovery / "copy-2-2.lock"));
  // Taken over: renamed to the running program's own name in one step.
  ASSERT_TRUE(running->takeOver(*second));
  EXPECT_FALSE(fs::exists(recovery / "copy-1-1.zrk"));
  EXPECT_FALSE(fs::exists(recovery / "copy-1-1.lock"));
  EXPECT_EQ(fileBytes(running->file()), std::vector<std::uint8_t>({'o', 'l', 'd'}));
  EXPECT_FALSE(FindLeftOverCopy(files.faulty, recovery).has_value());  // a kept copy is not offered again

  // The next write puts this program's own image in its place.
  running->update(*race.store, race.times);
  running->flush();
  EXPECT_EQ(fileBytes(running->file()), race.image());
}

// Temporary files of writes cut short hold participant data: they go once
// the program they belong to no longer runs, and nothing else goes with them.
TEST(RecoveryCopy, TheTemporaryFilesOfCopiesWhoseLockIsFreeAreCleared) {
  test::TempWorkDir dir;
  Files files;
  const fs::path recovery = dir.path() / "recovery";
  auto running = RecoveryCopy::open(files.faulty, recovery);
  const std::string runningName = running->file().filename().string();
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  struct Case {
    std::string name;
    bool cleared;
  };
  const Case cases[] = {
      {".copy-1-1.zrk.zrk-AbC123", true},      // its copy's lock is free
      {".copy-3-3.zrk.zrk-XyZ789", true},      // no lock file at all: its program ended
      {"." + runningName + ".zrk-Qwe456", false},  // the running program's own
      {"copy-1-1.zrk", false},                 // a left-over copy is offered, not cleared
      {"copy-1-1.lock", false},                // with its lock file
      {"copy-4-4.lock", true},                 // a lock file without a copy, long free
      {"kept-20261224-101500-copy-5-5.zrk", false},
      {".copy-1-1.zrk.zrk-AbC12", false},      // not a name the writer gives
      {"notes.txt", false},
  };
  for (const Case& c : cases) dir.writeFile(recovery / c.name, "Teilnehmerdaten");
  for (const Case& c : cases) fs::last_write_time(recovery / c.name, old);
  dir.writeFile(recovery / "copy-6-6.lock", "");  // new: its program may just be starting
  ClearAbandonedFiles(files.faulty, recovery);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(recovery / c.name), !c.cleared) << c.name;
  EXPECT_TRUE(fs::exists(recovery / "copy-6-6.lock"));
  EXPECT_TRUE(fs::exists(running->file().parent_path() / running->file().filename().replace_extension(".lock")));
}

}  // namespace
}  // namespace zrk
