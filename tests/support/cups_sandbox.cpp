/*
 * Runs a private CUPS scheduler for tests. Starting a CupsSandbox makes a temporary directory,
 * writes the configuration, forks cupsd and waits until its socket accepts a connection; after
 * that the environment of this process points CUPS clients at that socket. Queues are added with
 * lpadmin, a CaptureListener can serve as their network device, and results are read back from the
 * spool and the logs. The destructors join the threads and stop the scheduler, and a Watchdog ends
 * a process that hangs.
 */
#include "support/cups_sandbox.h"

#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

// Handed to the tools started by run(), so they see the variables that CupsClientEnvironment has
// set.
extern char** environ;

namespace zrk::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kToolLimit = std::chrono::seconds(10);
constexpr auto kStartLimit = std::chrono::seconds(5);
constexpr auto kStopLimit = std::chrono::seconds(5);

bool writeFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Waits for a child at most `limit`, then kills it; its exit status, or -1.
int waitForChild(pid_t pid, Clock::duration limit) {
  const auto deadline = Clock::now() + limit;
  int status = 0;
  while (true) {
    // Asks without blocking, about every 2 ms, so the deadline can be checked in between.
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (r < 0) return -1;
    if (Clock::now() >= deadline) break;
    usleep(2000);
  }
  kill(pid, SIGKILL);
  // SIGKILL cannot be ignored, so this wait may block; it also collects the child, which would
  // otherwise remain as a zombie.
  waitpid(pid, &status, 0);
  return -1;
}

// The system directories are added because the PATH of a plain user often lacks them, and cupsd
// usually lives there. Empty parts of PATH are skipped.
std::optional<std::string> findProgram(const std::string& name) {
  std::string dirs = std::getenv("PATH") ? std::getenv("PATH") : "";
  dirs += ":/usr/sbin:/sbin";
  std::istringstream parts(dirs);
  for (std::string dir; std::getline(parts, dir, ':');) {
    const std::string candidate = dir + "/" + name;
    if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

bool connectsTo(const std::string& socketPath) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copies one byte less than the array holds; the address was zeroed before, so the path stays
  // terminated.
  socketPath.copy(address.sun_path, sizeof(address.sun_path) - 1);
  const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  close(fd);
  return connected;
}

// What the scheduler writes goes below dir. Its data files and its filters and backends are the
// installed ones.
std::string filesConf(const std::string& dir, const std::string& serverBin) {
  return "ServerRoot " + dir + "/etc\n" + "RequestRoot " + dir + "/spool\n" + "TempDir " + dir + "/tmp\n" +
         "CacheDir " + dir + "/cache\n" + "StateDir " + dir + "/state\n" + "DataDir /usr/share/cups\n" +
         "ServerBin " + serverBin + "\n" + "AccessLog " + dir + "/log/access_log\n" + "ErrorLog " + dir +
         "/log/error_log\n" + "PageLog " + dir + "/log/page_log\n";
}

// Other methods depend on these settings: requests() reads the log that AccessLogLevel fills, and
// spooledDocument() finds its file because PreserveJobFiles keeps it after printing.
std::string schedulerConf(const std::string& dir) {
  return "Listen " + dir +
         "/cups.sock\n"
         "Browsing No\n"
         "WebInterface No\n"
         "LogLevel warn\n"
         "AccessLogLevel all\n"
         "ErrorPolicy abort-job\n"
         "PreserveJobFiles Yes\n"
         "PreserveJobHistory Yes\n"
         "DirtyCleanInterval 0\n"
         "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
         // Anyone on the socket may administer: the tests run as root or
         // as a plain user, and the scheduler is theirs alone.
         "DefaultPolicy open\n"
         "<Policy open>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
}

// Run by root, the scheduler hands jobs to filters and backends as user lp,
// who must reach the spool through its group; run by a plain user, it keeps
// them as that user, and the spool stays the user's own.
bool prepareSpool(const std::string& spool) {
  if (geteuid() != 0) return chmod(spool.c_str(), 0700) == 0;
  const group* lp = getgrnam("lp");
  // Mode 0710 lets the group pass through the directory to a file whose name it knows, but not
  // list it.
  return lp != nullptr && chown(spool.c_str(), 0, lp->gr_gid) == 0 && chmod(spool.c_str(), 0710) == 0;
}

}  // namespace

