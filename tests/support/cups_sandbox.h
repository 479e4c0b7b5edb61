#pragma once
// A private CUPS scheduler for tests that print through the real spooler,
// and the pieces around it: capture devices, a spooler that never answers,
// the client environment, and a watchdog that ends a test that hangs.
//
// The scheduler runs from a temporary directory (its own configuration,
// spool and logs) and listens only on a Unix socket there; clients in this
// process and the admin tools reach it through CUPS_SERVER, CUPS_SERVERROOT
// and a private HOME, with PRINTER and LPDEST unset. Nothing of the host's
// own spooler is read or changed.

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/fake_host.h"

namespace zrk::test {

// Ends the test process when a test runs past `limit`: a call that hangs
// on the spooler fails its test instead of stalling the suite.
class Watchdog {
 public:
  explicit Watchdog(std::chrono::seconds limit);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread thread_;
};

// Points the libcups clients of this process (and the tools it starts) at a
// scheduler; restores the previous environment when it goes.
class CupsClientEnvironment {
 public:
  CupsClientEnvironment(const std::string& server, const std::string& serverRoot, const std::string& home);
  ~CupsClientEnvironment();
  CupsClientEnvironment(const CupsClientEnvironment&) = delete;
  CupsClientEnvironment& operator=(const CupsClientEnvironment&) = delete;

  // Sets (or with nullopt unsets) one more variable, restored at the end too.
  void set(const char* name, std::optional<std::string> value);

 private:
  std::vector<std::unique_ptr<ScopedEnv>> saved_;
};

// A printer at the other end of a socket:// device URI: takes each
// connection's bytes to its end as one job.
class CaptureListener {
 public:
  CaptureListener();
  ~CaptureListener();
  CaptureListener(const CaptureListener&) = delete;
  CaptureListener& operator=(const CaptureListener&) = delete;

  bool ok() const { return fd_ >= 0; }
  int port() const { return port_; }
  std::string uri() const { return "socket://127.0.0.1:" + std::to_string(port_); }
  // The jobs so far, once `count` arrived or `limit` passed.
  std::vector<std::vector<std::uint8_t>> waitForJobs(std::size_t count, std::chrono::milliseconds limit);

 private:
  void serve();

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_ = false;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::vector<std::uint8_t>> jobs_;
  std::thread thread_;
};

// A spooler that hangs: a Unix socket that takes connections and never
// answers a request.
class SilentSocket {
 public:
  explicit SilentSocket(std::string path);
  ~SilentSocket();
  SilentSocket(const SilentSocket&) = delete;
  SilentSocket& operator=(const SilentSocket&) = delete;

  bool ok() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
  std::atomic<bool> stop_ = false;
  std::vector<int> held_;
  std::thread thread_;
};

// A temporary directory, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class CupsSandbox {
 public:
  // Null with `whyNot` set when this machine cannot run a private scheduler
  // (cupsd not installed, or it would not start). Root is not needed: the
  // devices are socket:// to listeners of the test's own.
  static std::unique_ptr<CupsSandbox> start(std::string& whyNot);
  ~CupsSandbox();
  CupsSandbox(const CupsSandbox&) = delete;
  CupsSandbox& operator=(const CupsSandbox&) = delete;

  // A queue without a driver, and one with the generic PostScript driver.
  bool addRawQueue(const std::string& name, const std::string& deviceUri);
  bool addDriverQueue(const std::string& name, const std::string& deviceUri);
  // Runs one of the admin tools (lpadmin, cupsdisable, cupsreject, lpoptions
  // ...) against this scheduler; whether it exited with 0. The tools are
  // found in /usr/sbin and /sbin too, where Debian keeps most of them, when
  // PATH leaves those out.
  bool run(const std::vector<std::string>& command);
  // Stops the scheduler; the client environment stays pointed at it.
  void stopScheduler();
  // Holds the scheduler (SIGSTOP): it still takes connections, and answers
  // nothing until resumed (SIGCONT).
  void holdScheduler();
  void resumeScheduler();

  CupsClientEnvironment& environment() { return *environment_; }
  const std::string& dir() const { return dir_.path(); }
  // The scheduler's socket, and the NAME=value settings that point a program
  // started from the test (the real binary in tmux) at this scheduler:
  // CUPS_SERVER, CUPS_SERVERROOT and the private HOME.
  std::string socketPath() const { return dir() + "/cups.sock"; }
  std::vector<std::string> clientSettings() const;
  // What job `id` held as submitted, and its attributes (binary, with the
  // document format as text), kept by PreserveJobFiles; empty when absent.
  std::string spooledDocument(int id) const;
  // The requests the scheduler answered so far, one line each (its access
  // log), e.g. "POST /printers/raw HTTP/1.1" 200 ... Create-Job successful-ok.
  std::vector<std::string> requests() const;
  std::string spooledAttributes(int id) const;

 private:
  CupsSandbox() = default;
  bool launch(std::string& whyNot);

  TempDir dir_;
  pid_t scheduler_ = -1;
  std::unique_ptr<CupsClientEnvironment> environment_;
};

}  // namespace zrk::test
