#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/fake_host.h"

namespace zrk::platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOld = "old settings";
constexpr std::string_view kHead = "HEAD......";  // 10 bytes
constexpr std::string_view kRest = "the rest of the new file";

mode_t currentUmask() {
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

mode_t modeOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

// The program's save in its steps: create, head, check, rest, commit.
bool save(AtomicFile& file, const fs::path& target) {
  return file.create(target) && file.write(kHead) && !file.failed() && file.write(kRest) && file.commit();
}

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override { dir.writeFile("ZRK.INI", kOld); }

  void expectOldFileAloneLeft() {
    EXPECT_EQ(dir.readFile("ZRK.INI"), std::string(kOld));
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"ZRK.INI"});
  }

  test::TempWorkDir dir;
  DeviceErrors errors;
};

TEST_F(AtomicFileTest, CommitReplacesTheTarget) {
  AtomicFile file(&errors);
  ASSERT_TRUE(save(file, "ZRK.INI"));
  EXPECT_EQ(dir.readFile("ZRK.INI"), std::string(kHead) + std::string(kRest));
  EXPECT_EQ(dir.listing(), std::vector<std::string>{"ZRK.INI"});
  EXPECT_FALSE(file.failed());
  EXPECT_EQ(errors.pending(), kNoCriticalError);
}

TEST_F(AtomicFileTest, NewFileGetsTheUsualPermissions) {
  AtomicFile file;
  ASSERT_TRUE(save(file, "NEW.ZRK"));
  EXPECT_EQ(modeOf("NEW.ZRK"), 0644 & ~currentUmask());
}

TEST_F(AtomicFileTest, ReplacedFileKeepsItsPermissions) {
  // Group-writable, which a new file under umask 022 would not be.
  ASSERT_EQ(::chmod("ZRK.INI", 0664), 0);
  AtomicFile file;
  ASSERT_TRUE(save(file, "ZRK.INI"));
  EXPECT_EQ(modeOf("ZRK.INI"), 0664u);
}

TEST_F(AtomicFileTest, SymbolicLinkKeepsPointingAtTheFile) {
  fs::create_directory("real");
  dir.writeFile("real/ZRK.LST", kOld);
  fs::create_symlink("real/ZRK.LST", "ZRK.LST");
  AtomicFile file;
  ASSERT_TRUE(save(file, "ZRK.LST"));
  EXPECT_TRUE(fs::is_symlink("ZRK.LST"));
  EXPECT_EQ(dir.readFile("real/ZRK.LST"), std::string(kHead) + std::string(kRest));
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"ZRK.INI", "ZRK.LST", "real"}));
}

// A link to a file not there yet is written through to where it points, as
// a link to an existing file is: along a chain of links, relative ones
// counted from their own directory, ".." taken after a linked directory as
// the kernel takes it.
TEST_F(AtomicFileTest, LinkToAMissingFileCreatesItWhereItPoints) {
  fs::create_directories("real/deep");
  fs::create_directory("sub");
  fs::create_symlink("real/deep", "via");
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // name, points to
    std::string written;                                     // where the bytes must arrive
  };
  const Case cases[] = {
      {"one relative link", {{"A.LST", "real/A.LST"}}, "real/A.LST"},
      {"absolute link", {{"B.LST", (dir.path() / "real/B.LST").string()}}, "real/B.LST"},
      {"chain ending in a relative link", {{"C.LST", "sub/hop"}, {"sub/hop", "../real/C.LST"}}, "real/C.LST"},
      {"chain through an absolute link",
       {{"D.LST", "sub/hop2"},
        {"sub/hop2", (dir.path() / "sub/hop3").string()},
        {"sub/hop3", "../real/D.LST"}},
       "real/D.LST"},
      {"\"..\" after a linked directory", {{"E.LST", "via/../E.LST"}}, "real/E.LST"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [name, to] : c.links) fs::create_symlink(to, name);
    AtomicFile file(&errors);
    ASSERT_TRUE(save(file, c.links.front().first));
    for (const auto& link : c.links) EXPECT_TRUE(fs::is_symlink(link.first)) << link.first;
    EXPECT_EQ(dir.readFile(c.written), std::string(kHead) + std::string(kRest));
    EXPECT_EQ(modeOf(c.written), 0644 & ~currentUmask());
  }
  EXPECT_EQ(dir.readFile("E.LST"), std::string(kHead) + std::string(kRest));  // through the link
  EXPECT_FALSE(fs::exists(fs::symlink_status("real/deep/E.LST")));
  std::vector<std::string> inReal;
  for (const auto& e : fs::directory_iterator("real")) inReal.push_back(e.path().filename().string());
  std::sort(inReal.begin(), inReal.end());
  EXPECT_EQ(inReal, (std::vector<std::string>{"A.LST", "B.LST", "C.LST", "D.LST", "E.LST", "deep"}));
  EXPECT_EQ(errors.take(), kNoCriticalError);
}

