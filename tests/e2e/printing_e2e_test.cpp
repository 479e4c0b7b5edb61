// The real program in tmux prints the result list through a private CUPS
// scheduler: into a raw capture queue byte for byte as the in-memory printer
// gets the same list, into a queue with a driver as UTF-8 text without the
// printer's command bytes, and not at all (message 38) to a queue that
// refuses jobs or to a scheduler that is missing or went away.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/cp437.h"
#include "core/event_file.h"
#include "core/printer_profile.h"
#include "core/settings_file.h"
#include "platform/printer_port.h"
#include "platform/printer_text.h"
#include "support/cups_sandbox.h"
#include "support/file_text.h"
#include "support/test_program.h"
#include "support/tmux_session.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::bytesOf;

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Files = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kNotReadyText = "Der Drucker ist nicht angeschlossen,";
constexpr const char* kNextPageText = "Nächste Seite drucken?";
constexpr const char* kPromptText = "ab Gesamtplatz Nr. : [";
// A while after a change of the queue: nothing is read on a timer, so the
// program must see the change even this late and without any wait.
constexpr auto kPastRefresh = 1500ms;
constexpr auto kSpooled = 5000ms;

void setCommand(PrinterProfile& profile, int k, std::string_view name, std::initializer_list<int> bytes) {
  PrinterCommand& c = profile.command(k);
  setText(c.name, name);
  c.bytes.fill(kUnusedCommandByte);
  std::size_t i = 0;
  for (const int b : bytes) c.bytes[i++] = static_cast<std::uint8_t>(b);
}

// A needle printer's profile: the page length (with a NUL in it) and bold
// on and off, so that a list carries ESC sequences among its text.
std::string profileFile() {
  PrinterProfile profile;
  setText(profile.printerName, "Nadeldrucker");
  setCommand(profile, 1, "SEITE", {27, 67, 0, 72});
  setCommand(profile, 2, "FETT", {27, 69});
  setCommand(profile, 3, "FETT!", {27, 70});
  return bytesOf(encodePrinterProfile(profile));
}

struct Runner {
  const char* name;
  const char* first;
  const char* club;
};
constexpr Runner kRunners[] = {
    {"Müller", "Jürgen", "LG Überlingen"},  {"Weiß", "Anna", "TV Öhringen"},     {"Özdemir", "Ali", "SC Bräunlingen"},
    {"Schäfer", "Lena", ""},                {"Brückner", "Max", "LSG Dreisam"},  {"Kühn", "Eva", "TSV Fürth"},
    {"Meier-Lüdenscheidt", "Friedrich", "Lauftreff Nord"},
};

// `placed` participants in the reverse order of their places, one more on
// the place 53 (that page carries 54 lines) and one not placed.
std::string eventFile(int placed) {
  auto store = std::make_unique<EventStore>();
  setText(store->header.TITEL, "Volkslauf am Schluchsee"_cp);
  setText(store->header.JAHR, "95");
  setText(store->header.LAUFBEZ, "LAUF");
  const auto add = [&](int place) {
    const int k = ++store->count;
    const Runner& runner = kRunners[static_cast<std::size_t>(k) % std::size(kRunners)];
    ParticipantRecord& r = store->record(k);
    r.STNR = static_cast<std::int16_t>(100 + k);
    setText(r.NAME, cp437::fromUtf8(runner.name));
    setText(r.VORNAME, cp437::fromUtf8(runner.first));
    setText(r.VEREIN, cp437::fromUtf8(runner.club));
    r.JG = static_cast<std::int16_t>(1940 + k % 50);
    setText(r.GESCHLECHT, k % 2 ? "M" : "W");
    setText(r.KLASSE, k % 2 ? "M40" : "W35");
    r.PLATZ = static_cast<std::int16_t>(place);
    if (place > 0) {
      const auto twoDigits = [](int n) { return std::string(1, char('0' + n / 10)) + char('0' + n % 10); };
      setText(r.ZEIT, "0:" + twoDigits(30 + place / 60) + ":" + twoDigits(place % 60) + "," + char('0' + k % 10));
      r.KLPLATZ = static_cast<std::int16_t>((place + 1) / 2);
    }
  };
  for (int place = placed; place >= 1; --place) {
    add(place);
    if (place == placed / 2) add(0);
  }
  if (placed >= 53) add(53);
  store->placed = static_cast<std::int16_t>(placed);
  store->current = 1;
  return bytesOf(encodeEventFile(*store));
}

