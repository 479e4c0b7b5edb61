// The CUPS port against a private scheduler (skipped where none can run)
// and against a spooler that is missing or hangs.
#include "platform/cups_printer.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "base/cp437.h"
#include "platform/printer_queue_state.h"
#include "platform/printer_text.h"
#include "support/cups_sandbox.h"

namespace zrk::platform {
namespace {

using namespace std::chrono_literals;
using test::CaptureListener;
using test::CupsClientEnvironment;
using test::CupsSandbox;
using Clock = std::chrono::steady_clock;

// An upper bound, not a fixed pause: the polling loops below leave as soon as their condition
// holds.
constexpr auto kSettle = 5000ms;

// The copy runs over the view's length, so a NUL inside a std::string survives. A bare literal
// would end at its first NUL.
std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

// The cast cuts off toward zero: 1000.9 ms counts as 1000, which already fails a check for less
// than 1000ms.
std::chrono::milliseconds since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

// Gives each test a scheduler of its own with two queues: "raw", the default, and "office", which
// has a driver. Each queue prints to its own listener, so a test can tell where a job went.
class CupsPrinterWithScheduler : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    sandbox_ = CupsSandbox::start(whyNot);
    // A skip in SetUp also keeps the test body from running, so the tests use sandbox_ without
    // checking it.
    if (!sandbox_) GTEST_SKIP() << whyNot;
    ASSERT_TRUE(raw_.ok() && office_.ok());
    ASSERT_TRUE(sandbox_->addRawQueue("raw", raw_.uri()));
    ASSERT_TRUE(sandbox_->addDriverQueue("office", office_.uri()));
    useDefault("raw");
  }

  // A failed lpadmin returns only from this helper. In a test body the statements after the call
  // still run, with the former default in place.
  void useDefault(const std::string& queue) { ASSERT_TRUE(sandbox_->run({"lpadmin", "-d", queue})); }

  // The status from a fresh look, as a print command takes it.
  std::uint8_t settledStatus(CupsPrinter& printer) { return printer.status(); }

  // As the first member it is made before the listeners and the sandbox and destroyed after them,
  // so their teardown falls within its lifetime.
  test::Watchdog watchdog_{20s};
  DeviceErrors errors_;
  CaptureListener raw_;
  CaptureListener office_;
  // Declared last and so destroyed first: the listeners behind the two queues' URIs still exist
  // while the sandbox goes.
  std::unique_ptr<CupsSandbox> sandbox_;
};

TEST_F(CupsPrinterWithScheduler, ARawQueueGetsEveryJobByteForByte) {
  std::string text;
  // Each byte value once, so a dropped NUL, a changed line end or a character translation on the
  // raw path would show as a difference.
  for (int b = 0; b < 256; ++b) text += static_cast<char>(b);
  // The length is given because the third byte is NUL; without it the string would stop after two
  // bytes.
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
  // The _cp literals hold the text in the program's code page, so the UTF-8 expected below has
  // been converted by the port.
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

  // The carriage returns are gone, the form feed stays, and both commands are missing although the
  // second stood between two writes of the same job.
  EXPECT_EQ(sandbox_->spooledDocument(1), "Ergebnisliste Hauptlauf\n  1. Müller, Jürgen   ╔══╗ 0:31:07,4\n\f");
  EXPECT_NE(sandbox_->spooledAttributes(1).find("text/plain"), std::string::npos);
  EXPECT_EQ(sandbox_->spooledDocument(2), "Seite 2\n");
  // The command ended on its own took no job number: the page after it is job 2, and there is no
  // third.
  EXPECT_EQ(sandbox_->spooledDocument(3), "");
  EXPECT_EQ(errors_.pending(), kNoCriticalError);
}