TEST_F(AtomicFileTest, LinkLoopIsRefused) {
  fs::create_symlink("LOOP.B", "LOOP.A");
  fs::create_symlink("LOOP.A", "LOOP.B");
  fs::create_symlink("SELF.LST", "SELF.LST");
  for (const char* target : {"LOOP.A", "SELF.LST"}) {
    AtomicFile file(&errors);
    EXPECT_FALSE(save(file, target)) << target;
    EXPECT_EQ(file.error(), ELOOP) << target;
    EXPECT_EQ(AtomicFile::refusal(target), ELOOP) << target;
    EXPECT_EQ(errors.take(), kNoCriticalError) << target;
  }
  EXPECT_EQ(fs::read_symlink("LOOP.A"), fs::path("LOOP.B"));
  EXPECT_EQ(fs::read_symlink("LOOP.B"), fs::path("LOOP.A"));
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"LOOP.A", "LOOP.B", "SELF.LST", "ZRK.INI"}));
}

// A link someone else made (planted in a shared directory) is never
// followed, wherever it stands in the chain and whether or not its file
// exists; the link stays, and what it points at is neither written nor
// created nor discarded.
TEST_F(AtomicFileTest, ALinkOfAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make a link owned by another user";
  constexpr uid_t kNobody = 65534;
  fs::create_directory("other");
  dir.writeFile("other/VICTIM", kOld);
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // name, points to; the last one is foreign
  };
  const Case cases[] = {
      {"to an existing file", {{"A.LST", "other/VICTIM"}}},
      {"dangling", {{"B.LST", "other/NEW"}}},
      {"behind a link of this user's", {{"C.LST", "hop"}, {"hop", "other/VICTIM"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [name, to] : c.links) fs::create_symlink(to, name);
    ASSERT_EQ(::lchown(c.links.back().first.c_str(), kNobody, kNobody), 0);
    const std::string& target = c.links.front().first;
    EXPECT_EQ(AtomicFile::refusal(target), EACCES);
    AtomicFile file(&errors);
    EXPECT_FALSE(save(file, target));
    EXPECT_EQ(file.error(), EACCES);
    EXPECT_EQ(errors.take(), kNoCriticalError);
    EXPECT_FALSE(AtomicFile::discard(target));
    for (const auto& link : c.links) EXPECT_TRUE(fs::is_symlink(link.first)) << link.first;
  }
  EXPECT_EQ(dir.readFile("other/VICTIM"), std::string(kOld));
  EXPECT_FALSE(fs::exists("other/NEW"));
}

// A named pipe, directly or behind a link, is refused and stays a pipe.
TEST_F(AtomicFileTest, OnlyARegularFileIsReplaced) {
  ASSERT_EQ(::mkfifo("PIPE.LST", 0644), 0);
  fs::create_symlink("PIPE.LST", "LINK.LST");
  for (const char* target : {"PIPE.LST", "LINK.LST"}) {
    AtomicFile file(&errors);
    EXPECT_FALSE(save(file, target)) << target;
    EXPECT_EQ(file.error(), EINVAL) << target;
    EXPECT_EQ(errors.take(), kNoCriticalError) << target;
  }
  EXPECT_TRUE(fs::is_fifo("PIPE.LST"));
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"LINK.LST", "PIPE.LST", "ZRK.INI"}));
}