constexpr int kTwoPages = 60;  // places 1-53 (54 lines), then 54-60
constexpr int kOnePage = 5;

Files programFiles(int placed) {
  return {{"ZRK.INI", bytesOf(encodeSettings(Settings{}))},
          {"DRUCKER.INI", profileFile()},
          {"95LAUF.ZRK", eventFile(placed)}};
}

// The same print run headless on the in-memory printer: F6, ENTER on the
// start prompt, ENTER (yes) at every question for a further page.
std::vector<platform::PrintJob> printedInMemory(const Files& files, int pages) {
  test::TestProgram t;
  for (const auto& [name, bytes] : files) t.dir.writeFile(name, bytes);
  t.backend.key(key::F(6)).key(key::Enter);
  for (int page = 2; page <= pages; ++page) t.backend.key(key::Enter);
  t.run({"95LAUF.ZRK"});
  EXPECT_TRUE(t.messages().empty());
  EXPECT_EQ(t.questions(), std::vector<int>(static_cast<std::size_t>(pages - 1), ask::NextPage));
  return t.fake.printer.jobs;
}

std::vector<std::uint8_t> joined(const std::vector<std::vector<std::uint8_t>>& jobs) {
  std::vector<std::uint8_t> all;
  for (const auto& job : jobs) all.insert(all.end(), job.begin(), job.end());
  return all;
}

std::vector<std::uint8_t> joined(const std::vector<platform::PrintJob>& jobs) {
  std::vector<std::uint8_t> all;
  for (const auto& job : jobs) all.insert(all.end(), job.bytes.begin(), job.bytes.end());
  return all;
}

test::TmuxOptions programOptions(int placed, std::vector<std::string> env) {
  test::TmuxOptions options;
  options.files = programFiles(placed);
  options.args = {"95LAUF.ZRK"};
  options.env = std::move(env);
  return options;
}

// The program is up with the event open; F6 opens the start prompt.
void openPrompt(test::TmuxSession& app) {
  ASSERT_TRUE(app.waitForText("95LAUF", 1)) << app.dump();
  ASSERT_TRUE(app.sendKeys({"F6"}));
  ASSERT_TRUE(app.waitForText("Drucke Ergebnisliste", 10)) << app.dump();
  ASSERT_TRUE(app.waitForText(kPromptText, 12)) << app.dump();
}

// ENTER on the start prompt: the printer is looked at afresh and the prompt
// is taken.
void confirmPrompt(test::TmuxSession& app) {
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitUntil([&] { return app.shows(kNotReadyText) || !app.shows(kPromptText); })) << app.dump();
  ASSERT_FALSE(app.shows(kNotReadyText)) << "message 38 though the queue takes jobs\n" << app.dump();
}

// OK on the start prompt, then ENTER (yes) at every question for a further
// page, until the `pages` pages are handed to the spooler.
void printPages(test::TmuxSession& app, int pages) {
  ASSERT_NO_FATAL_FAILURE(confirmPrompt(app));
  for (int page = 2; page <= pages; ++page) {
    ASSERT_TRUE(app.waitForText(kNextPageText)) << app.dump();
    ASSERT_TRUE(app.sendKeys({"Enter"}));
    ASSERT_TRUE(app.waitUntil([&] { return !app.shows(kNextPageText); })) << app.dump();
  }
  ASSERT_TRUE(app.waitUntil([&] { return !app.shows("Drucke Ergebnisliste"); })) << app.dump();
  EXPECT_FALSE(app.shows(kNextPageText)) << app.dump();
  EXPECT_FALSE(app.shows(kNotReadyText)) << app.dump();
}