Watchdog::Watchdog(std::chrono::seconds limit) {
  thread_ = std::thread([this, limit] {
    std::unique_lock lock(mutex_);
    // The predicate covers a destructor that ran before this wait began as well as a spurious
    // wakeup; the wait gives false only when the limit has passed.
    if (done_.wait_for(lock, limit, [&] { return finished_; })) return;
    std::fprintf(stderr, "the test ran past %lld s and was ended by its watchdog\n",
                 static_cast<long long>(limit.count()));
    std::fflush(stderr);
    // Ends the process at once without running destructors, which might block on the very thing
    // that hangs.
    std::_Exit(124);
  });
}

Watchdog::~Watchdog() {
  {
    // The flag changes under the mutex, so the change cannot fall between the thread's check and
    // its wait and be missed.
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  done_.notify_all();
  thread_.join();
}

// PRINTER and LPDEST are removed because CUPS clients would take a default destination from them,
// one that this scheduler does not know.
CupsClientEnvironment::CupsClientEnvironment(const std::string& server, const std::string& serverRoot,
                                             const std::string& home) {
  set("CUPS_SERVER", server);
  set("CUPS_SERVERROOT", serverRoot);
  set("HOME", home);
  set("PRINTER", std::nullopt);
  set("LPDEST", std::nullopt);
}

CupsClientEnvironment::~CupsClientEnvironment() {
  while (!saved_.empty()) saved_.pop_back();  // the latest first, so each restores what it found
}

void CupsClientEnvironment::set(const char* name, std::optional<std::string> value) {
  saved_.push_back(std::make_unique<ScopedEnv>(name, std::move(value)));
}

// The port is left at 0, so the kernel picks a free one and getsockname reads it back. If a step
// fails, fd_ is -1 and no thread is started.
CaptureListener::CaptureListener() {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  if (fd_ < 0 || bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(fd_, 8) != 0 || getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    return;
  }
  port_ = ntohs(address.sin_port);
  // Started last, because serve() uses fd_ from its first line.
  thread_ = std::thread([this] { serve(); });
}

// The thread is joined before the socket closes, so it cannot poll a descriptor number that has
// since been given to something else. Its polls last at most 50 ms, which keeps the join short.
CaptureListener::~CaptureListener() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0) close(fd_);
}

// Takes one connection after another and treats the bytes up to its end as one job. A connection
// that sends nothing adds no job.
void CaptureListener::serve() {
  while (!stop_) {
    pollfd listening{fd_, POLLIN, 0};
    if (poll(&listening, 1, 50) <= 0) continue;
    const int connection = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    std::vector<std::uint8_t> job;
    while (!stop_) {
      pollfd in{connection, POLLIN, 0};
      if (poll(&in, 1, 50) <= 0) continue;
      std::uint8_t buffer[4096];
      const ssize_t n = read(connection, buffer, sizeof(buffer));
      if (n <= 0) break;
      job.insert(job.end(), buffer, buffer + n);
    }
    // The job is kept before the connection closes: the device counts as
    // done only once its bytes are in place.
    if (!job.empty()) {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    arrived_.notify_all();
    close(connection);
  }
}

// Returns the jobs that have arrived, which are fewer than count if the limit passes first, so
// callers must check the size. The result is a copy made under the lock.
std::vector<std::vector<std::uint8_t>> CaptureListener::waitForJobs(std::size_t count,
                                                                    std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  arrived_.wait_for(lock, limit, [&] { return jobs_.size() >= count; });
  return jobs_;
}

SilentSocket::SilentSocket(std::string path) : path_(std::move(path)) {
  fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path_.copy(address.sun_path, sizeof(address.sun_path) - 1);
  if (fd_ < 0 || bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(fd_, 8) != 0) {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    return;
  }
  // The thread alone touches held_ while it runs, and the destructor reads it after the join, so
  // no mutex is needed.
  thread_ = std::thread([this] {
    while (!stop_) {
      pollfd listening{fd_, POLLIN, 0};
      if (poll(&listening, 1, 50) <= 0) continue;
      const int connection = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection >= 0) held_.push_back(connection);  // read nothing, answer nothing
    }
  });
}

