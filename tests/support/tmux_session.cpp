/*
 * Runs the real program in a detached tmux session with a server of its own and talks to it
 * through short tmux commands, each a bounded child process. Keys and mouse reports go in by
 * send(), while screens, cursor and pane state come back by capture() and display(); these pass
 * through ask(), which refuses when the session never started or was killed. report() fails the
 * test and counts in failures_, and waitUntil() watches that count so that a broken tmux is not
 * taken for an answer. The exit status and the bells travel through files in the temporary root.
 */
#include "support/tmux_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

extern char** environ;

namespace zrk::test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kPoll{20};
// Longest a single tmux command may take before runBounded() kills it.
constexpr std::chrono::milliseconds kCommandLimit{5000};

// curses colour order back to DOS order (the mapping is its own inverse).
constexpr std::array<int, 8> kDosColour = {0, 4, 2, 6, 1, 5, 3, 7};

// Wraps the text in single quotes and replaces each quote inside by a closing quote, an escaped
// one and an opening one: it's becomes 'it'\''s'. The shell then expands nothing in it.
std::string shellQuote(std::string_view s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The test's environment without what would tie tmux to an outer session.
std::vector<std::string> childEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    if (entry.starts_with("TMUX=") || entry.starts_with("TMUX_PANE=")) continue;
    env.emplace_back(entry);
  }
  return env;
}

// How one bounded run of a program went.
struct Completed {
  bool ok = false;  // it exited with status 0 within the limit
  std::string out, err;
  std::string reason;  // why it failed, with what it wrote to its standard error
};

std::string trimmed(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text;
}

// Why a finished run counts as failed, or empty when it exited with status 0.
std::string failureOf(int status) {
  if (WIFEXITED(status))
    return WEXITSTATUS(status) == 0 ? std::string() : "exited with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "was killed by signal " + std::to_string(WTERMSIG(status));
  return "ended in an unknown way";
}

// Runs a program, collecting its standard output and error; killed after the
// limit.
Completed runBounded(const std::vector<std::string>& argv) {
  Completed result;
  int outFds[2];
  int errFds[2];
  // Close-on-exec keeps the child from inheriting these descriptors; the dup2 actions below give
  // it copies as 1 and 2, and those stay open.
  if (pipe2(outFds, O_CLOEXEC) != 0) {
    result.reason = std::string("no pipe: ") + std::strerror(errno);
    return result;
  }
  if (pipe2(errFds, O_CLOEXEC) != 0) {
    result.reason = std::string("no pipe: ") + std::strerror(errno);
    ::close(outFds[0]);
    ::close(outFds[1]);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outFds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errFds[1], 2);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> env = childEnvironment();
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  // The spawn actions are used up, and the parent's write ends have to close as well: a pipe
  // reports end of file only when its last writer has closed it, and the loop below waits for
  // that.
  posix_spawn_file_actions_destroy(&actions);
  ::close(outFds[1]);
  ::close(errFds[1]);
  if (spawned != 0) {
    ::close(outFds[0]);
    ::close(errFds[0]);
    result.reason = "could not be started: " + std::string(std::strerror(spawned));
    return result;
  }
  // One deadline covers the whole run: each pass gives poll what is left of the 5000 ms, so a
  // child that keeps writing cannot extend it.
  const auto deadline = Clock::now() + kCommandLimit;
  std::array<pollfd, 2> fds = {{{outFds[0], POLLIN, 0}, {errFds[0], POLLIN, 0}}};
  std::array<std::string*, 2> sinks = {&result.out, &result.err};
  char buffer[4096];
  bool timedOut = false;
  int openPipes = 2;
  while (openPipes > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      timedOut = true;
      break;
    }
    // Covers a poll that timed out and one cut short by a signal; the next pass works out the
    // remaining time again.
    if (::poll(fds.data(), fds.size(), static_cast<int>(left)) <= 0) continue;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      // A hang-up counts here too, not just POLLIN: the read then returns 0 and the pipe is closed
      // below.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      ::close(fds[i].fd);
      fds[i].fd = -1;  // poll skips it from now on
      --openPipes;
    }
  }
  for (const pollfd& p : fds)
    if (p.fd >= 0) ::close(p.fd);
  // The kill comes before waitpid, which would otherwise block on a child that still runs. The
  // wait is needed in either case, or the child stays a zombie.
  if (timedOut) ::kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.reason = timedOut ? "did not finish within " + std::to_string(kCommandLimit.count()) + " ms"
                           : failureOf(status);
  result.ok = result.reason.empty();
  if (!result.ok && !trimmed(result.err).empty()) result.reason += ": " + trimmed(result.err);
  return result;
}