void quit(test::TmuxSession& app) {
  ASSERT_TRUE(app.sendKeys({"C-c"}));
  ASSERT_TRUE(app.waitForText("Beenden von ZielbogenRangKontor?")) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitForExit()) << app.dump();
  EXPECT_EQ(app.exitStatus(), 0);
}

// OK on the start prompt gives message 38 within a few seconds; ENTER
// closes it and the prompt stays, its value kept.
void expectNotReady(test::TmuxSession& app) {
  const auto start = Clock::now();
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitForText(kNotReadyText, -1, 3000ms)) << app.dump();
  EXPECT_LT(Clock::now() - start, 3s);
  EXPECT_TRUE(app.shows("ausgeschaltet oder off-line!")) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitUntil([&] { return !app.shows(kNotReadyText); })) << app.dump();
  EXPECT_TRUE(app.waitForText("ab Gesamtplatz Nr. : [1  ]", 12)) << app.dump();
}

class PrintingE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  }

  test::Watchdog watchdog_{30s};
};

// With a private scheduler of the test's own, torn down at the end.
class PrintingWithSchedulerE2E : public PrintingE2E {
 protected:
  void SetUp() override {
    PrintingE2E::SetUp();
    if (IsSkipped()) return;
    std::string whyNot;
    sandbox_ = test::CupsSandbox::start(whyNot);
    if (!sandbox_) GTEST_SKIP() << whyNot;
    ASSERT_TRUE(device_.ok());
  }

  // The program's environment: this scheduler, and `queue` as its printer.
  std::vector<std::string> clientEnv(const std::string& queue) const {
    std::vector<std::string> env = sandbox_->clientSettings();
    env.push_back("PRINTER=" + queue);
    return env;
  }

  test::CaptureListener device_;  // declared first: it outlives the scheduler
  std::unique_ptr<test::CupsSandbox> sandbox_;
};

TEST_F(PrintingWithSchedulerE2E, ARawQueueGetsTheResultListByteForByteAsTheMemoryPrinter) {
  ASSERT_TRUE(sandbox_->addRawQueue("nadel", device_.uri()));
  test::TmuxSession app(programOptions(kTwoPages, clientEnv("nadel")));
  ASSERT_TRUE(app.started()) << app.error();
  ASSERT_NO_FATAL_FAILURE(openPrompt(app));
  ASSERT_NO_FATAL_FAILURE(printPages(app, 2));
  const auto captured = device_.waitForJobs(2, kSpooled);

  const auto expected = printedInMemory(programFiles(kTwoPages), 2);
  ASSERT_EQ(expected.size(), 2u);
  ASSERT_EQ(captured.size(), 2u) << "every page is a job of its own";
  EXPECT_EQ(bytesOf(joined(captured)), bytesOf(joined(expected)));
  EXPECT_EQ(captured[0], expected[0].bytes);
  // The page's commands and code page 437 reached the printer as they are.
  const std::string first = bytesOf(captured[0]);
  const std::string heading =
      std::string("\x1b" "C") + '\0' + "H\x1b" "E   Volkslauf am Schluchsee\n\r\x1b" "F\n\r";
  EXPECT_TRUE(first.starts_with(heading));
  EXPECT_NE(first.find(cp437::fromUtf8("Müller, Jürgen")), std::string::npos);
  EXPECT_EQ(first.back(), '\f');
  ASSERT_NO_FATAL_FAILURE(quit(app));
}