TEST_F(CupsPrinterWithScheduler, ADriverQueueGetsLinesGatheredIntoPages) {
  useDefault("office");
  // What the program writes ends in "\n\r", what the spooler holds in "\n" alone; hence the two
  // lambdas for the same line.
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
  // The rows run in order on one queue, each starting from the state the row before left. One port
  // is asked throughout, so a status merely remembered from an earlier look would fail.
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
  // In "LPDEST over PRINTER" both PRINTER and lpoptions name the stopped office, so ready can only
  // come from LPDEST. In the last row PRINTER names the ready raw, so not ready shows that an
  // unknown LPDEST is not passed over for the next choice.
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
    // The file of the row before must go, or its default would count in this row too. A file that
    // is not there is no error for remove.
    std::filesystem::remove(lpoptions);
    if (c.userDefaultOffice) std::ofstream(lpoptions) << "Default office\n";
    // A new port for each row, since a port keeps the destination it has found.
    CupsPrinter printer(errors_);
    EXPECT_EQ(settledStatus(printer), c.status) << c.what;
  }
}

// The port keeps its connection, the destination and its info: a print
// command costs one look at the queue and two requests a job; an idle port
// asks nothing.
TEST_F(CupsPrinterWithScheduler, APrintCommandCostsOneLookAndTwoRequestsAJobAndAnIdlePortNone) {
  // The scheduler logs a request a moment after its answer.
  const auto loggedOnceAtLeast = [&](std::string_view operation, long times) {
    const auto deadline = Clock::now() + kSettle;
    for (;;) {
      const auto log = sandbox_->requests();
      const long n = std::count_if(log.begin(), log.end(),
                                   [&](const std::string& l) { return l.find(operation) != std::string::npos; });
      // At the deadline the log is returned as it stands, so a request that never came fails the
      // caller's counts and does not hang the test.
      if (n >= times || Clock::now() >= deadline) return log;
      std::this_thread::sleep_for(20ms);
    }
  };
  CupsPrinter printer(errors_);
  // This look and the job after it are a warm-up: they may also pay for the connection and for
  // finding the destination, which the counts below must not include.
  ASSERT_EQ(printer.status(), kPrinterReady);
  printer.write("Seite\n\r\f");
  ASSERT_TRUE(printer.endJob());
  // Waits until the warm-up job's Send-Document is in the log; a late entry would otherwise be
  // counted with the three jobs below.
  const auto before = loggedOnceAtLeast("Send-Document", 1);

  ASSERT_EQ(printer.status(), kPrinterReady);
  for (int n = 1; n <= 3; ++n) {
    printer.write("Seite\n\r\f");
    ASSERT_TRUE(printer.endJob());
  }
  const auto after = loggedOnceAtLeast("Send-Document", 4);
  // Log entries are only added at the end, so skipping as many as there were before leaves what
  // the second look and the three jobs asked.
  const std::vector<std::string> asked(after.begin() + static_cast<std::ptrdiff_t>(before.size()), after.end());
  const auto count = [&](std::string_view operation) {
    return std::count_if(asked.begin(), asked.end(),
                         [&](const std::string& l) { return l.find(operation) != std::string::npos; });
  };
  EXPECT_EQ(count("Create-Job"), 3);
  EXPECT_EQ(count("Send-Document"), 3);
  // Three jobs at two requests make 6 and the look adds at most 2, so 8 is the limit. It is an
  // upper bound because the look may need fewer.
  EXPECT_LE(asked.size(), 3u * 2u + 2u) << "one look (the default, then its attributes) and two requests a job";
  // The last Send-Document is already in the log by now, so an entry added during this pause would
  // come from the idle port.
  std::this_thread::sleep_for(2500ms);
  EXPECT_EQ(sandbox_->requests().size(), after.size()) << "nothing asked on a timer";
}