// Length of a UTF-8 character from its first byte: 0xC3 >> 5 is 6, so 2 bytes; 0xE2 >> 4 is 14, so
// 3. A continuation or invalid byte counts as 1, so a scan moves on from it.
std::size_t utf8Length(unsigned char lead) {
  return lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
}

std::vector<std::string> splitCharacters(std::string_view s) {
  std::vector<std::string> chars;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = std::min(utf8Length(static_cast<unsigned char>(s[i])), s.size() - i);
    chars.emplace_back(s.substr(i, n));
    i += n;
  }
  return chars;
}

// A colour of an SGR sequence as DOS colour 0..15, from curses colour c.
int dosColour(int c) { return c < 0 ? -1 : kDosColour[static_cast<std::size_t>(c & 7)] + (c >= 8 ? 8 : 0); }

// Applies the codes in order to a style that keeps what earlier sequences set. "1;31" sets bold
// and makes fg dosColour(1) = 4, DOS red; a code not listed changes nothing, and an omitted one
// means 0, a reset.
void applySgr(std::string_view params, CellStyle& style) {
  std::vector<int> codes;
  std::string current;
  for (char c : params) {
    if (c == ';' || c == ':') {
      codes.push_back(current.empty() ? 0 : std::atoi(current.c_str()));
      current.clear();
    } else {
      current += c;
    }
  }
  codes.push_back(current.empty() ? 0 : std::atoi(current.c_str()));
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const int c = codes[i];
    if (c == 0)
      style = CellStyle{};
    else if (c == 1)
      style.bold = true;
    else if (c == 2)
      style.dim = true;
    else if (c == 4)
      style.underline = true;
    else if (c == 5)
      style.blink = true;
    else if (c == 7)
      style.reverse = true;
    else if (c == 22)
      style.bold = style.dim = false;
    else if (c == 24)
      style.underline = false;
    else if (c == 25)
      style.blink = false;
    else if (c == 27)
      style.reverse = false;
    else if (c >= 30 && c <= 37)
      style.fg = dosColour(c - 30);
    else if (c == 39)
      style.fg = 7;
    else if (c >= 40 && c <= 47)
      style.bg = dosColour(c - 40);
    else if (c == 49)
      style.bg = 0;
    else if (c >= 90 && c <= 97)
      style.fg = dosColour(c - 90 + 8);
    else if (c >= 100 && c <= 107)
      style.bg = dosColour(c - 100 + 8);
    else if ((c == 38 || c == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
      // Indexes 0 to 15 are the basic colours, so 9 gives 4 + 8 = 12; higher ones have no DOS
      // colour and become -1.
      const int colour = codes[i + 2] < 16 ? dosColour(codes[i + 2]) : -1;
      (c == 38 ? style.fg : style.bg) = colour;
      // Steps over the 5 and the index, which would otherwise be read as codes of their own, the 5
      // as blink.
      i += 2;
    } else if ((c == 38 || c == 48) && i + 4 < codes.size() && codes[i + 1] == 2) {
      (c == 38 ? style.fg : style.bg) = -1;  // a true colour is none of ours
      i += 4;
    }
  }
}

}  // namespace

// Packs the style into a DOS attribute: blink in bit 7, background in bits 4 to 6, foreground in
// bits 0 to 3. A colour of -1 falls back to 7 in front and 0 behind. fg 7 on bg 1 reversed gives 7
// * 16 + 1 = 113.
int CellStyle::attr() const {
  int f = fg < 0 ? 7 : fg;
  int b = bg < 0 ? 0 : bg;
  if (reverse) std::swap(f, b);
  // Comes after the swap, so bold brightens the colour that ends up in front; a foreground from 8
  // up is bright already.
  if (bold && f < 8) f += 8;
  return (blink ? 128 : 0) + (b & 7) * 16 + f;
}