TEST_F(PrintingWithSchedulerE2E, ADriverQueueSpoolsUtf8TextWithoutTheCommandBytes) {
  ASSERT_TRUE(sandbox_->addDriverQueue("buero", device_.uri()));
  test::TmuxSession app(programOptions(kTwoPages, clientEnv("buero")));
  ASSERT_TRUE(app.started()) << app.error();
  ASSERT_NO_FATAL_FAILURE(openPrompt(app));
  ASSERT_NO_FATAL_FAILURE(printPages(app, 2));

  const auto expected = printedInMemory(programFiles(kTwoPages), 2);
  ASSERT_EQ(expected.size(), 2u);
  for (int id = 1; id <= 2; ++id) {
    const std::string text = platform::plainTextOf(expected[static_cast<std::size_t>(id - 1)]);
    // The scheduler writes the document and, a moment later, the job's
    // attributes to its spool.
    const auto spooled = [&] { return sandbox_->spooledDocument(id); };
    const auto format = [&] { return sandbox_->spooledAttributes(id).find("text/plain") != std::string::npos; };
    EXPECT_TRUE(app.waitUntil([&] { return spooled() == text && format(); }, kSpooled))
        << "job " << id << ": " << spooled();
    const std::string document = spooled();
    EXPECT_EQ(document, text) << "job " << id;
    EXPECT_TRUE(format()) << "job " << id;
    EXPECT_EQ(document.find('\x1b'), std::string::npos) << "job " << id;
    EXPECT_EQ(document.find('\0'), std::string::npos) << "job " << id;
    EXPECT_EQ(document.find('\r'), std::string::npos) << "job " << id;
    EXPECT_TRUE(document.starts_with("   Volkslauf am Schluchsee\n\n═════")) << document.substr(0, 80);
    EXPECT_EQ(document.back(), '\f');
  }
  const std::string first = sandbox_->spooledDocument(1);
  EXPECT_NE(first.find("Müller, Jürgen"), std::string::npos);
  EXPECT_NE(first.find("Weiß, Anna"), std::string::npos);
  EXPECT_NE(first.find("TV Öhringen"), std::string::npos);
  EXPECT_EQ(sandbox_->spooledDocument(3), "") << "no third job";
  ASSERT_NO_FATAL_FAILURE(quit(app));
}

TEST_F(PrintingWithSchedulerE2E, ARejectingQueueGivesMessage38UntilItAcceptsAgain) {
  ASSERT_TRUE(sandbox_->addRawQueue("nadel", device_.uri()));
  ASSERT_TRUE(sandbox_->run({"cupsreject", "nadel"}));
  test::TmuxSession app(programOptions(kOnePage, clientEnv("nadel")));
  ASSERT_TRUE(app.started()) << app.error();
  ASSERT_NO_FATAL_FAILURE(openPrompt(app));
  ASSERT_NO_FATAL_FAILURE(expectNotReady(app));
  // Once the port has read the queue again, it still refuses.
  std::this_thread::sleep_for(kPastRefresh);
  ASSERT_NO_FATAL_FAILURE(expectNotReady(app));

  // Readiness is looked at afresh on OK: no waiting for the port to catch up.
  ASSERT_TRUE(sandbox_->run({"cupsaccept", "nadel"}));
  ASSERT_NO_FATAL_FAILURE(printPages(app, 1));
  const auto captured = device_.waitForJobs(1, kSpooled);
  const auto expected = printedInMemory(programFiles(kOnePage), 1);
  ASSERT_EQ(captured.size(), 1u);
  ASSERT_EQ(expected.size(), 1u);
  EXPECT_EQ(captured[0], expected[0].bytes);
  ASSERT_NO_FATAL_FAILURE(quit(app));
}

TEST_F(PrintingWithSchedulerE2E, ASchedulerThatStopsGivesMessage38) {
  ASSERT_TRUE(sandbox_->addRawQueue("nadel", device_.uri()));
  test::TmuxSession app(programOptions(kOnePage, clientEnv("nadel")));
  ASSERT_TRUE(app.started()) << app.error();
  ASSERT_NO_FATAL_FAILURE(openPrompt(app));
  ASSERT_NO_FATAL_FAILURE(printPages(app, 1));
  ASSERT_EQ(device_.waitForJobs(1, kSpooled).size(), 1u);

  sandbox_->stopScheduler();
  std::this_thread::sleep_for(kPastRefresh);
  ASSERT_TRUE(app.sendKeys({"F6"}));
  ASSERT_TRUE(app.waitForText(kPromptText, 12)) << app.dump();
  ASSERT_NO_FATAL_FAILURE(expectNotReady(app));
  ASSERT_TRUE(app.sendKeys({"Escape"}));
  ASSERT_TRUE(app.waitUntil([&] { return !app.shows(kPromptText); })) << app.dump();
  EXPECT_EQ(device_.waitForJobs(2, 200ms).size(), 1u);
  ASSERT_NO_FATAL_FAILURE(quit(app));
}

