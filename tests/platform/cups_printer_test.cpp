// The CUPS port against a private scheduler (skipped where none can run)
// and against a spooler that is missing or hangs.
#include "platform/cups_printer.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "platform/printer_queue_state.h"
#include "support/cups_sandbox.h"

namespace zrk::platform {
namespace {

using namespace std::chrono_literals;
using test::CaptureListener;
using test::CupsClientEnvironment;
using test::CupsSandbox;
using Clock = std::chrono::steady_clock;

constexpr auto kSettle = 5000ms;

std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

std::chrono::milliseconds since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

class CupsPrinterWithScheduler : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    sandbox_ = CupsSandbox::start(whyNot);
    if (!sandbox_) GTEST_SKIP() << whyNot;
    ASSERT_TRUE(raw_.ok() && office_.ok());
    ASSERT_TRUE(sandbox_->addRawQueue("raw", raw_.uri()));
    ASSERT_TRUE(sandbox_->addDriverQueue("office", office_.uri()));
    useDefault("raw");
  }

  void useDefault(const std::string& queue) { ASSERT_TRUE(sandbox_->run({"lpadmin", "-d", queue})); }

  // The status once the port has read the queue's state afresh.
  std::uint8_t settledStatus(CupsPrinter& printer) {
    EXPECT_TRUE(printer.settle(kSettle));
    return printer.status();
  }

  test::Watchdog watchdog_{20s};
  DeviceErrors errors_;
  CaptureListener raw_;
  CaptureListener office_;
  std::unique_ptr<CupsSandbox> sandbox_;
};

TEST_F(CupsPrinterWithScheduler, ARawQueueGetsEveryJobByteForByte) {
  std::string text;
  for (int b = 0; b < 256; ++b) text += static_cast<char>(b);
  const std::string command("\x1b\x45\x00\xff", 4);
  {
    CupsPrinter printer(errors_);
    EXPECT_EQ(settledStatus(printer), kPrinterReady);
    printer.writeCommand(command);
    printer.write(text);
    printer.write("\n\r\f");
    EXPECT_TRUE(printer.endJob());
    printer.write("12:00:01,23  17\n\r");
    EXPECT_TRUE(printer.endLineJob());  // a raw printer prints it at once
    ASSERT_TRUE(printer.settle(kSettle));
    const auto jobs = raw_.waitForJobs(2, kSettle);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0], bytes(command + text + "\n\r\f"));
    EXPECT_EQ(jobs[1], bytes("12:00:01,23  17\n\r"));
    printer.write("never ended");
  }
  // Bytes that were never ended still reach the printer at the end.
  const auto jobs = raw_.waitForJobs(3, kSettle);
  ASSERT_EQ(jobs.size(), 3u);
  EXPECT_EQ(jobs[2], bytes("never ended"));
  EXPECT_EQ(errors_.pending(), kNoCriticalError);
}

TEST_F(CupsPrinterWithScheduler, AQueueWithADriverGetsUtf8TextWithoutTheCommands) {
  useDefault("office");
  CupsPrinter printer(errors_);
  EXPECT_EQ(settledStatus(printer), kPrinterReady);
  printer.writeCommand("\x1b\x45");
  printer.write("Ergebnisliste Hauptlauf\n\r"_cp);
  printer.writeCommand("\x1b\x46");
  printer.write("  1. Müller, Jürgen   ╔══╗ 0:31:07,4\n\r\f"_cp);
  EXPECT_TRUE(printer.endJob());
  // A command sent on its own (the setup dialog's "Senden") prints no sheet.
  printer.writeCommand("\x1b@");
  EXPECT_TRUE(printer.endJob());
  printer.write("Seite 2\n\r"_cp);
  EXPECT_TRUE(printer.endJob());
  ASSERT_TRUE(printer.settle(kSettle));

  EXPECT_EQ(sandbox_->spooledDocument(1), "Ergebnisliste Hauptlauf\n  1. Müller, Jürgen   ╔══╗ 0:31:07,4\n\f");
  EXPECT_NE(sandbox_->spooledAttributes(1).find("text/plain"), std::string::npos);
  EXPECT_EQ(sandbox_->spooledDocument(2), "Seite 2\n");
  EXPECT_EQ(sandbox_->spooledDocument(3), "");
  EXPECT_EQ(errors_.pending(), kNoCriticalError);
}