TEST_F(CupsPrinterWithScheduler, AJobTheQueueRefusesIsToldOnItsOwnEnd) {
  CupsPrinter printer(errors_);
  EXPECT_EQ(printer.status(), kPrinterReady);
  ASSERT_TRUE(sandbox_->run({"cupsreject", "raw"}));
  // Ended before the port looked again: the refusal comes back with the job,
  // and the state is looked up afresh after it.
  printer.write("refused\n\r");
  // Unlike endLineJob, endJob waits for the spooler's answer, so the refusal can be its return
  // value.
  EXPECT_FALSE(printer.endJob());
  EXPECT_EQ(errors_.pending(), kNoCriticalError) << "not taken, no device error";
  EXPECT_EQ(printer.lastStatus(), kPrinterNotReady);

  ASSERT_TRUE(sandbox_->run({"cupsaccept", "raw"}));
  EXPECT_EQ(printer.status(), kPrinterReady) << "a print command looks afresh";
  printer.write("taken\n\r");
  EXPECT_TRUE(printer.endJob());
  EXPECT_EQ(errors_.pending(), kNoCriticalError) << "nothing of the refused job is left over";
  const auto jobs = raw_.waitForJobs(1, kSettle);
  ASSERT_EQ(jobs.size(), 1u);
  // Had the port kept the refused text, it would arrive ahead of this, as a job of its own or at
  // the head of this one.
  EXPECT_EQ(jobs[0], bytes("taken\n\r"));
}

// Takes one port through two kinds of failure. A held scheduler does not answer, so the page fails
// only when requestTimeout is over; a stopped one fails the page at once. After the first the same
// port has to recover, without being made anew.
TEST_F(CupsPrinterWithScheduler, EachPageIsToldWhenTheSchedulerGoesAwayOrHangs) {
  CupsPrinterOptions options;
  // Short enough to wait out in a test; the 2500 ms allowed for the held page leaves room for a
  // slow machine.
  options.requestTimeout = 1000ms;
  CupsPrinter printer(errors_, options);
  EXPECT_EQ(printer.status(), kPrinterReady);
  const auto page = [&](int n) {
    printer.beginJob({.title = "95LAUF Ergebnisliste " + std::to_string(n)});
    printer.write("Seite " + std::to_string(n) + "\n\r\f");
    return printer.endJob();
  };
  EXPECT_TRUE(page(1));
  EXPECT_TRUE(page(2));
  ASSERT_EQ(raw_.waitForJobs(2, kSettle).size(), 2u) << "each page is in the spooler when its end returns";

  sandbox_->holdScheduler();
  auto start = Clock::now();
  EXPECT_FALSE(page(3)) << "a spooler that does not answer fails the page it holds";
  EXPECT_LT(since(start), 2500ms);
  EXPECT_EQ(printer.lastStatus(), kPrinterNotReady);
  // The scheduler has to run again before the next status, which would otherwise wait out a second
  // timeout and say not ready.
  sandbox_->resumeScheduler();
  EXPECT_EQ(printer.status(), kPrinterReady);
  EXPECT_TRUE(page(4)) << "a new connection after the failed request";

  sandbox_->stopScheduler();
  start = Clock::now();
  EXPECT_FALSE(page(5));
  // The bound equals requestTimeout, so a port that waited the request out would fail here.
  EXPECT_LT(since(start), 1000ms) << "a spooler that went away is told at once";
  EXPECT_EQ(printer.status(), kPrinterNotReady);
  EXPECT_EQ(errors_.pending(), kNoCriticalError);
}

// The times window asks for a look as it opens, and the first ENTER comes
// before the answer: its line is printed all the same.
TEST_F(CupsPrinterWithScheduler, TheLineOfACaptureBeforeTheFirstAnswerIsPrinted) {
  CupsPrinter printer(errors_);
  printer.lookSoon();
  // With no answer yet, a look under way counts as ready, while a port that was never asked says
  // not ready. The check also holds if the answer is already there, as raw is ready.
  EXPECT_EQ(printer.lastStatus(), kPrinterReady);
  printer.write("                1. __________  00:00,12\n\r\n\r");
  EXPECT_TRUE(printer.endLineJob());
  ASSERT_TRUE(printer.settle(kSettle));
  const auto jobs = raw_.waitForJobs(1, kSettle);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0], bytes("                1. __________  00:00,12\n\r\n\r"));
  EXPECT_EQ(printer.lastStatus(), kPrinterReady);
}