// A list of four pages whose scheduler dies, or stops answering, after page
// 2: page 3 is told with message 38 on its own end, and no question for a
// further page follows it.
class LostPageE2E : public PrintingWithSchedulerE2E {
 protected:
  void printUntilTheSchedulerFails(bool hang) {
    ASSERT_TRUE(sandbox_->addRawQueue("nadel", device_.uri()));
    test::TmuxSession app(programOptions(170, clientEnv("nadel")));
    ASSERT_TRUE(app.started()) << app.error();
    ASSERT_NO_FATAL_FAILURE(openPrompt(app));
    ASSERT_NO_FATAL_FAILURE(confirmPrompt(app));
    ASSERT_TRUE(app.waitForText(kNextPageText)) << app.dump();
    ASSERT_TRUE(app.sendKeys({"Enter"}));
    // Page 2 is in the spooler, and the spooler has answered for it (it logs
    // a request once it answered): the program goes on to question 8 for
    // page 3. A device may see a page before its sender got the answer.
    const auto answeredTwoPages = [&] {
      const auto log = sandbox_->requests();
      return std::count_if(log.begin(), log.end(), [](const std::string& l) {
               return l.find("Send-Document successful-ok") != std::string::npos;
             }) >= 2;
    };
    ASSERT_TRUE(app.waitUntil(answeredTwoPages, kSpooled)) << "page 2 is in the spooler";
    ASSERT_TRUE(app.waitForText(kNextPageText)) << app.dump();

    if (hang) {
      sandbox_->holdScheduler();
    } else {
      sandbox_->stopScheduler();
    }
    const auto start = Clock::now();
    ASSERT_TRUE(app.sendKeys({"Enter"}));
    ASSERT_TRUE(app.waitForText(kNotReadyText, -1, 6000ms)) << app.dump();
    EXPECT_LT(Clock::now() - start, 5500ms) << "within the request timeout";
    ASSERT_TRUE(app.sendKeys({"Enter"}));
    ASSERT_TRUE(app.waitUntil([&] { return !app.shows(kNotReadyText); })) << app.dump();
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(app.shows(kNextPageText)) << "the list stops at the lost page\n" << app.dump();
    EXPECT_FALSE(app.shows("Drucke Ergebnisliste")) << app.dump();
    if (hang) sandbox_->resumeScheduler();
    for (const auto& job : device_.waitForJobs(99, 500ms))
      EXPECT_EQ(bytesOf(job).find("107. "), std::string::npos) << "page 3 was never printed";
    ASSERT_NO_FATAL_FAILURE(quit(app));
  }
};

// A list of four pages whose scheduler dies, or stops answering, after page
// 2: page 3 is told with message 38 on its own end, and no question for a
// further page follows it.
TEST_F(LostPageE2E, TheSchedulerEndsAfterPage2) { printUntilTheSchedulerFails(false); }
TEST_F(LostPageE2E, TheSchedulerHangsAfterPage2) { printUntilTheSchedulerFails(true); }