TEST_F(CupsPrinterWithScheduler, ADriverQueueGetsLinesGatheredIntoPages) {
  useDefault("office");
  const auto line = [](int n) { return "Zeit " + std::to_string(n) + "\n\r"; };
  const auto printed = [](int n) { return "Zeit " + std::to_string(n) + "\n"; };
  {
    CupsPrinterOptions options;
    options.linesPerPage = 3;
    CupsPrinter printer(errors_, options);
    for (int n = 1; n <= 4; ++n) {
      printer.write(line(n));
      EXPECT_TRUE(printer.endLineJob());
    }
    ASSERT_TRUE(printer.settle(kSettle));
    EXPECT_EQ(sandbox_->spooledDocument(1), printed(1) + printed(2) + printed(3));  // a full page
    EXPECT_EQ(sandbox_->spooledAttributes(2), "");  // line 4 waits for its page
    EXPECT_TRUE(printer.sendGatheredLines());       // the times window closes
    ASSERT_TRUE(printer.settle(kSettle));
    EXPECT_EQ(sandbox_->spooledDocument(2), printed(4));

    printer.write(line(5));
    EXPECT_TRUE(printer.endLineJob());
    printer.write("Liste\n\r");
    EXPECT_TRUE(printer.endJob());  // the gathered line goes first
    ASSERT_TRUE(printer.settle(kSettle));
    EXPECT_EQ(sandbox_->spooledDocument(3), printed(5));
    EXPECT_EQ(sandbox_->spooledDocument(4), "Liste\n");

    printer.write(line(6));
    EXPECT_TRUE(printer.endLineJob());
  }
  // ... and what is gathered at the end goes before the port does.
  EXPECT_EQ(sandbox_->spooledDocument(5), printed(6));
  EXPECT_EQ(errors_.pending(), kNoCriticalError);
}

TEST_F(CupsPrinterWithScheduler, ReadinessFollowsTheQueue) {
  struct Step {
    std::vector<std::string> command;
    std::uint8_t status;
  };
  const Step steps[] = {
      {{"cupsdisable", "raw"}, kPrinterNotReady},  // stopped, though it still spools
      {{"cupsenable", "raw"}, kPrinterReady},
      {{"cupsreject", "raw"}, kPrinterNotReady},
      {{"cupsaccept", "raw"}, kPrinterReady},
      {{"lpadmin", "-x", "raw"}, kPrinterNotReady},  // no destination left
  };
  CupsPrinter printer(errors_);
  EXPECT_EQ(settledStatus(printer), kPrinterReady);
  for (const Step& step : steps) {
    ASSERT_TRUE(sandbox_->run(step.command)) << step.command[0];
    EXPECT_EQ(settledStatus(printer), step.status) << step.command[0];
  }
}

