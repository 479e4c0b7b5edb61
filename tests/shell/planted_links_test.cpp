// Program files behind a symbolic link in the working directory: a link the
// user made is written through; one that another user planted is refused
// with the file's own write error, and what it points at stays untouched.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/messages.h"
#include "finish/time_list_file.h"
#include "printing/printer_profile_file.h"
#include "app/settings_io.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;
using test::TestProgram;

constexpr uid_t kNobody = 65534;

struct ProgramFileCase {
  const char* name;
  std::function<bool(TestProgram&)> save;  // true when the file was written
  std::vector<int> refusedMessages;        // what a refused link shows
};

const ProgramFileCase kFiles[] = {
    {"ZRK.INI",
     [](TestProgram& t) {
       SaveSettingsAtEnd(t->settings, t->messages(), t.host);
       return t.messages().empty();
     },
     {msg::SettingsNotSaved}},
    {"ZRK.LST", [](TestProgram& t) { return SaveTimeList(t.program()); }, {msg::TimeListNotSaved}},
    {"DRUCKER.INI", [](TestProgram& t) { return SavePrinterProfile(t.program()); }, {}},
};

TEST(PlantedLinks, ALinkOfAnotherUserIsRefusedWithTheFilesWriteError) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make a link owned by another user";
  for (const auto& file : kFiles) {
    for (const bool dangling : {false, true}) {
      SCOPED_TRACE(std::string(file.name) + (dangling ? ", dangling" : ", to a file"));
      TestProgram t({.settingsFile = false});
      const fs::path elsewhere = t.dir.stateHome().parent_path() / "elsewhere";
      fs::create_directories(elsewhere);
      const fs::path victim = elsewhere / "victim";
      if (!dangling) t.dir.writeFile(victim, "someone else's");
      fs::create_symlink(victim, t.dir.path() / file.name);
      ASSERT_EQ(::lchown((t.dir.path() / file.name).c_str(), kNobody, kNobody), 0);
      for (std::size_t i = 0; i < file.refusedMessages.size(); ++i) t.backend.key(key::Enter);

      EXPECT_FALSE(file.save(t));
      EXPECT_EQ(t.messages(), file.refusedMessages);
      EXPECT_TRUE(fs::is_symlink(t.dir.path() / file.name));
      EXPECT_EQ(t.dir.readFile(victim), dangling ? std::nullopt : std::optional<std::string>("someone else's"));
      EXPECT_EQ(t.dir.listing(), std::vector<std::string>{file.name});
    }
  }
}

TEST(PlantedLinks, TheUsersOwnLinkIsWrittenThrough) {
  for (const auto& file : kFiles) {
    SCOPED_TRACE(file.name);
    TestProgram t({.settingsFile = false});
    fs::create_directory(t.dir.path() / "real");
    fs::create_symlink(fs::path("real") / file.name, t.dir.path() / file.name);  // dangling until saved
    EXPECT_TRUE(file.save(t));
    EXPECT_TRUE(t.messages().empty());
    EXPECT_TRUE(fs::is_symlink(t.dir.path() / file.name));
    EXPECT_TRUE(fs::is_regular_file(t.dir.path() / "real" / file.name));
  }
}

}  // namespace
}  // namespace zrk