// A burst of captures at the finish leaves lines queued for longer than one
// request may take; the spooler takes every one of them, so the look and
// the page that follow are not told as a printer that is not there.
TEST_F(CupsPrinterWithScheduler, ALookAndAPageBehindABurstOfLinesWaitWhileTheSpoolerTakesThem) {
  CupsPrinterOptions options;
  options.requestTimeout = 400ms;
  options.waitMargin = 0ms;
  // Far above the 60 lines, so none of them is refused for want of a waiting place.
  options.maxWaitingJobs = 400;
  CupsPrinter printer(errors_, options);
  ASSERT_EQ(printer.status(), kPrinterReady);
  constexpr int kLines = 60;
  const auto start = Clock::now();
  for (int n = 1; n <= kLines; ++n) {
    printer.write("Zeit " + std::to_string(n) + "\n\r");
    ASSERT_TRUE(printer.endLineJob()) << n;
  }
  // This look is queued behind the lines. It has to outwait them for longer than one request's 400
  // ms, as long as the spooler keeps taking jobs.
  EXPECT_EQ(printer.status(), kPrinterReady);
  printer.beginJob({.title = "95LAUF Zeitenliste"});
  printer.write("Zeitenliste\n\r\f");
  EXPECT_TRUE(printer.endJob());
  // Guards the test itself: if the lines went through faster than 400 ms, the look and the page
  // never had to wait beyond the bound and their success would show nothing.
  EXPECT_GT(since(start), options.requestTimeout) << "the lines took less than one request's bound";
  const auto jobs = raw_.waitForJobs(kLines + 1, 15s);
  ASSERT_EQ(jobs.size(), static_cast<std::size_t>(kLines + 1));
  // The page is the last of 61 jobs, so it did not overtake the lines ended before it.
  EXPECT_EQ(jobs.back(), bytes("Zeitenliste\n\r\f"));
  EXPECT_EQ(errors_.pending(), kNoCriticalError);
}

// Returns what the shell command prints. A command that cannot be started or that fails is not
// reported; it shows only as empty or short text.
std::string output(const std::string& command) {
  std::string text;
  if (FILE* out = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
    pclose(out);
  }
  return text;
}

// A job as the queue's text filter renders it with the options the job
// carries, on the queue's paper: the lines of each sheet, and the sheet's
// size in points.
struct Rendered {
  // One entry for each sheet, holding its lines without the blank ones.
  std::vector<std::vector<std::string>> sheets;
  // The rest of pdfinfo's "Page size:" line, leading blanks included, so it is searched and not
  // compared.
  std::string pageSize;
};