TEST_F(CupsPrinterWithScheduler, TheDestinationIsLpdestThenPrinterThenLpoptionsThenTheDefault) {
  // The server's default "raw" is ready; "office" is stopped, so the status
  // tells which of the two the port asks.
  ASSERT_TRUE(sandbox_->run({"cupsdisable", "office"}));
  const std::string lpoptions = sandbox_->dir() + "/home/.cups/lpoptions";
  std::filesystem::create_directories(sandbox_->dir() + "/home/.cups");
  struct Case {
    const char* what;
    std::optional<std::string> lpdest;
    std::optional<std::string> printer;
    bool userDefaultOffice;
    std::uint8_t status;
  };
  const Case cases[] = {
      {"server default", std::nullopt, std::nullopt, false, kPrinterReady},
      {"lpoptions", std::nullopt, std::nullopt, true, kPrinterNotReady},
      {"PRINTER over lpoptions", std::nullopt, "raw", true, kPrinterReady},
      {"PRINTER", std::nullopt, "office", false, kPrinterNotReady},
      {"LPDEST over PRINTER", "raw", "office", true, kPrinterReady},
      {"LPDEST", "office", std::nullopt, false, kPrinterNotReady},
      {"LPDEST naming no queue", "nowhere", "raw", false, kPrinterNotReady},
  };
  for (const Case& c : cases) {
    sandbox_->environment().set("LPDEST", c.lpdest);
    sandbox_->environment().set("PRINTER", c.printer);
    std::filesystem::remove(lpoptions);
    if (c.userDefaultOffice) std::ofstream(lpoptions) << "Default office\n";
    CupsPrinter printer(errors_);
    EXPECT_EQ(settledStatus(printer), c.status) << c.what;
  }
}

TEST_F(CupsPrinterWithScheduler, AJobTheQueueRefusesIsAGeneralFailureOnTheCallersThread) {
  CupsPrinter printer(errors_);
  ASSERT_TRUE(sandbox_->run({"cupsreject", "raw"}));
  EXPECT_EQ(settledStatus(printer), kPrinterNotReady);
  printer.write("refused\n\r");
  EXPECT_TRUE(printer.endJob());  // handed to the sender; the spooler refuses it later
  EXPECT_TRUE(printer.settle(kSettle));
  EXPECT_EQ(errors_.take(), kPrinterGeneralFailure);

  ASSERT_TRUE(sandbox_->run({"cupsaccept", "raw"}));
  printer.write("taken\n\r");
  EXPECT_TRUE(printer.endJob());
  EXPECT_TRUE(printer.settle(kSettle));
  EXPECT_EQ(errors_.pending(), kNoCriticalError);
  const auto jobs = raw_.waitForJobs(1, kSettle);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0], bytes("taken\n\r"));
}

TEST_F(CupsPrinterWithScheduler, ASchedulerThatGoesAwayMakesThePrinterNotReadyAndFailsItsJobs) {
  CupsPrinter printer(errors_);
  EXPECT_EQ(settledStatus(printer), kPrinterReady);
  sandbox_->stopScheduler();
  const auto start = Clock::now();
  EXPECT_EQ(settledStatus(printer), kPrinterNotReady);
  printer.write("lost\n\r");
  EXPECT_TRUE(printer.endJob());
  EXPECT_TRUE(printer.settle(kSettle));
  EXPECT_EQ(errors_.take(), kPrinterGeneralFailure);
  EXPECT_LT(since(start), 1000ms);
}

// No scheduler, or one that hangs: needs libcups only.
class CupsPrinterWithoutScheduler : public ::testing::Test {
 protected:
  test::Watchdog watchdog_{20s};
  test::TempDir dir_;
  DeviceErrors errors_;
};

TEST_F(CupsPrinterWithoutScheduler, NoSchedulerIsNotReadyAtOnceAndFailsTheJob) {
  CupsClientEnvironment environment(dir_.path() + "/no-such.sock", dir_.path(), dir_.path());
  const auto start = Clock::now();
  {
    CupsPrinter printer(errors_);
    EXPECT_TRUE(printer.settle(kSettle));
    EXPECT_EQ(printer.status(), kPrinterNotReady);
    printer.write("lost\n\r");
    EXPECT_TRUE(printer.endJob());
    EXPECT_TRUE(printer.settle(kSettle));
    EXPECT_EQ(printer.status(), kPrinterNotReady);
    EXPECT_EQ(errors_.take(), kPrinterGeneralFailure);
  }
  EXPECT_LT(since(start), 1000ms);
}