// Walks the capture once and stores the style in force with each character. The result holds
// exactly `rows` lines of `cols` cells: short lines are padded with blanks, long ones cut and
// missing ones filled.
std::vector<std::vector<StyledCell>> parseStyledCapture(std::string_view capture, int cols, int rows) {
  std::vector<std::vector<StyledCell>> grid;
  CellStyle style;  // carries over from line to line
  std::size_t i = 0;
  while (static_cast<int>(grid.size()) < rows) {
    std::vector<StyledCell> line;
    while (i < capture.size() && capture[i] != '\n') {
      if (capture[i] == '\x1b' && i + 1 < capture.size() && capture[i + 1] == '[') {
        std::size_t end = i + 2;
        while (end < capture.size() && (std::isdigit(static_cast<unsigned char>(capture[end])) ||
                                        capture[end] == ';' || capture[end] == ':'))
          ++end;
        if (end < capture.size() && capture[end] == 'm') applySgr(capture.substr(i + 2, end - i - 2), style);
        i = end + 1;
        continue;
      }
      if (capture[i] == '\x1b') {  // some other escape: skip it
        i += 2;
        continue;
      }
      const std::size_t n = std::min(utf8Length(static_cast<unsigned char>(capture[i])), capture.size() - i);
      line.push_back({std::string(capture.substr(i, n)), style});
      i += n;
    }
    if (i < capture.size()) ++i;  // the newline
    while (static_cast<int>(line.size()) < cols) line.push_back({" ", style});
    line.resize(static_cast<std::size_t>(cols));
    grid.push_back(std::move(line));
  }
  return grid;
}

bool TmuxSession::tmuxAvailable() { return runBounded({"tmux", "-V"}).ok; }

// ZRK_BINARY wins when set and not empty, then `zrk` beside the test's own executable, then plain
// `zrk` when that executable's path can't be read.
std::string TmuxSession::defaultBinary() {
  if (const char* env = std::getenv("ZRK_BINARY"); env != nullptr && *env != '\0') return env;
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("zrk") : (self.parent_path() / "zrk").string();
}

// A step that fails puts its reason in error_ and returns before the session starts; ask() later
// repeats that reason. Program, tmux and directories come first, so the program finds its files in
// place when it starts.
TmuxSession::TmuxSession(TmuxOptions options) : options_(std::move(options)) {
  static std::atomic<int> counter{0};
  // Process id and counter keep socket names apart, so sessions in parallel test processes or
  // within one process each get a server of their own.
  socket_ = "zrk-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  if (options_.binary.empty()) options_.binary = defaultBinary();
  if (!std::filesystem::exists(options_.binary)) {
    error_ = "no program at " + options_.binary + " (set ZRK_BINARY)";
    return;
  }
  if (!tmuxAvailable()) {
    error_ = "tmux is not installed";
    return;
  }
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/zrk-e2e-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    error_ = "no temporary directory";
    return;
  }
  root_ = pattern;
  // A given workDir may lie outside root_; the destructor removes root_ alone.
  work_ = options_.workDir.empty() ? root_ / "work" : options_.workDir;
  state_ = root_ / "state";
  home_ = root_ / "home";
  bellFile_ = root_ / "bells";
  statusFile_ = root_ / "status";
  for (const auto& dir : {work_, state_, home_}) std::filesystem::create_directories(dir);
  for (const auto& [name, content] : options_.files) std::ofstream(work_ / name, std::ios::binary) << content;

  // The pane's shell writes the program's exit status to a file: tmux does
  // not always learn the status of a pane's process (the pane is then dead
  // without one).
  // The host's printers stay out of it: a scheduler that is not there, unless
  // a test names its own in `env`.
  std::string command = "env -u LC_ALL -u LINES -u COLUMNS -u PRINTER -u LPDEST TERM=" + shellQuote(options_.term) +
                        " LANG=C.UTF-8 XDG_STATE_HOME=" + shellQuote(state_.string()) +
                        " HOME=" + shellQuote(home_.string()) +
                        " CUPS_SERVER=" + shellQuote((root_ / "no-cups.sock").string());
  // These come after the fixed assignments: env applies them in order, so a test's value for the
  // same name wins.
  for (const std::string& e : options_.env) command += " " + shellQuote(e);
  command += " " + shellQuote(options_.binary);
  for (const std::string& a : options_.args) command += " " + shellQuote(a);
  // Runs in the pane's shell once the program has ended, so $? is the program's status, passed on
  // by env. running() takes the file's existence as the end.
  command += "; echo $? > " + shellQuote(statusFile_.string());
  // tmux parses the double-quoted command and hands it to a shell, which needs the path quoted
  // again. bells() counts the lines written here, one for each alert.
  const std::string bellHook = "run-shell \"echo bell >> " + shellQuote(bellFile_.string()) + "\"";
  // One tmux command line, so the options are set before the session's pane exists. Without the
  // status line the pane gets all the rows, and remain-on-exit keeps its last screen readable
  // after the program has ended.
  started_ = tmux({"start-server",
                   ";",
                   "set-option",
                   "-g",
                   "status",
                   "off",
                   ";",
                   "set-option",
                   "-g",
                   "remain-on-exit",
                   "on",
                   ";",
                   "set-hook",
                   "-g",
                   "alert-bell",
                   bellHook,
                   ";",
                   "new-session",
                   "-d",
                   "-s",
                   "app",
                   "-x",
                   std::to_string(options_.cols),
                   "-y",
                   std::to_string(options_.rows),
                   "-c",
                   work_.string(),
                   command},
                  nullptr, &error_);
  if (!started_) error_ = "tmux did not start the session: " + error_;
}