TEST_F(AtomicFileTest, RefusalTellsBeforehandWhatCreateWouldRefuse) {
  fs::create_directory("DIR");
  ASSERT_EQ(::mkfifo("PIPE", 0644), 0);
  dir.writeFile("RO.INI", kOld);
  ASSERT_EQ(::chmod("RO.INI", 0444), 0);
  fs::create_symlink("nowhere/NEW.INI", "DANGLING");
  fs::create_symlink("RO.INI", "TO.RO");
  struct Case {
    const char* target;
    int err;
  };
  const Case cases[] = {{"ZRK.INI", 0},       {"NEW.INI", 0},       {"DIR", EISDIR},
                        {"PIPE", EINVAL},     {"RO.INI", EACCES},   {"TO.RO", EACCES},
                        {"DANGLING", ENOENT}, {"NO/DIR/X", ENOENT}, {"ZRK.INI/X", ENOTDIR}};
  for (const auto& c : cases) {
    EXPECT_EQ(AtomicFile::refusal(c.target), c.err) << c.target;
    AtomicFile file;
    EXPECT_EQ(file.create(c.target), c.err == 0) << c.target;
    EXPECT_EQ(file.error(), c.err) << c.target;
  }
}

TEST_F(AtomicFileTest, DiscardLeavesNoOldContents) {
  fs::create_directory("real");
  dir.writeFile("real/ZRK.LST", kOld);
  fs::create_symlink("real/ZRK.LST", "ZRK.LST");
  fs::create_directory("DIR");
  ASSERT_EQ(::mkfifo("PIPE", 0644), 0);

  EXPECT_TRUE(AtomicFile::discard("ZRK.INI"));
  EXPECT_FALSE(fs::exists(fs::symlink_status("ZRK.INI")));
  EXPECT_TRUE(AtomicFile::discard("ZRK.LST"));  // the file the link points at goes
  EXPECT_TRUE(fs::is_symlink("ZRK.LST"));
  EXPECT_FALSE(fs::exists(fs::symlink_status("real/ZRK.LST")));
  // Nothing to discard: the call succeeds and touches nothing.
  for (const char* target : {"MISSING", "ZRK.LST", "DIR", "PIPE", "ZRK.INI/X"})
    EXPECT_TRUE(AtomicFile::discard(target)) << target;
  EXPECT_TRUE(fs::is_directory("DIR"));
  EXPECT_TRUE(fs::is_fifo("PIPE"));
}

TEST_F(AtomicFileTest, LargeWriteArrivesWhole) {
  const std::string big(3 * 1024 * 1024 + 17, 'z');
  AtomicFile file;
  ASSERT_TRUE(file.create("BIG.DBF") && file.write(big) && file.commit());
  EXPECT_EQ(dir.readFile("BIG.DBF"), big);
}

TEST_F(AtomicFileTest, AbandonedWriteLeavesTheOldFile) {
  {
    AtomicFile file;
    ASSERT_TRUE(file.create("ZRK.INI") && file.write(kHead));
    EXPECT_EQ(dir.listing().size(), 2u);  // the temporary file beside the target
    file.abandon();
    expectOldFileAloneLeft();
    EXPECT_FALSE(file.commit());
  }
  {
    AtomicFile file;
    ASSERT_TRUE(file.create("ZRK.INI") && file.write(kHead));
  }  // destroyed without commit
  expectOldFileAloneLeft();
}

