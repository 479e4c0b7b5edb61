#pragma once
// The real binary in a private tmux server, for end-to-end tests: keys and
// clicks go in through tmux, the screen and its colours come back through
// capture-pane. Every wait is bounded; a session that goes wrong fails the
// test instead of hanging it, and a tmux command that fails or a session that
// is gone fails it with the reason tmux gave instead of reading as an empty
// screen or as the program's exit.
//
//   TmuxSession app;                        // starts $ZRK_BINARY in 80 x 25
//   ASSERT_TRUE(app.started()) << app.error();
//   ASSERT_TRUE(app.waitForText("Datei", 0)) << app.dump();
//   app.sendKeys({"F10"});
//   app.sendText("Müller");
//   app.click(3, 0);
//   EXPECT_EQ(app.cellStyle(1, 0).attr(), 0x70);
//   app.sendKeys({"C-c"});
//   EXPECT_TRUE(app.waitForExit());
//
// The program runs with TERM=tmux-256color, LANG=C.UTF-8, HOME and
// XDG_STATE_HOME in a temporary directory, and a temporary working directory
// (workDir()); all of it is removed when the session ends.

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zrk::test {

struct TmuxOptions {
  std::vector<std::string> args;  // the program's command line
  std::string binary;             // empty: $ZRK_BINARY, else zrk beside the test
  std::string term = "tmux-256color";
  int cols = 80;
  int rows = 25;
  // Further NAME=value settings for the program's environment.
  std::vector<std::string> env;
  // Files to place in the working directory before the program starts.
  std::vector<std::pair<std::string, std::string>> files;
  // An existing working directory (another session's) instead of a fresh
  // one; it is left in place when this session ends.
  std::filesystem::path workDir;
};

// The look of one cell as tmux holds it, and the DOS attribute it stands for.
struct CellStyle {
  int fg = 7;  // DOS colour numbers 0..15 (curses order translated back)
  int bg = 0;
  bool bold = false, dim = false, blink = false, reverse = false, underline = false;
  // Background x 16 + foreground (+ 128 for blink), bold counted as bright.
  int attr() const;
};

class TmuxSession {
 public:
  static constexpr std::chrono::milliseconds kWait{5000};

  explicit TmuxSession(TmuxOptions options = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  static bool tmuxAvailable();
  // The program under test: $ZRK_BINARY, else "zrk" beside the test binary.
  static std::string defaultBinary();

  bool started() const { return started_; }
  const std::string& error() const { return error_; }
  const std::filesystem::path& workDir() const { return work_; }
  const std::filesystem::path& stateDir() const { return state_; }

  // Input; a failed tmux command fails the test with the reason and returns
  // false. Key names as tmux knows them ("F1", "C-c", "M-z", "PPage", "BTab",
  // "Escape", "Enter"); text sent literally; raw bytes.
  bool sendKeys(std::initializer_list<std::string_view> names);
  // Many keys in one write, as a fast typist's burst: a name that is no key
  // name tmux knows ("Müller", "123") is typed as its characters.
  bool sendKeys(const std::vector<std::string>& names);
  bool sendText(std::string_view utf8);
  bool sendBytes(std::initializer_list<int> bytes);
  // Button 1 at a 0-based cell: press, about 50 ms, release.
  bool press(int col, int row);
  bool release(int col, int row);
  bool click(int col, int row);

  // Output. When tmux cannot give the screen (a failed command, a session
  // that is gone) the test fails with the reason; the screen then reads as
  // blanks, the cursor as nowhere. Every wait below stops at such a failure.
  std::vector<std::string> screen();  // `rows` lines, each `cols` characters, UTF-8
  std::string line(int row);
  std::string text(int col, int row, int length);  // by characters, UTF-8
  CellStyle cellStyle(int col, int row);
  struct CursorState {
    int col = -1, row = -1;
    bool visible = false;
  };
  CursorState cursor();
  int bells();
  // Whether the program in the pane has asked for mouse reports (any mode).
  bool mouseReporting();
  std::string dump();  // the screen as one text, for failure messages
  // Whether `text` stands anywhere on the screen now.
  bool shows(std::string_view text);
  // Everything the pane showed, the lines scrolled away included, wrapped
  // lines joined: what a program wrote before it ended.
  std::string output();

  // Waits: each polls every 20 ms and gives up after `timeout`.
  bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kWait);
  // `text` appears on `row`, or anywhere when row is -1.
  bool waitForText(std::string_view text, int row = -1, std::chrono::milliseconds timeout = kWait);
  bool waitForBells(int count, std::chrono::milliseconds timeout = kWait);
  // The program exited (its pane is dead). A session that is gone or a tmux
  // command that fails is no exit: it fails the test with the reason.
  bool waitForExit(std::chrono::milliseconds timeout = kWait);
  bool running();
  // Exit status of the program once it ended (waits for it up to kWait;
  // none when it was killed by a signal or is still running).
  std::optional<int> exitStatus();
  // The program's process id while it runs (found by its working directory
  // and binary), to send it a signal.
  std::optional<int> programPid() const;
  // Changes the size of the terminal.
  bool resize(int cols, int rows);

  // Ends the session and the server now.
  void kill();

 private:
  // Runs tmux on this session's server; false when it failed, with why in
  // `reason` ("tmux capture-pane exited with status 1: can't find pane: app").
  bool tmux(std::vector<std::string> args, std::string* out = nullptr, std::string* reason = nullptr);
  // The output of a tmux command that reads the session, or none with why.
  std::optional<std::string> ask(std::vector<std::string> args, std::string& reason);
  std::optional<std::string> capture(bool styled, std::string& reason);
  // A tmux command that acts on the session; false after reporting the failure.
  bool send(std::vector<std::string> args);
  // A display-message answer; none after reporting the failure.
  std::optional<std::string> display(std::string_view format);
  std::optional<bool> paneDead();
  std::vector<std::string> linesOf(const std::string& capture) const;
  // Fails the test with the reason; waits stop at it.
  void report(std::string_view reason);

  TmuxOptions options_;
  std::string socket_;
  std::filesystem::path root_, work_, state_, home_, bellFile_, statusFile_;
  bool started_ = false;
  bool killed_ = false;
  std::string error_;
  int failures_ = 0;  // failures reported so far
};

// Parses the output of capture-pane -e: for each cell of each line its
// character and style. Exposed for its own test.
struct StyledCell {
  std::string ch;  // one character, UTF-8
  CellStyle style;
};
std::vector<std::vector<StyledCell>> parseStyledCapture(std::string_view capture, int cols, int rows);

}  // namespace zrk::test