// The server is told to end before its directory is deleted. root_ is empty when the constructor
// failed early, and a failed removal is ignored.
TmuxSession::~TmuxSession() {
  kill();
  if (!root_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
}

void TmuxSession::kill() {
  if (killed_ || !started_) return;
  killed_ = true;
  tmux({"kill-server"});
}

// Puts this session's socket and an empty configuration before `args`, so the user's own server
// and tmux settings play no part. `out` is filled on failure too, `reason` on failure only.
bool TmuxSession::tmux(std::vector<std::string> args, std::string* out, std::string* reason) {
  std::vector<std::string> argv = {"tmux", "-L", socket_, "-f", "/dev/null"};
  argv.insert(argv.end(), args.begin(), args.end());
  Completed run = runBounded(argv);
  if (out != nullptr) *out = std::move(run.out);
  if (reason != nullptr && !run.ok) *reason = "tmux " + args.front() + " " + run.reason;
  return run.ok;
}

void TmuxSession::report(std::string_view reason) {
  ++failures_;
  ADD_FAILURE() << "tmux session " << socket_ << ": " << reason;
}

// The common gate for commands to a live session. It hands the reason back instead of failing the
// test, so the caller decides how to report it.
std::optional<std::string> TmuxSession::ask(std::vector<std::string> args, std::string& reason) {
  if (!started_) {
    reason = "the session never started (" + error_ + ")";
    return std::nullopt;
  }
  if (killed_) {
    reason = "the session was already ended";
    return std::nullopt;
  }
  std::string out;
  if (!tmux(std::move(args), &out, &reason)) return std::nullopt;
  return out;
}

bool TmuxSession::send(std::vector<std::string> args) {
  std::string reason;
  if (ask(std::move(args), reason)) return true;
  report(reason);
  return false;
}

// The three flags are printed side by side, as in "010"; a single 1 means that the program asked
// for some mouse mode. No answer reads as false, after display() has reported it.
bool TmuxSession::mouseReporting() {
  const auto flags = display("#{mouse_standard_flag}#{mouse_button_flag}#{mouse_any_flag}");
  return flags && flags->find('1') != std::string::npos;
}

std::optional<std::string> TmuxSession::display(std::string_view format) {
  std::string reason;
  auto out = ask({"display-message", "-p", "-t", "app", std::string(format)}, reason);
  if (!out) {
    report(reason);
    return std::nullopt;
  }
  while (!out->empty() && out->back() == '\n') out->pop_back();
  return out;
}

std::optional<std::string> TmuxSession::capture(bool styled, std::string& reason) {
  std::vector<std::string> args = {"capture-pane", "-p", "-N", "-t", "app"};
  if (styled) args.insert(args.begin() + 2, "-e");
  auto out = ask(std::move(args), reason);
  if (out && out->empty()) {
    reason = "tmux capture-pane returned no lines";
    return std::nullopt;
  }
  return out;
}

bool TmuxSession::sendKeys(std::initializer_list<std::string_view> names) {
  std::vector<std::string> args = {"send-keys", "-t", "app"};
  for (std::string_view n : names) args.emplace_back(n);
  return send(std::move(args));
}

bool TmuxSession::sendKeys(const std::vector<std::string>& names) {
  std::vector<std::string> args = {"send-keys", "-t", "app"};
  args.insert(args.end(), names.begin(), names.end());
  return send(std::move(args));
}

// -l sends the text literally, so "Enter" types five letters; through sendKeys() it would be the
// key.
bool TmuxSession::sendText(std::string_view utf8) { return send({"send-keys", "-t", "app", "-l", std::string(utf8)}); }

bool TmuxSession::sendBytes(std::initializer_list<int> bytes) {
  std::vector<std::string> args = {"send-keys", "-t", "app", "-H"};
  for (int b : bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x", b & 0xFF);
    args.emplace_back(hex);
  }
  return send(std::move(args));
}

// X10 mouse reports: button byte 32 (press) or 35 (release), then 33 + column
// and 33 + row, which is the encoding ncurses asks tmux for.
bool TmuxSession::press(int col, int row) { return sendBytes({0x1b, 0x5b, 0x4d, 0x20, 33 + col, 33 + row}); }
bool TmuxSession::release(int col, int row) {
  // Column 10, row 4 gives the bytes 43 and 37. One byte per coordinate limits them to 222, where
  // 33 + 222 = 255.
  return sendBytes({0x1b, 0x5b, 0x4d, 0x23, 33 + col, 33 + row});
}

bool TmuxSession::click(int col, int row) {
  if (!press(col, row)) return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return release(col, row);
}

std::vector<std::string> TmuxSession::screen() {
  std::string reason;
  const std::optional<std::string> out = capture(false, reason);
  if (!out) report("no screen: " + reason);
  return linesOf(out.value_or(""));
}

// Counts characters, not bytes: each line is split before it is padded or cut to `cols`, so a line
// with umlauts has `cols` characters but more bytes.
std::vector<std::string> TmuxSession::linesOf(const std::string& capture) const {
  std::vector<std::string> lines;
  std::istringstream in(capture);
  std::string l;
  while (static_cast<int>(lines.size()) < options_.rows && std::getline(in, l)) {
    auto chars = splitCharacters(l);
    chars.resize(static_cast<std::size_t>(options_.cols), " ");
    std::string padded;
    for (const auto& c : chars) padded += c;
    lines.push_back(std::move(padded));
  }
  while (static_cast<int>(lines.size()) < options_.rows)
    lines.emplace_back(static_cast<std::size_t>(options_.cols), ' ');
  return lines;
}

std::string TmuxSession::line(int row) {
  const auto lines = screen();
  return row >= 0 && row < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(row)]
                                                          : std::string();
}