TEST_F(CupsPrinterWithoutScheduler, AHungSchedulerNeverHoldsTheCaller) {
  test::SilentSocket hung(dir_.path() + "/hung.sock");
  ASSERT_TRUE(hung.ok());
  CupsClientEnvironment environment(hung.path(), dir_.path(), dir_.path());
  CupsPrinterOptions options;
  options.requestTimeout = 1000ms;
  auto printer = std::make_unique<CupsPrinter>(errors_, options);
  auto start = Clock::now();
  EXPECT_EQ(printer->status(), kPrinterNotReady);
  printer->write("Zeit 1\n\r");
  EXPECT_TRUE(printer->endLineJob());
  printer->write("Liste\n\r\f");
  EXPECT_TRUE(printer->endJob());
  EXPECT_TRUE(printer->sendGatheredLines());
  EXPECT_EQ(printer->status(), kPrinterNotReady);
  EXPECT_LT(since(start), 100ms);  // nothing on the caller's thread waited

  // The spooler's silence becomes a failure within a few timeouts (each
  // unanswered request takes its timeout and about a second more): the first
  // look at the queue, the line job's, the fresh look asked for here.
  EXPECT_TRUE(printer->settle(9000ms));
  EXPECT_LT(since(start), 9000ms);
  EXPECT_EQ(printer->status(), kPrinterNotReady);
  EXPECT_EQ(errors_.take(), kPrinterGeneralFailure);

  // Ending the program with a job for the hung spooler waits for one request
  // at most: the one under way. The spooler that did not answer is not asked
  // again.
  printer->write("Zeit 2\n\r");
  EXPECT_TRUE(printer->endJob());
  start = Clock::now();
  printer.reset();
  EXPECT_LT(since(start), 3000ms);
}

TEST_F(CupsPrinterWithoutScheduler, AFullQueueRefusesTheJobAtOnce) {
  test::SilentSocket hung(dir_.path() + "/hung.sock");
  ASSERT_TRUE(hung.ok());
  CupsClientEnvironment environment(hung.path(), dir_.path(), dir_.path());
  CupsPrinterOptions options;
  options.requestTimeout = 1000ms;
  options.maxWaitingJobs = 2;
  CupsPrinter printer(errors_, options);
  // The sender is still waiting on its first look at the queue.
  for (int n = 0; n < 2; ++n) {
    printer.write("waits\n\r");
    EXPECT_TRUE(printer.endJob());
  }
  const auto start = Clock::now();
  printer.write("one too many\n\r");
  EXPECT_FALSE(printer.endJob());
  EXPECT_LT(since(start), 100ms);
  EXPECT_EQ(errors_.take(), kPrinterGeneralFailure);
}

TEST_F(CupsPrinterWithoutScheduler, TheSenderThreadKeepsTheStopSignalsFromItself) {
  CupsClientEnvironment environment(dir_.path() + "/no-such.sock", dir_.path(), dir_.path());
  CupsPrinter printer(errors_);
  ASSERT_TRUE(printer.settle(kSettle));
  unsigned long long senderMask = 0;
  int senders = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::string name;
    std::getline(std::ifstream(task.path() / "comm"), name);
    if (name != "zrk-printer") continue;
    ++senders;
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("SigBlk:", 0) == 0) senderMask = std::stoull(line.substr(7), nullptr, 16);
  }
  ASSERT_EQ(senders, 1);
  for (const int s : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE})
    EXPECT_TRUE(senderMask & (1ull << (s - 1))) << "signal " << s;
  // The thread that made the port keeps its own mask.
  sigset_t mine;
  pthread_sigmask(SIG_BLOCK, nullptr, &mine);
  EXPECT_FALSE(sigismember(&mine, SIGTERM));
  EXPECT_FALSE(sigismember(&mine, SIGHUP));
}

}  // namespace
}  // namespace zrk::platform