// Runs the queue's filter by hand: the document goes to job.txt, the filter writes job.pdf, and
// pdfinfo and pdftotext read the result back. Both files are overwritten by each call. If the
// filter fails, the result is empty, with no sheet and no page size.
Rendered renderedByTheTextFilter(const std::string& document, std::span<const TextJobOption> options,
                                 const std::string& ppd, const std::string& dir) {
  const std::string text = dir + "/job.txt", pdf = dir + "/job.pdf";
  // The temporary stream is closed at the end of this statement, so the document is complete on
  // disk before the filter starts.
  std::ofstream(text, std::ios::binary) << document;
  std::string list;
  for (const TextJobOption& o : options) list += std::string(o.name) + "=" + o.value + " ";
  // These are the arguments CUPS gives a filter: job id 1, user zrk, title job, one copy, the
  // options as name=value pairs in one quoted word, and the file. The printer description and the
  // content type come in by the environment.
  const std::string filter = "PPD=" + ppd + " CONTENT_TYPE=text/plain CHARSET=utf-8 /usr/lib/cups/filter/texttopdf 1 zrk job 1 '" +
                             list + "' " + text + " > " + pdf + " 2>/dev/null";
  Rendered rendered;
  if (std::system(filter.c_str()) != 0) return rendered;
  const std::string info = output("pdfinfo " + pdf);
  // "Page size:" has 10 characters, so the value starts at at + 10 and runs up to the line's end.
  if (const auto at = info.find("Page size:"); at != std::string::npos)
    rendered.pageSize = info.substr(at + 10, info.find('\n', at) - at - 10);
  rendered.sheets.emplace_back();
  std::string line;
  for (const char c : output("pdftotext -layout " + pdf + " -")) {
    if (c == '\f') {
      rendered.sheets.emplace_back();
    } else if (c == '\n') {
      // Blank lines come from the spacing on the sheet and are left out, so the count is that of
      // the printed lines.
      if (line.find_first_not_of(' ') != std::string::npos) rendered.sheets.back().push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  // pdftotext ends a page with a form feed, which has opened one more sheet by now. Dropping that
  // empty one makes a single page count as one sheet.
  if (rendered.sheets.back().empty()) rendered.sheets.pop_back();
  return rendered;
}

TEST_F(CupsPrinterWithScheduler, OnADriverQueueEveryLineIsOnePrintedLineAndEveryPageOneSheet) {
  if (std::system("command -v pdftotext >/dev/null && command -v pdfinfo >/dev/null") != 0 ||
      access("/usr/lib/cups/filter/texttopdf", X_OK) != 0)
    GTEST_SKIP() << "texttopdf and poppler-utils render the jobs (scripts/install-deps.sh installs them)";
  struct Case {
    LineWidth width;
    int columns;
    int lines;
  };
  // The widest page of each kind: the report's 159 columns on 60 lines, an
  // 80-column list's page with a key of several entries on 64.
  const Case cases[] = {{LineWidth::Columns160, 159, 60}, {LineWidth::Columns80, 80, 64}};
  struct Paper {
    const char* name;
    const char* portrait;
    const char* landscape;
  };
  // Sizes in points, 72 to the inch: A4 is 210 mm wide, and 210 / 25.4 * 72 is about 595.
  // Landscape swaps the two numbers.
  const Paper papers[] = {{"A4", "595 x 842", "842 x 595"}, {"Letter", "612 x 792", "792 x 612"}};
  useDefault("office");
  // Runs on over both papers, because the scheduler keeps numbering: two cases on each of two
  // papers make jobs 1 to 4.
  int id = 0;
  for (const Paper& paper : papers) {
    ASSERT_TRUE(sandbox_->run({"lpadmin", "-p", "office", "-o", std::string("PageSize=") + paper.name}));
    CupsPrinter printer(errors_);
    ASSERT_EQ(printer.status(), kPrinterReady);
    EXPECT_FALSE(printer.takesCommands());
    for (const Case& c : cases) {
      printer.beginJob({.title = "95LAUF Bericht 1", .width = c.width});
      for (int n = 1; n <= c.lines; ++n) {
        // "A07 xxxx ... Z07": where a line wraps, its two ends part.
        printer.write("A" + std::to_string(100 + n) + std::string(static_cast<std::size_t>(c.columns - 8), 'x') +
                      "Z" + std::to_string(100 + n) + "\n\r");
      }
      printer.write("\f");
      ASSERT_TRUE(printer.endJob());
      const std::string document = sandbox_->spooledDocument(++id);
      const Rendered rendered = renderedByTheTextFilter(document, textJobOptions(c.width),
                                                        sandbox_->dir() + "/etc/ppd/office.ppd", sandbox_->dir());
      const std::string what = std::string(paper.name) + " " + std::to_string(c.columns) + " columns";
      EXPECT_NE(rendered.pageSize.find(c.width == LineWidth::Columns160 ? paper.landscape : paper.portrait),
                std::string::npos)
          << what << ": " << rendered.pageSize;
      ASSERT_EQ(rendered.sheets.size(), 1u) << what << ": one page, one sheet";
      const auto& lines = rendered.sheets[0];
      // Has to stop the test on a wrong count, since the loop below indexes the lines up to
      // c.lines.
      ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.lines)) << what;
      // The glyphs of the queue's font do not all map back to letters, but
      // each line keeps its every character: a wrapped line would be cut.
      for (int n = 1; n <= c.lines; ++n) {
        std::string line = lines[static_cast<std::size_t>(n - 1)];
        // The written lines hold no blanks, so trimming takes away only the margin that pdftotext
        // lays out as blanks.
        line.erase(0, line.find_first_not_of(' '));
        line.erase(line.find_last_not_of(' ') + 1);
        EXPECT_EQ(line.size(), static_cast<std::size_t>(c.columns)) << what << " line " << n << ": " << line;
      }
    }
  }
}