// `col` and `length` count characters. The range is cut at the right edge, and a negative `col`
// gives an empty string.
std::string TmuxSession::text(int col, int row, int length) {
  const auto chars = splitCharacters(line(row));
  std::string out;
  for (int i = col; i < col + length && i >= 0 && i < static_cast<int>(chars.size()); ++i)
    out += chars[static_cast<std::size_t>(i)];
  return out;
}

CellStyle TmuxSession::cellStyle(int col, int row) {
  std::string reason;
  const std::optional<std::string> out = capture(true, reason);
  if (!out) report("no screen: " + reason);
  const auto grid = parseStyledCapture(out.value_or(""), options_.cols, options_.rows);
  if (row < 0 || row >= options_.rows || col < 0 || col >= options_.cols) return {};
  return grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)].style;
}

TmuxSession::CursorState TmuxSession::cursor() {
  CursorState c;
  const std::optional<std::string> s = display("#{cursor_x} #{cursor_y} #{cursor_flag}");
  if (!s) return c;
  int flag = 0;
  if (std::sscanf(s->c_str(), "%d %d %d", &c.col, &c.row, &flag) == 3)
    c.visible = flag != 0;
  else
    report("tmux gave no cursor: \"" + *s + "\"");
  return c;
}

int TmuxSession::bells() {
  std::ifstream in(bellFile_);
  int count = 0;
  for (std::string l; std::getline(in, l);) count += l == "bell";
  return count;
}