// The queue refuses jobs from a moment before Alt_K: the card is not printed
// and message 38 says so at once; once the queue accepts again, the next
// card prints without a word about the one before.
TEST_F(PrintingWithSchedulerE2E, ACardForAQueueThatJustRefusedIsToldAtOnceAndNothingIsLeftOver) {
  ASSERT_TRUE(sandbox_->addRawQueue("nadel", device_.uri()));
  test::TmuxSession app(programOptions(kOnePage, clientEnv("nadel")));
  ASSERT_TRUE(app.started()) << app.error();
  ASSERT_TRUE(app.waitForText("95LAUF", 1)) << app.dump();
  ASSERT_TRUE(sandbox_->run({"cupsreject", "nadel"}));
  ASSERT_TRUE(app.sendKeys({"M-k"}));
  ASSERT_TRUE(app.waitForText(kNotReadyText, -1, 3000ms)) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitUntil([&] { return !app.shows(kNotReadyText); })) << app.dump();

  ASSERT_TRUE(sandbox_->run({"cupsaccept", "nadel"}));
  ASSERT_TRUE(app.sendKeys({"M-k"}));
  const auto captured = device_.waitForJobs(1, kSpooled);
  ASSERT_EQ(captured.size(), 1u);
  EXPECT_NE(bytesOf(captured[0]).find("Startnummer"), std::string::npos);
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(app.shows("Allgemeiner Fehler!")) << app.dump();
  EXPECT_FALSE(app.shows(kNotReadyText)) << app.dump();
  ASSERT_NO_FATAL_FAILURE(quit(app));
}

// Times captured for a driver queue wait for their page; the scheduler
// stops answering before the times window closes. Closing says message 38;
// quitting then takes no longer than the timeout and says that a page was
// not printed.
TEST_F(PrintingWithSchedulerE2E, QuittingWithTimesThatCouldNotBePrintedSaysHowManyPages) {
  ASSERT_TRUE(sandbox_->addDriverQueue("buero", device_.uri()));
  test::TmuxSession app(programOptions(kOnePage, clientEnv("buero")));
  ASSERT_TRUE(app.started()) << app.error();
  ASSERT_TRUE(app.waitForText("95LAUF", 1)) << app.dump();
  ASSERT_TRUE(app.sendKeys({"F3"}));
  ASSERT_TRUE(app.waitForText("»»»ZEIT«««", 15)) << app.dump();
  std::this_thread::sleep_for(500ms);  // the window's look at the printer
  ASSERT_TRUE(app.sendKeys({"Enter", "Enter", "Enter"}));
  ASSERT_TRUE(app.waitForText("3.", 15)) << app.dump();
  sandbox_->holdScheduler();
  ASSERT_TRUE(app.sendKeys({"Escape"}));
  ASSERT_TRUE(app.waitForText(kNotReadyText, -1, 6000ms)) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitUntil([&] { return !app.shows(kNotReadyText); })) << app.dump();

  const auto start = Clock::now();
  ASSERT_TRUE(app.sendKeys({"C-c"}));
  ASSERT_TRUE(app.waitForText("Beenden von ZielbogenRangKontor?")) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitForText("alle Seiten angenommen. Nicht gedruckt:", -1, 6000ms)) << app.dump();
  EXPECT_TRUE(app.waitForText("1 Seite(n)", 11)) << app.dump();
  EXPECT_LT(Clock::now() - start, 5000ms);
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitForExit()) << app.dump();
  EXPECT_EQ(app.exitStatus(), 0);
  sandbox_->resumeScheduler();
}

TEST_F(PrintingE2E, NoSchedulerGivesMessage38) {
  // The session's own CUPS_SERVER: a socket nobody listens on.
  test::TmuxSession app(programOptions(kOnePage, {"PRINTER=nadel"}));
  ASSERT_TRUE(app.started()) << app.error();
  ASSERT_NO_FATAL_FAILURE(openPrompt(app));
  ASSERT_NO_FATAL_FAILURE(expectNotReady(app));
  std::this_thread::sleep_for(kPastRefresh);
  ASSERT_NO_FATAL_FAILURE(expectNotReady(app));
  ASSERT_TRUE(app.sendKeys({"Escape"}));
  ASSERT_TRUE(app.waitUntil([&] { return !app.shows(kPromptText); })) << app.dump();
  ASSERT_NO_FATAL_FAILURE(quit(app));
}

}  // namespace
}  // namespace zrk