SilentSocket::~SilentSocket() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  for (const int connection : held_) close(connection);
  // If the socket could not be set up, fd_ is -1 and a file already at that path is left alone.
  if (fd_ >= 0) {
    close(fd_);
    unlink(path_.c_str());
  }
}

TempDir::TempDir() {
  // Under /tmp, not TMPDIR: a Unix socket path must stay short, and the
  // spooler's filters (user lp) must reach the directory.
  std::string pattern = "/tmp/zrk-cups-XXXXXX";
  // mkdtemp replaces the X letters in place. When it fails, path_ stays empty, which launch()
  // reports and the destructor skips.
  if (mkdtemp(pattern.data()) != nullptr) {
    path_ = pattern;
    // mkdtemp creates the directory for its owner alone, so it is opened here for others to enter
    // and read.
    chmod(path_.c_str(), 0755);
  }
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  std::error_code ignored;
  // The overload with an error code is used so that a failed removal does not throw out of the
  // destructor.
  fs::remove_all(path_, ignored);
}

// On failure whyNot holds the reason, and the half-built sandbox is destroyed on return, which
// removes its directory.
std::unique_ptr<CupsSandbox> CupsSandbox::start(std::string& whyNot) {
  std::unique_ptr<CupsSandbox> sandbox(new CupsSandbox());
  if (!sandbox->launch(whyNot)) return nullptr;
  return sandbox;
}