std::string TmuxSession::output() {
  std::string reason;
  const std::optional<std::string> out =
      ask({"capture-pane", "-p", "-J", "-S", "-", "-E", "-", "-t", "app"}, reason);
  if (!out) report("no output: " + reason);
  return out.value_or("");
}

std::string TmuxSession::dump() {
  std::string reason;
  const std::optional<std::string> out = capture(false, reason);
  if (!out) {
    report("no screen: " + reason);  // a condition may be read from the dump
    return "---- no screen: " + reason + " ----";
  }
  std::string all = "---- screen ----\n";
  for (const auto& l : linesOf(*out)) all += l + "\n";
  return all + "----------------";
}

bool TmuxSession::shows(std::string_view text) { return dump().find(text) != std::string::npos; }

// Tries the condition at least once, even with a zero timeout, then about every 20 ms until the
// deadline. The failure count is compared before the result, because a condition such as
// !running() is also met when tmux gives no answer.
bool TmuxSession::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  const int failuresBefore = failures_;
  for (;;) {
    const bool met = condition();
    // A tmux failure has been reported: what the condition saw is no answer.
    if (failures_ != failuresBefore) return false;
    if (met) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPoll);
  }
}

bool TmuxSession::waitForText(std::string_view text, int row, std::chrono::milliseconds timeout) {
  return waitUntil(
      [&] {
        if (row >= 0) return line(row).find(text) != std::string::npos;
        for (const auto& l : screen())
          if (l.find(text) != std::string::npos) return true;
        return false;
      },
      timeout);
}

bool TmuxSession::waitForBells(int count, std::chrono::milliseconds timeout) {
  return waitUntil([&] { return bells() >= count; }, timeout);
}

std::optional<bool> TmuxSession::paneDead() {
  const std::optional<std::string> dead = display("#{pane_dead}");
  if (!dead) return std::nullopt;
  if (*dead == "0" || *dead == "1") return *dead == "1";
  report("tmux gave no pane state: \"" + *dead + "\"");
  return std::nullopt;
}

// The status file is looked at first, as it needs no tmux and can appear before the pane is marked
// dead. An unknown pane state counts as not running.
bool TmuxSession::running() {
  if (std::filesystem::exists(statusFile_)) return false;
  const std::optional<bool> dead = paneDead();
  return dead.has_value() && !*dead;
}

bool TmuxSession::waitForExit(std::chrono::milliseconds timeout) {
  return waitUntil([&] { return !running(); }, timeout);
}

std::optional<int> TmuxSession::exitStatus() {
  const auto readStatus = [&]() -> std::optional<int> {
    std::ifstream in(statusFile_);
    int code = 0;
    if (in >> code) return code;
    return std::nullopt;
  };
  std::optional<int> status;
  // The pane is asked before the file is read. In the other order the program could end between
  // the two, and a dead pane would stop the wait with no status.
  waitUntil(
      [&] {
        const std::optional<bool> dead = paneDead();  // the file is complete once the pane is dead
        status = readStatus();
        return status.has_value() || dead.value_or(true);
      },
      kWait);
  return status;
}

bool TmuxSession::resize(int cols, int rows) {
  if (!send({"resize-window", "-t", "app", "-x", std::to_string(cols), "-y", std::to_string(rows)})) return false;
  // Changed only after tmux accepted the size, since linesOf() and parseStyledCapture() shape
  // their results by it.
  options_.cols = cols;
  options_.rows = rows;
  return true;
}

// Finds the program by both its executable and its working directory: the pane's shell shares the
// directory, and other sessions may share the executable.
std::optional<int> TmuxSession::programPid() const {
  namespace fs = std::filesystem;
  std::error_code error;
  // The exe link in /proc names the resolved file, so the path compared with it needs its symbolic
  // links resolved.
  const fs::path binary = fs::canonical(options_.binary, error);
  if (error) return std::nullopt;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code e1, e2;
    const fs::path cwd = fs::read_symlink(entry.path() / "cwd", e1);
    const fs::path exe = fs::read_symlink(entry.path() / "exe", e2);
    if (!e1 && !e2 && cwd == work_ && exe == binary) return std::stoi(name);
  }
  return std::nullopt;
}

}  // namespace zrk::test
