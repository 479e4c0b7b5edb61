#pragma once
// Running the user's command processor: $SHELL, else /bin/sh, in the
// terminal (the caller hands the terminal over first and takes it back).

namespace zrk::platform {

class CommandProcessor {
 public:
  virtual ~CommandProcessor() = default;
  // Runs the shell and waits for it; returns its exit status (128 + the
  // signal when a signal ended it) or -1 when it could not be started.
  virtual int run() = 0;
};

// $SHELL when it is an absolute path to an executable, else /bin/sh, started
// as an interactive shell (not a login shell) with default signal handling.
// While it runs, this process ignores SIGINT and SIGQUIT; afterwards it takes
// the terminal's foreground back if the shell left it elsewhere.
class HostCommandProcessor : public CommandProcessor {
 public:
  int run() override;
};

}  // namespace zrk::platform