TEST_F(CupsPrinterWithScheduler, JobsAreNamedAndTextJobsCarryTheirOptions) {
  useDefault("office");
  CupsPrinter printer(errors_);
  ASSERT_EQ(printer.status(), kPrinterReady);
  printer.beginJob({.title = "26STADT Bericht 2", .width = LineWidth::Columns160});
  printer.write("Zeile\n\r\f");
  ASSERT_TRUE(printer.endJob());
  const auto attributes = [&] { return sandbox_->spooledAttributes(1); };
  const auto deadline = Clock::now() + kSettle;
  // The attributes are read again until the title is there or 5 s are over. The checks below run
  // either way, so a timeout shows as a failed expectation.
  while (attributes().find("26STADT Bericht 2") == std::string::npos && Clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  const std::string held = attributes();
  EXPECT_NE(held.find("26STADT Bericht 2"), std::string::npos);
  // Only the presence of each option's name is checked; the rendering test above judges what the
  // options do.
  for (const char* option : {"cpi", "lpi", "orientation-requested", "page-left", "page-top"})
    EXPECT_NE(held.find(option), std::string::npos) << option;
}

TEST_F(CupsPrinterWithScheduler, AtTheEndWaitingTimesAreSentOrCountedWithinTheTimeout) {
  useDefault("office");
  CupsPrinterOptions options;
  options.requestTimeout = 1000ms;
  options.linesPerPage = 3;
  {
    CupsPrinter printer(errors_, options);
    ASSERT_EQ(printer.status(), kPrinterReady);
    printer.write("Zeit 1\n\r");
    EXPECT_TRUE(printer.endLineJob());
    // True although a line is still gathered: settle waits for what was handed to the sender, not
    // for a page that is not full.
    EXPECT_TRUE(printer.settle(kSettle));
    EXPECT_TRUE(printer.holdsWork()) << "the line waits for its page";
    EXPECT_EQ(printer.finish(), 0);
    EXPECT_EQ(sandbox_->spooledDocument(1), "Zeit 1\n");
  }
  {
    CupsPrinter printer(errors_, options);
    ASSERT_EQ(printer.status(), kPrinterReady);
    for (int n = 1; n <= 4; ++n) {
      printer.write("Zeit " + std::to_string(n) + "\n\r");
      EXPECT_TRUE(printer.endLineJob());
    }
    EXPECT_TRUE(printer.settle(kSettle));  // a page of three sent, one line gathered
    sandbox_->holdScheduler();
    const auto start = Clock::now();
    EXPECT_EQ(printer.finish(), 1) << "the gathered line is a page not printed";
    EXPECT_LT(since(start), 2500ms);
    // Released before the port is destroyed at the end of the block, so its destructor does not
    // meet a held scheduler.
    sandbox_->resumeScheduler();
  }
}

// No scheduler, or one that hangs: needs libcups only.
class CupsPrinterWithoutScheduler : public ::testing::Test {
 protected:
  test::Watchdog watchdog_{20s};
  test::TempDir dir_;
  DeviceErrors errors_;
};

// Looks through the list of files mapped into this process, which Linux keeps in /proc. Matching
// "libcups.so" as a part of the line also finds names with a version behind it.
bool cupsLibraryMapped() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find("libcups.so") != std::string::npos) return true;
  return false;
}