bool CupsSandbox::launch(std::string& whyNot) {
  const std::optional<std::string> cupsd = findProgram("cupsd");
  if (!cupsd || !findProgram("lpadmin")) {
    whyNot = "cupsd and lpadmin are not installed (scripts/install-deps.sh installs them)";
    return false;
  }
  const std::string& dir = dir_.path();
  if (dir.empty()) {
    whyNot = "no temporary directory";
    return false;
  }
  for (const char* sub : {"etc", "spool", "tmp", "cache", "state", "log", "home"}) fs::create_directory(dir + "/" + sub);
  // Writable for everyone with the sticky bit, like /tmp itself, since filters may run as a
  // different user than the scheduler.
  chmod((dir + "/tmp").c_str(), 01777);
  if (!prepareSpool(dir + "/spool")) {
    whyNot = "cannot hand the spool directory to root:lp";
    return false;
  }
  const std::string files = dir + "/cups-files.conf";
  const std::string conf = dir + "/cupsd.conf";
  if (!writeFile(files, filesConf(dir, "/usr/lib/cups")) || !writeFile(conf, schedulerConf(dir))) {
    whyNot = "cannot write the scheduler's configuration";
    return false;
  }

  const std::string log = dir + "/log/cupsd.out";
  // The argument list is complete before the fork, so the child need not allocate memory, which is
  // unsafe there when other threads are running. argv points into args, so args must not change
  // afterwards.
  std::vector<std::string> args = {*cupsd, "-f", "-c", conf, "-s", files};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  scheduler_ = fork();
  if (scheduler_ == 0) {
    // The scheduler goes with this process, even when a watchdog ends it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no signal would come. The child then has a new
    // parent, and the comparison with the number taken before the fork shows it.
    if (getppid() != parent) _exit(127);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
      dup2(out, 1);
      dup2(out, 2);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (scheduler_ < 0) {
    whyNot = "cannot start cupsd";
    return false;
  }
  const std::string socketPath = this->socketPath();
  const auto deadline = Clock::now() + kStartLimit;
  // An accepted connection is the sign that the scheduler is ready. The loop also ends when cupsd
  // has exited, for instance with 127 after a failed execv, so a bad start is reported without
  // waiting out the limit.
  while (!connectsTo(socketPath)) {
    int status = 0;
    if (waitpid(scheduler_, &status, WNOHANG) == scheduler_ || Clock::now() >= deadline) {
      whyNot = "cupsd did not start: " + readFile(log) + readFile(dir + "/log/error_log");
      if (Clock::now() >= deadline) stopScheduler();
      // With -1 the destructor does not signal a process number that has already been collected
      // and may belong to another process.
      scheduler_ = -1;
      return false;
    }
    usleep(2000);
  }
  // Set up only once the scheduler answers, so a failed start leaves the caller's environment as
  // it was.
  environment_ = std::make_unique<CupsClientEnvironment>(socketPath, dir + "/etc", dir + "/home");
  return true;
}

CupsSandbox::~CupsSandbox() { stopScheduler(); }

// The same three values as in this process's environment, as NAME=value strings.
std::vector<std::string> CupsSandbox::clientSettings() const {
  return {"CUPS_SERVER=" + socketPath(), "CUPS_SERVERROOT=" + dir() + "/etc", "HOME=" + dir() + "/home"};
}

void CupsSandbox::stopScheduler() {
  if (scheduler_ <= 0) return;
  // A scheduler stopped by holdScheduler() would not act on SIGTERM until it is continued, and
  // would then be killed after the limit.
  kill(scheduler_, SIGCONT);
  kill(scheduler_, SIGTERM);
  waitForChild(scheduler_, kStopLimit);
  scheduler_ = -1;
}

// While stopped, the scheduler answers nothing, but the kernel can still complete connections to
// its listening socket, so clients connect and then wait.
void CupsSandbox::holdScheduler() {
  if (scheduler_ > 0) kill(scheduler_, SIGSTOP);
}

void CupsSandbox::resumeScheduler() {
  if (scheduler_ > 0) kill(scheduler_, SIGCONT);
}

// True only if the command started and exited with 0 within the limit. Output and errors are
// appended to tools.log.
bool CupsSandbox::run(const std::vector<std::string>& command) {
  if (command.empty()) return false;
  const std::string log = dir() + "/log/tools.log";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  // File actions run in the order they were added, so descriptor 1 already leads to the log when 2
  // is made a copy of it.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<std::string> args = command;
  // A bare name is looked up with the system directories included; if it is not found it stays as
  // it is, and the spawn fails.
  if (args[0].find('/') == std::string::npos) args[0] = findProgram(args[0]).value_or(args[0]);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 && waitForChild(pid, kToolLimit) == 0;
}

// Without -m the queue has no driver, so jobs go to the device as they were sent. -E after -p
// enables the queue and lets it accept jobs.
bool CupsSandbox::addRawQueue(const std::string& name, const std::string& deviceUri) {
  return run({"lpadmin", "-p", name, "-E", "-v", deviceUri});
}

bool CupsSandbox::addDriverQueue(const std::string& name, const std::string& deviceUri) {
  return run({"lpadmin", "-p", name, "-E", "-v", deviceUri, "-m", "drv:///sample.drv/generic.ppd"});
}

// The name holds the job number with at least five digits and the first document: job 7 is
// d00007-001. A missing file gives an empty string.
std::string CupsSandbox::spooledDocument(int id) const {
  char name[32];
  std::snprintf(name, sizeof(name), "/spool/d%05d-001", id);
  return readFile(dir() + name);
}

// One entry per line of the access log, in the order written; no log yet means an empty list.
std::vector<std::string> CupsSandbox::requests() const {
  std::vector<std::string> lines;
  std::istringstream log(readFile(dir() + "/log/access_log"));
  for (std::string line; std::getline(log, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// The control file of a job, c00007 for job 7, returned as raw bytes.
std::string CupsSandbox::spooledAttributes(int id) const {
  char name[32];
  std::snprintf(name, sizeof(name), "/spool/c%05d", id);
  return readFile(dir() + name);
}

}  // namespace zrk::test
