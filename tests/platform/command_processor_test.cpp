#include "platform/command_processor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/fake_host.h"

namespace zrk::platform {
namespace {

namespace fs = std::filesystem;

// Stands for the user's shell: a script in the test directory.
std::string writeShell(const test::TempWorkDir& dir, std::string_view body) {
  dir.writeFile("shell.sh", std::string("#!/bin/sh\n") + std::string(body) + "\n");
  const fs::path path = dir.path() / "shell.sh";
  fs::permissions(path, fs::perms::owner_all);
  return path.string();
}

// Gives the shell an empty standard input, so that it never waits for keys.
class NullInput {
 public:
  NullInput() : saved_(::dup(STDIN_FILENO)) {
    const int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, STDIN_FILENO);
    ::close(null);
  }
  ~NullInput() {
    ::dup2(saved_, STDIN_FILENO);
    ::close(saved_);
  }
  NullInput(const NullInput&) = delete;
  NullInput& operator=(const NullInput&) = delete;

 private:
  int saved_;
};

void handler(int) {}

TEST(HostCommandProcessor, RunsShellInteractivelyAndReturnsItsStatus) {
  test::TempWorkDir dir;
  test::ScopedEnv shell("SHELL", writeShell(dir, "[ \"$1\" = -i ] || exit 5\nexit 7"));
  NullInput input;
  EXPECT_EQ(HostCommandProcessor().run(), 7);
}

TEST(HostCommandProcessor, ShellStartsWithDefaultSignalsAndOursComeBack) {
  test::TempWorkDir dir;
  test::ScopedEnv shell("SHELL", writeShell(dir, "kill -INT $$\nexit 3"));
  NullInput input;
  struct sigaction own {};
  own.sa_handler = handler;
  sigemptyset(&own.sa_mask);
  struct sigaction previous {};
  ASSERT_EQ(::sigaction(SIGINT, &own, &previous), 0);

  // Killed by SIGINT, not exit 3: the shell did not inherit an ignored SIGINT.
  EXPECT_EQ(HostCommandProcessor().run(), 128 + SIGINT);
  struct sigaction after {};
  ::sigaction(SIGINT, &previous, &after);
  EXPECT_EQ(after.sa_handler, &handler);
}

TEST(HostCommandProcessor, UnusableShellFallsBackToBinSh) {
  test::TempWorkDir dir;
  dir.writeFile("not-executable.sh", "#!/bin/sh\nexit 9\n");
  NullInput input;
  for (const std::string& bad : {std::string("/no/such/shell"), (dir.path() / "not-executable.sh").string(),
                                 std::string("sh-without-path"), std::string()}) {
    test::ScopedEnv shell("SHELL", bad);
    EXPECT_EQ(HostCommandProcessor().run(), 0) << bad;  // /bin/sh ends at the end of its input
  }
}

// An executable that is no program at all: the exec fails, which is no exit
// status of a shell.
TEST(HostCommandProcessor, AShellThatCannotStartIsReportedAsSuch) {
  test::TempWorkDir dir;
  dir.writeFile("garbage", std::string("\x7f\x01\x02\x03 no program", 16));
  fs::permissions(dir.path() / "garbage", fs::perms::owner_all);
  test::ScopedEnv shell("SHELL", (dir.path() / "garbage").string());
  NullInput input;
  EXPECT_EQ(HostCommandProcessor().run(), -1);
}

// Descriptors the program opened, with or without close-on-exec (a lock,
// a file being written, a printer connection), never reach the shell.
TEST(HostCommandProcessor, TheShellInheritsNoDescriptorOfTheProgram) {
  test::TempWorkDir dir;
  const int plain = ::open((dir.path() / "held").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(plain, 3);
  const int inherited = ::dup(STDOUT_FILENO);  // a plain dup has no close-on-exec
  ASSERT_GE(inherited, 3);
  test::ScopedEnv fds("ZRK_FDS", std::to_string(plain) + " " + std::to_string(inherited));
  test::ScopedEnv shell("SHELL", writeShell(dir, "for fd in $ZRK_FDS; do [ -e /proc/$$/fd/$fd ] && exit 1; done\nexit 0"));
  NullInput input;
  EXPECT_EQ(HostCommandProcessor().run(), 0);
  ::close(plain);
  ::close(inherited);
}

}  // namespace
}  // namespace zrk::platform