TEST_F(CupsPrinterWithoutScheduler, TheLibraryIsLoadedOnlyWhenThePortFirstTalksToTheSpooler) {
  CupsClientEnvironment environment(dir_.path() + "/no-such.sock", dir_.path(), dir_.path());
  // A loaded library belongs to the whole process, so the check means something only if no test
  // before this one has talked to a spooler.
  if (cupsLibraryMapped()) GTEST_SKIP() << "an earlier test in this process loaded the library";
  CupsPrinter printer(errors_);
  EXPECT_EQ(printer.lastStatus(), kPrinterNotReady);
  EXPECT_FALSE(cupsLibraryMapped());
  EXPECT_EQ(printer.status(), kPrinterNotReady);
  // No scheduler answers at this path, but even the attempt to reach one needs the library.
  EXPECT_TRUE(cupsLibraryMapped());
}

TEST_F(CupsPrinterWithoutScheduler, WithoutTheLibraryThePrinterIsNotReady) {
  CupsPrinterOptions options;
  options.library = "libcups-missing.so.2";
  CupsPrinter printer(errors_, options);
  EXPECT_EQ(printer.status(), kPrinterNotReady);
  printer.write("lost\n\r");
  EXPECT_FALSE(printer.endJob());
  EXPECT_EQ(errors_.pending(), kNoCriticalError);
  // The failed page was already told by endJob, so finish does not count it again.
  EXPECT_EQ(printer.finish(), 0);
}

TEST_F(CupsPrinterWithoutScheduler, NoSchedulerIsNotReadyAtOnceAndFailsTheJob) {
  CupsClientEnvironment environment(dir_.path() + "/no-such.sock", dir_.path(), dir_.path());
  const auto start = Clock::now();
  {
    CupsPrinter printer(errors_);
    EXPECT_EQ(printer.status(), kPrinterNotReady);
    printer.write("lost\n\r");
    EXPECT_FALSE(printer.endJob());
    EXPECT_EQ(printer.lastStatus(), kPrinterNotReady);
    EXPECT_EQ(errors_.pending(), kNoCriticalError);
  }
  // The block has closed by now, so the bound also covers the port's destructor.
  EXPECT_LT(since(start), 1000ms);
}

TEST_F(CupsPrinterWithoutScheduler, AHungSchedulerHoldsACommandForOneTimeoutAndTheKeyPathNever) {
  test::SilentSocket hung(dir_.path() + "/hung.sock");
  ASSERT_TRUE(hung.ok());
  CupsClientEnvironment environment(hung.path(), dir_.path(), dir_.path());
  CupsPrinterOptions options;
  options.requestTimeout = 1000ms;
  // Held by pointer so that reset can run the destructor at a chosen point and its time can be
  // measured.
  auto printer = std::make_unique<CupsPrinter>(errors_, options);
  auto start = Clock::now();
  EXPECT_EQ(printer->status(), kPrinterNotReady);
  EXPECT_LT(since(start), 2500ms) << "a fresh look is bounded";

  // The line at a capture never waits, even behind a request under way.
  printer->lookSoon();
  start = Clock::now();
  for (int n = 1; n <= 3; ++n) {
    printer->write("Zeit " + std::to_string(n) + "\n\r");
    printer->endLineJob();
  }
  EXPECT_EQ(printer->lastStatus(), kPrinterNotReady);
  // A tenth of requestTimeout, so a single wait for the hung socket would break it.
  EXPECT_LT(since(start), 100ms);

  start = Clock::now();
  printer->write("Liste\n\r\f");
  EXPECT_FALSE(printer->endJob());
  EXPECT_LT(since(start), 2500ms) << "a page is told within the timeout";

  // Ending the program with lines for the hung spooler waits for the
  // request under way at most, and counts them.
  printer->write("Zeit 4\n\r");
  printer->endLineJob();
  start = Clock::now();
  // At least the line just ended is left over. Whether earlier ones still wait depends on timing,
  // so the count is not exact.
  EXPECT_GE(printer->finish(), 1);
  EXPECT_LT(since(start), 2500ms);
  printer.reset();
  // The start is not taken anew: finish and the destructor together have to stay below this bound.
  EXPECT_LT(since(start), 3000ms);
}

