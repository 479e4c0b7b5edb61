#include "platform/command_processor.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace zrk::platform {
namespace {

constexpr int kExecFailed = 127;
constexpr int kSignalBase = 128;

// Signals whose handling the shell must find at their defaults, whatever
// the program set for itself (raw terminal, a printer thread, ...).
constexpr std::array kResetSignals = {SIGINT, SIGQUIT, SIGTSTP,  SIGTTIN, SIGTTOU, SIGPIPE, SIGCHLD,
                                      SIGHUP, SIGTERM, SIGWINCH, SIGALRM, SIGUSR1, SIGUSR2};

// $SHELL when it names a program that can be run, else the system's shell.
std::string shellPath() {
  const char* shell = std::getenv("SHELL");
  if (shell != nullptr && shell[0] == '/' && ::access(shell, X_OK) == 0) return shell;
  return "/bin/sh";
}

// Runs in the forked child: only async-signal-safe calls until exec. Every
// descriptor above the terminal's three is closed at exec, whether or not
// whoever opened it asked for that: the shell and its children never hold
// the program's locks, files or printer connection. When exec fails, its
// errno goes to the parent through `report`.
[[noreturn]] void execShell(const char* path, const char* name, int report) {
  ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  sigemptyset(&defaults.sa_mask);
  for (const int sig : kResetSignals) ::sigaction(sig, &defaults, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  // An interactive shell, not a login shell (no "-" before its name).
  const char* const argv[] = {name, "-i", nullptr};
  ::execv(path, const_cast<char* const*>(argv));
  const int error = errno;
  [[maybe_unused]] const ssize_t written = ::write(report, &error, sizeof error);
  ::_exit(kExecFailed);
}

// While the shell runs, Strg_C and Strg_\ typed in it reach this process
// too (same process group); they are the shell's to handle, as with system().
class IgnoreTerminalSignals {
 public:
  IgnoreTerminalSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &oldInt_);
    ::sigaction(SIGQUIT, &ignore, &oldQuit_);
  }
  ~IgnoreTerminalSignals() {
    ::sigaction(SIGINT, &oldInt_, nullptr);
    ::sigaction(SIGQUIT, &oldQuit_, nullptr);
  }
  IgnoreTerminalSignals(const IgnoreTerminalSignals&) = delete;
  IgnoreTerminalSignals& operator=(const IgnoreTerminalSignals&) = delete;

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldQuit_ {};
};

// A shell with job control makes itself the terminal's foreground group; if
// it ended without giving the terminal back, this program takes it back, or
// its next terminal access would stop it.
void reclaimTerminal() {
  if (!::isatty(STDIN_FILENO)) return;
  const pid_t own = ::getpgrp();
  if (::tcgetpgrp(STDIN_FILENO) == own) return;
  struct sigaction ignore {};
  struct sigaction old {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGTTOU, &ignore, &old);
  ::tcsetpgrp(STDIN_FILENO, own);
  ::sigaction(SIGTTOU, &old, nullptr);
}

// True when the child reported that exec failed.
bool execFailed(int reportFd) {
  int error = 0;
  ssize_t got = 0;
  do {
    got = ::read(reportFd, &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  return got > 0;
}

int statusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return kSignalBase + WTERMSIG(waitStatus);
  return -1;
}

}  // namespace

int HostCommandProcessor::run() {
  const std::string path = shellPath();
  const std::string::size_type slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);

  // Closed by a successful exec: reading it then finds the end at once.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return -1;
  IgnoreTerminalSignals ignoring;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(report[0]);
    ::close(report[1]);
    return -1;
  }
  if (child == 0) execShell(path.c_str(), name.c_str(), report[1]);
  ::close(report[1]);
  const bool started = !execFailed(report[0]);
  ::close(report[0]);

  int waitStatus = 0;
  pid_t done = 0;
  do {
    done = ::waitpid(child, &waitStatus, 0);
  } while (done < 0 && errno == EINTR);
  reclaimTerminal();
  if (!started) return -1;
  return done == child ? statusOf(waitStatus) : -1;
}

}  // namespace zrk::platform
