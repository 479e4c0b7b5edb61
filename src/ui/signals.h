#pragma once
// The signals that end the program's input, and how the terminal backend
// hears of them and of a change of the terminal's size.
//
// A hang-up (the terminal went away), a request to terminate, and an
// interrupt or quit sent from outside (kill -INT, kill -QUIT; the keyboard
// sends none in raw mode) all end the input: the program then ends in order,
// as after a quit, instead of being cut off or dumping core.
//
// While a terminal is open these signals and SIGWINCH are caught. Each one
// that comes also makes wakeFd() readable, so a wait in poll() on it ends
// whichever thread of the process the kernel gave the signal to.

#include <array>
#include <csignal>

namespace zrk::ui {

inline constexpr std::array kEndSignals = {SIGHUP, SIGTERM, SIGINT, SIGQUIT};

// Blocks the end signals in the calling thread, so that they go to the
// thread that reads the terminal. Threads the program starts (printer
// sender, recovery writer) call it first; a thread started while its
// starter has them blocked inherits the block (see EndSignalsBlocked).
void blockEndSignalsInThisThread();

// Blocks the end signals in the calling thread for the span of its life and
// then gives the thread its former mask back; a thread started meanwhile
// keeps the block for its whole life.
class EndSignalsBlocked {
 public:
  EndSignalsBlocked();
  ~EndSignalsBlocked();
  EndSignalsBlocked(const EndSignalsBlocked&) = delete;
  EndSignalsBlocked& operator=(const EndSignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

// Catches the end signals and SIGWINCH for as long as it lives, then gives
// them back their former handling. One at a time; it must be set up before
// the terminal library starts, which would otherwise catch SIGINT and SIGTERM
// itself and leave at once.
class TerminalSignals {
 public:
  TerminalSignals();
  ~TerminalSignals();
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // Readable after a caught signal, until clearWake().
  int wakeFd() const;
  void clearWake();
  // An end signal came.
  bool endRequested() const;
  // A change of size came since the last call.
  bool takeResize();
};

}  // namespace zrk::ui