TEST_F(AtomicFileTest, OrdinaryFailuresRecordNoDeviceError) {
  fs::create_directory("EXPORT.SDF");
  struct Case {
    const char* target;
    int err;
  };
  const Case cases[] = {{"NO/SUCH/DIR/ZRK.INI", ENOENT}, {"EXPORT.SDF", EISDIR}, {"ZRK.INI/X", ENOTDIR}};
  for (const auto& c : cases) {
    AtomicFile file(&errors);
    EXPECT_FALSE(file.create(c.target)) << c.target;
    EXPECT_EQ(file.error(), c.err) << c.target;
    EXPECT_FALSE(file.write(kHead));
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(errors.take(), kNoCriticalError) << c.target;
  }
  EXPECT_EQ(dir.readFile("ZRK.INI"), std::string(kOld));
}

// Root passes every access() check; a file without a write bit is refused
// all the same.
TEST_F(AtomicFileTest, ReadOnlyTargetIsRefused) {
  ASSERT_EQ(::chmod("ZRK.INI", 0444), 0);
  AtomicFile file(&errors);
  EXPECT_FALSE(save(file, "ZRK.INI"));
  EXPECT_EQ(file.error(), EACCES);
  EXPECT_EQ(errors.take(), kNoCriticalError);
  expectOldFileAloneLeft();
  EXPECT_EQ(modeOf("ZRK.INI"), 0444u);
}

// A save killed between create and commit: the child ends without running
// any destructor, as a kill or a power loss would.
TEST_F(AtomicFileTest, TemporaryLeftByAKilledSaveIsRemovedByTheNext) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    AtomicFile file;
    const bool started = file.create("ZRK.INI") && file.write(kHead);
    ::_exit(started ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(dir.listing().size(), 2u);  // the killed save's temporary file

  AtomicFile file;
  ASSERT_TRUE(save(file, "ZRK.INI"));
  EXPECT_EQ(dir.readFile("ZRK.INI"), std::string(kHead) + std::string(kRest));
  EXPECT_EQ(dir.listing(), std::vector<std::string>{"ZRK.INI"});
}

TEST_F(AtomicFileTest, OnlyTheTargetsOwnTemporariesAreRemoved) {
  dir.writeFile(".ZRK.INI.zrk-Ab3xY9", "half a save");
  dir.writeFile(".ZRK.INI.zrk-000000", "another half");
  const std::vector<std::string> keptFiles = {
      ".ZRK.IN.zrk-Ab3xY9",     // another target's
      ".ZRK.INI.zrk-Ab-xY9",    // not a suffix this program makes
      ".ZRK.INI.zrk-Ab3xY",     // too short
      ".ZRK.INI.zrk-Ab3xY90",   // too long
      ".ZRK.INI.zrk-Ab3xY9.x",  // a name continued
      ".zrk.ini.zrk-Ab3xY9",    // the temporary of another host file
      "ZRK.INI.zrk-Ab3xY9",     // not hidden
      "linked",
  };
  for (const std::string& name : keptFiles) dir.writeFile(name, "x");
  fs::create_directory(".ZRK.INI.zrk-Dir123");
  dir.writeFile(".ZRK.INI.zrk-Dir123/inside", "x");
  fs::create_symlink("linked", ".ZRK.INI.zrk-Lnk123");

  AtomicFile file;
  ASSERT_TRUE(save(file, "ZRK.INI"));
  std::vector<std::string> expected = keptFiles;
  expected.insert(expected.end(), {".ZRK.INI.zrk-Dir123", ".ZRK.INI.zrk-Lnk123", "ZRK.INI"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.listing(), expected);
  EXPECT_EQ(dir.readFile(".ZRK.INI.zrk-Dir123/inside"), "x");
  EXPECT_EQ(dir.readFile("linked"), "x");
}

}  // namespace
}  // namespace zrk::platform
