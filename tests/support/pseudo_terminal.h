#pragma once
// A pseudo-terminal for driving the terminal backend inside a test or a
// benchmark. The backend opens the terminal side; the test writes the bytes
// a keyboard would send and reads back what the backend wrote. A thread keeps
// draining the output so that a large frame never blocks the writer.

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace zrk::test {

class PseudoTerminal {
 public:
  PseudoTerminal(int cols, int rows);
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool ok() const { return master_ >= 0 && terminal_ >= 0; }
  // The side a program opens as its terminal.
  int terminalFd() const { return terminal_; }

  // Input as typed on the terminal, sent in one write.
  void type(std::string_view bytes);
  // Changes the size and signals it to the calling thread, as the kernel
  // does for a terminal's foreground program.
  void resize(int cols, int rows);
  // The terminal goes away (the window is closed).
  void hangUp();

  // Everything written since the last takeOutput, once `settleMs` passed
  // without more output (bounded by about a second).
  std::string takeOutput(int settleMs = 30);

 private:
  void drain();

  int master_ = -1;
  int terminal_ = -1;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string output_;
  std::thread reader_;
};

}  // namespace zrk::test
