/*
 * Checks the DOS-style file search on a host file system. matchesMask compares one name with a
 * mask, findFiles applies such masks to a directory and returns sorted names up to a limit, and
 * fileExists looks up a single path. The directory tests work on real files in a temporary working
 * directory, seen through a wrapper that can inject failures.
 */
#include "platform/dir_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/faulty_file_system.h"
#include "platform/host_file_system.h"
#include "support/fake_host.h"
#include "base/cp437.h"

namespace zrk::platform {
namespace {

namespace fs = std::filesystem;

TEST(MatchesMask, DosMaskTable) {
  struct MaskCase {
    std::string_view name;
    std::string_view mask;
    bool matches;
  };
  // The last mask is given with its length of 9, as a literal would end at the NUL and the "*"
  // behind it would never be seen.
  const MaskCase cases[] = {
      {"95lauf.zrk", "*.ZRK", true},
      {"95LAUF.ZRK", "*.zrk", true},
      {"95lauf.zrk", "*.LST", false},
      {"95lauf.zrk", "*.*", true},
      {"README", "*.*", true},  // "*.*" also takes names without a dot
      {"README", "READ*.*", true},
      {"README", "*", true},
      {"a.b.c", "*", true},
      {"95lauf.zrk", "95*", true},
      {"95lauf.zrk", "96*", false},
      {"95lauf.zrk", "95????.*", true},
      {"95lau.zrk", "95????.*", false},  // "?" is exactly one character
      {"F1.SDS", "F?.SDS", true},
      {"F10.SDS", "F?.SDS", false},
      {"ZRK", "ZRK", true},
      {"ZRK.INI", "ZRK", false},
      {"ZRK.INI", "zrk.ini", true},
      {"README", "*.", true},  // "*." takes only names without an extension
      {"a.txt", "*.", false},
      {"L\u00e4ufe.zrk"_cp, "L\u00c4UFE.*"_cp, true},  // the program's upper-casing
      {"abc", "a*b*c*", true},
      {"aXbXc", "a*b*c", true},
      {"ab", "a*b*c", false},
      {"a*b", "a*b", true},
      {"x", "", false},
      {"", "*", true},
      {"ZRK.INI", std::string_view("ZRK.INI\0*", 9), true},  // the mask ends at its NUL
  };
  for (const auto& c : cases) EXPECT_EQ(matchesMask(c.name, c.mask), c.matches) << c.name << " / " << c.mask;
}

// The name has no "b", so the mask fails only at its very end. A matcher that went back to each of
// the 1000 stars in turn would try a vast number of splits before giving up.
TEST(MatchesMask, LongHostileMaskStaysCheap) {
  const std::string name(4000, 'a');
  std::string mask;
  for (int i = 0; i < 1000; ++i) mask += "*a";
  mask += "b";
  EXPECT_FALSE(matchesMask(name, mask));
}

// A directory with files in every case, a directory and hidden, linked and
// unshowable names that a DOS search must not list.
class FindFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"95lauf.zrk", "96LAUF.ZRK", "97Lauf.Zrk", "notes.txt", "README", ".x.zrk",
                             "L\u00e4ufe.zrk", "\u65e5\u672c.zrk", "sub.zrk/inner.zrk"})
      dir.writeFile(name, "data");
    fs::create_symlink("95lauf.zrk", "link.zrk");
    fs::create_symlink("missing.zrk", "dead.zrk");
  }
  test::TempWorkDir dir;
  HostFileSystem hostFiles;
  // Refers to hostFiles, which therefore has to be declared before it.
  FaultyFileSystem files{hostFiles};
};

TEST_F(FindFilesTest, ListsRegularFilesMatchingTheMaskSortedByName) {
  // Starts at a value that is no expected result, so the -1 below must have been written by
  // findFiles.
  int critical = 99;
  const auto names = findFiles(files, "", "*.ZRK", 256, &critical);
  // Sorted by byte value, so "L" comes before "l". The link to a real file is listed; the dead
  // link, the hidden file, the directory sub.zrk and the name the code page cannot show are not.
  const std::vector<std::string> expected = {"95lauf.zrk", "96LAUF.ZRK", "97Lauf.Zrk",
                                             std::string("L\u00e4ufe.zrk"_cp), "link.zrk"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(critical, -1);
}

TEST_F(FindFilesTest, LimitKeepsTheFirstNames) {
  // The limit applies after sorting, so the two names are the first in order, not the first found.
  EXPECT_EQ(findFiles(files, "", "*.*", 2), (std::vector<std::string>{"95lauf.zrk", "96LAUF.ZRK"}));
  EXPECT_TRUE(findFiles(files, "", "*.*", 0).empty());
}

TEST_F(FindFilesTest, DirectoryIsLookedUpWithoutRegardToCase) {
  const std::string here = fs::current_path().string() + "/";
  EXPECT_EQ(findFiles(files, "SUB.ZRK\\", "*.*", 256), (std::vector<std::string>{"inner.zrk"}));
  EXPECT_EQ(findFiles(files, here + "SUB.ZRK", "INNER.*", 256), (std::vector<std::string>{"inner.zrk"}));
}

TEST_F(FindFilesTest, DriveNotReadyAndMissingDirectory) {
  int critical = -1;
  EXPECT_TRUE(findFiles(files, "D:\\", "*.*", 256, &critical).empty());
  EXPECT_EQ(critical, 2);
  // critical still holds the 2 of the call before, so this also shows that it is set anew when
  // nothing is wrong with the device.
  EXPECT_TRUE(findFiles(files, "NO\\SUCH\\", "*.*", 256, &critical).empty());
  EXPECT_EQ(critical, -1);  // a missing directory is no device failure
  files.inject({FileStep::List, EIO});
  EXPECT_TRUE(findFiles(files, "", "*.*", 256, &critical).empty());
  EXPECT_EQ(critical, 11);  // a directory that cannot be read is a read fault
}

TEST_F(FindFilesTest, FileExistsOnlyForRegularFiles) {
  struct ExistsCase {
    std::string_view dosPath;
    bool exists;
  };
  const ExistsCase cases[] = {
      {"95LAUF.ZRK", true}, {"SUB.ZRK\\INNER.ZRK", true}, {"LINK.ZRK", true},        {"SUB.ZRK", false},
      {"DEAD.ZRK", false},  {"MISSING.ZRK", false},       {"D:\\95LAUF.ZRK", false},
  };
  for (const auto& c : cases) EXPECT_EQ(fileExists(files, c.dosPath), c.exists) << c.dosPath;
}

}  // namespace
}  // namespace zrk::platform