// The same before the answer that there is no spooler: the line is not
// printed, and that is no failure to tell, as with no printer at a capture.
TEST_F(CupsPrinterWithoutScheduler, ALineBeforeTheFirstAnswerIsDroppedQuietlyWithoutAPrinter) {
  CupsClientEnvironment environment(dir_.path() + "/no-such.sock", dir_.path(), dir_.path());
  CupsPrinter printer(errors_);
  printer.lookSoon();
  printer.write("Zeit 1\n\r");
  EXPECT_TRUE(printer.endLineJob());
  // The look must have been answered before the checks below, which are about what became of the
  // line.
  ASSERT_TRUE(printer.settle(5000ms));
  EXPECT_EQ(printer.lastStatus(), kPrinterNotReady);
  // Nothing is gathered here, so the call serves as a probe: false would mean that the dropped
  // line left a failure behind.
  EXPECT_TRUE(printer.sendGatheredLines()) << "a failure was told";
  EXPECT_EQ(errors_.pending(), kNoCriticalError);
  EXPECT_EQ(printer.finish(), 0);
}

TEST_F(CupsPrinterWithoutScheduler, AFullQueueRefusesTheLineAtOnce) {
  test::SilentSocket hung(dir_.path() + "/hung.sock");
  ASSERT_TRUE(hung.ok());
  CupsClientEnvironment environment(hung.path(), dir_.path(), dir_.path());
  CupsPrinterOptions options;
  options.requestTimeout = 1000ms;
  options.maxWaitingJobs = 2;
  CupsPrinter printer(errors_, options);
  printer.lookSoon();  // the sender waits on its look at the queue
  // Lets the sender take up the look, so that only the two lines below use waiting places. The
  // pause must stay well below the 1000 ms timeout, or the look would be over before the third
  // line comes.
  std::this_thread::sleep_for(200ms);
  for (int n = 0; n < 2; ++n) {
    printer.write("waits\n\r");
    EXPECT_TRUE(printer.endLineJob());
  }
  const auto start = Clock::now();
  printer.write("one too many\n\r");
  EXPECT_FALSE(printer.endLineJob());
  EXPECT_LT(since(start), 100ms);
}

// The kernel gives a signal sent to the process to a thread that does not block it. With the stop
// signals blocked in the sender, they reach the program's other threads.
TEST_F(CupsPrinterWithoutScheduler, TheSenderThreadKeepsTheStopSignalsFromItself) {
  CupsClientEnvironment environment(dir_.path() + "/no-such.sock", dir_.path(), dir_.path());
  CupsPrinter printer(errors_);
  // Has to come first: once the answer is back, the sender thread is running and can be found by
  // its name.
  ASSERT_EQ(printer.status(), kPrinterNotReady);
  unsigned long long senderMask = 0;
  int senders = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::string name;
    std::getline(std::ifstream(task.path() / "comm"), name);
    if (name != "zrk-printer") continue;
    ++senders;
    std::ifstream status(task.path() / "status");
    // "SigBlk:" has 7 characters; what follows is the mask of blocked signals in hexadecimal, and
    // stoull skips the tab before it.
    for (std::string line; std::getline(status, line);)
      if (line.rfind("SigBlk:", 0) == 0) senderMask = std::stoull(line.substr(7), nullptr, 16);
  }
  ASSERT_EQ(senders, 1);
  // Signal s is bit s - 1 of the mask: SIGTERM, 15, is bit 14 or 0x4000.
  for (const int s : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE})
    EXPECT_TRUE(senderMask & (1ull << (s - 1))) << "signal " << s;
  // The thread that made the port keeps its own mask.
  sigset_t mine;
  // With a null new set the call changes nothing and only reads the mask of this thread.
  pthread_sigmask(SIG_BLOCK, nullptr, &mine);
  EXPECT_FALSE(sigismember(&mine, SIGTERM));
  EXPECT_FALSE(sigismember(&mine, SIGHUP));
}

}  // namespace
}  // namespace zrk::platform
