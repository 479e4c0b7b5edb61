/*
 * Plays the keyboard and window side of a terminal on the master descriptor, while a reader thread
 * started by the constructor moves what the program writes into output_ under mutex_. takeOutput()
 * empties that buffer from the test's thread, and stop_ is how hangUp() ends the reader. hangUp()
 * has to join the reader before it closes the master, so that the thread does not poll a closed
 * descriptor.
 */
#include "support/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

namespace zrk::test {

PseudoTerminal::PseudoTerminal(int cols, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(cols);
  size.ws_row = static_cast<unsigned short>(rows);
  if (openpty(&master_, &terminal_, nullptr, nullptr, &size) != 0) {
    // With both at -1, ok() is false, no reader runs and the destructor closes nothing.
    master_ = terminal_ = -1;
    return;
  }
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(terminal_, F_SETFD, FD_CLOEXEC);
  reader_ = std::thread([this] { drain(); });
}

PseudoTerminal::~PseudoTerminal() {
  hangUp();
  if (terminal_ >= 0) ::close(terminal_);
}

void PseudoTerminal::drain() {
  char buffer[4096];
  while (!stop_.load()) {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, 10) <= 0) continue;
    if ((p.revents & POLLIN) == 0) {
      // A hung-up descriptor makes poll return at once, so this pause keeps the loop from
      // spinning.
      if (p.revents & (POLLHUP | POLLERR | POLLNVAL))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) {
      std::lock_guard<std::mutex> lock(mutex_);
      output_.append(buffer, static_cast<std::size_t>(n));
    }
  }
}

void PseudoTerminal::type(std::string_view bytes) {
  std::size_t done = 0;
  while (master_ >= 0 && done < bytes.size()) {
    const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

void PseudoTerminal::resize(int cols, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(cols);
  size.ws_row = static_cast<unsigned short>(rows);
  ioctl(master_, TIOCSWINSZ, &size);
  std::raise(SIGWINCH);
}

void PseudoTerminal::hangUp() {
  if (reader_.joinable()) {
    stop_ = true;
    reader_.join();
  }
  if (master_ >= 0) {
    ::close(master_);
    master_ = -1;
  }
}

std::string PseudoTerminal::takeOutput(int settleMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  // No buffer has this size, so the loop waits at least one settleMs before it can find the size
  // unchanged.
  std::size_t seen = static_cast<std::size_t>(-1);
  while (std::chrono::steady_clock::now() < deadline) {
    std::size_t now;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      now = output_.size();
    }
    if (now == seen) break;
    seen = now;
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
  }
  std::lock_guard<std::mutex> lock(mutex_);
  std::string out;
  out.swap(output_);
  return out;
}

}  // namespace zrk::test
