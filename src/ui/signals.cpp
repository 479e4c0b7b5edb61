/*
 * Turns caught signals into flags and a readable pipe, so that the work is done outside the
 * handler. The handler sets a flag and writes a byte; the reader wakes on wakeFd(), calls
 * clearWake() and then asks for the flags. This state is global because the handler is given only
 * the signal number.
 */
#include "ui/signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>

namespace zrk::ui {
namespace {

constexpr std::size_t kCaught = kEndSignals.size() + 1;  // and SIGWINCH

volatile std::sig_atomic_t g_endSignal = 0;
volatile std::sig_atomic_t g_resized = 0;
int g_wake[2] = {-1, -1};  // the pipe a caught signal writes to
std::array<struct sigaction, kCaught> g_previous{};

constexpr std::array<int, kCaught> caughtSignals() {
  std::array<int, kCaught> all{};
  for (std::size_t i = 0; i < kEndSignals.size(); ++i) all[i] = kEndSignals[i];
  all[kEndSignals.size()] = SIGWINCH;
  return all;
}
constexpr std::array<int, kCaught> kCaughtSignals = caughtSignals();

extern "C" void onCaughtSignal(int signal) {
  // write() may change errno under the code that was interrupted.
  const int savedErrno = errno;
  if (signal == SIGWINCH)
    g_resized = 1;
  else
    g_endSignal = 1;
  if (g_wake[1] >= 0) {
    const char byte = 1;
    // A full pipe is already readable; nothing more is needed.
    [[maybe_unused]] const ssize_t written = ::write(g_wake[1], &byte, 1);
  }
  errno = savedErrno;
}

sigset_t endSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : kEndSignals) sigaddset(&set, s);
  return set;
}

}  // namespace

void blockEndSignalsInThisThread() {
  const sigset_t set = endSignalSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

EndSignalsBlocked::EndSignalsBlocked() {
  const sigset_t set = endSignalSet();
  pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

// Restores the whole mask instead of unblocking, so signals blocked before stay blocked.
EndSignalsBlocked::~EndSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

TerminalSignals::TerminalSignals() {
  g_endSignal = 0;
  g_resized = 0;
  // Made before the handlers are installed. Non-blocking, so a full pipe cannot hang the handler
  // and clearWake() stops at an empty one.
  if (::pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) g_wake[0] = g_wake[1] = -1;
  struct sigaction action {};
  action.sa_handler = onCaughtSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a waiting call returns at once
  for (std::size_t i = 0; i < kCaught; ++i) sigaction(kCaughtSignals[i], &action, &g_previous[i]);
}

TerminalSignals::~TerminalSignals() {
  // Handlers go back before the pipe they write to is closed.
  for (std::size_t i = 0; i < kCaught; ++i) sigaction(kCaughtSignals[i], &g_previous[i], nullptr);
  for (int& end : g_wake) {
    const int fd = end;
    end = -1;
    if (fd >= 0) ::close(fd);
  }
}

int TerminalSignals::wakeFd() const { return g_wake[0]; }

// Call before reading the flags: a signal that comes in between then leaves its byte for the next
// wait.
void TerminalSignals::clearWake() {
  char buffer[64];
  while (g_wake[0] >= 0 && ::read(g_wake[0], buffer, sizeof buffer) > 0) {
  }
}

bool TerminalSignals::endRequested() const { return g_endSignal != 0; }

// Several changes before a call count as one.
bool TerminalSignals::takeResize() {
  if (g_resized == 0) return false;
  g_resized = 0;
  return true;
}

}  // namespace zrk::ui
