// The real program in tmux prints the merge template for the record shown
// (Strg_D) through a private CUPS scheduler: into a raw capture queue byte
// for byte as the in-memory printer gets it, and into a queue with a driver
// as UTF-8 text without the printer's command bytes, as one job.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "core/event_file.h"
#include "core/merge_template.h"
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

using namespace std::chrono_literals;
using Files = std::vector<std::pair<std::string, std::string>>;
using test::bytesOf;

// Upper limit for both waits on the scheduler: the raw test's wait for a captured job and the
// driver test's polling of the spooled document.
constexpr auto kSpooled = 5000ms;

// Defines the two commands the template calls by name. Each unused byte position is filled first,
// so FETT holds 27, 69 and then only kUnusedCommandByte.
std::string profileFile() {
  PrinterProfile profile;
  const auto set = [&](int k, std::string_view name, std::initializer_list<int> bytes) {
    PrinterCommand& c = profile.command(k);
    setText(c.name, name);
    c.bytes.fill(kUnusedCommandByte);
    std::size_t i = 0;
    for (const int b : bytes) c.bytes[i++] = static_cast<std::uint8_t>(b);
  };
  set(1, "FETT", {27, 69});
  set(2, "FETT!", {27, 70});
  return bytesOf(encodePrinterProfile(profile));
}

// Two placed finishers with start numbers 101 and 102. Records count from 1, so current = 1 puts
// Jürgen Müller on screen, and his is the record the direct print must use.
std::string eventFile() {
  auto store = std::make_unique<EventStore>();
  setText(store->header.TITEL, "Volkslauf am Schluchsee"_cp);
  setText(store->header.JAHR, "95");
  setText(store->header.LAUFBEZ, "LAUF");
  const char* names[][2] = {{"Müller", "Jürgen"}, {"Weiß", "Anna"}};
  for (const auto& [name, first] : names) {
    ParticipantRecord& r = store->record(++store->count);
    r.STNR = static_cast<std::int16_t>(100 + store->count);
    setText(r.NAME, cp437::fromUtf8(name));
    setText(r.VORNAME, cp437::fromUtf8(first));
    // The "M" of the first record is what the expected "Herrn" of «ANREDE» rests on.
    setText(r.GESCHLECHT, store->count == 1 ? "M" : "W");
    r.PLATZ = store->count;
    setText(r.ZEIT, "0:41:07,3");
  }
  store->placed = 2;
  store->current = 1;
  return bytesOf(encodeEventFile(*store));
}

// The two lines starting with # contribute only command bytes to the expected print, with no line
// end of their own: ESC E stands directly before URKUNDE, ESC F directly before Herrn.
std::string templateFile() {
  MergeTemplate t;
  const char* lines[] = {"#«FETT»", "URKUNDE", "#«FETT!»", "«ANREDE» «VORNAME» «NAME»", "Platz «PLATZ» in «ZEIT»"};
  int i = 0;
  for (const char* line : lines) setText(t.line(++i), cp437::fromUtf8(line));
  t.lineCount = static_cast<std::int16_t>(i + 1);
  t.line(i + 1).fill('\0');
  t.line(i + 1)[0] = kEndMarker;
  // Accounts for the form feed that closes the expected bytes.
  t.pageFeed = 1;
  return bytesOf(encodeMergeTemplate(t));
}

Files programFiles() {
  return {{"ZRK.INI", bytesOf(encodeSettings(Settings{}))},
          {"DRUCKER.INI", profileFile()},
          {"F1.SDS", templateFile()},
          {"95LAUF.ZRK", eventFile()}};
}

// The same direct print headless, on the in-memory printer.
platform::PrintJob printedInMemory() {
  test::TestProgram t;
  for (const auto& [name, bytes] : programFiles()) t.dir.writeFile(name, bytes);
  t.backend.key(key::CtrlD);
  t.run({"95LAUF.ZRK"});
  EXPECT_TRUE(t.messages().empty());
  EXPECT_EQ(t.fake.printer.jobs.size(), 1u);
  // The EXPECT above does not stop the function, so an empty job list must not be indexed; the
  // caller then compares against an empty job.
  return t.fake.printer.jobs.empty() ? platform::PrintJob{} : t.fake.printer.jobs[0];
}

class MergeE2E : public ::testing::Test {
 protected:
  // A skip here returns at once and keeps the test body from running, so the tests may use
  // sandbox_ without a null check.
  void SetUp() override {
    if (!test::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    std::string whyNot;
    sandbox_ = test::CupsSandbox::start(whyNot);
    if (!sandbox_) GTEST_SKIP() << whyNot;
    ASSERT_TRUE(device_.ok());
  }

  // PRINTER selects the queue, which the test must have added under the same name beforehand.
  test::TmuxOptions options(const std::string& queue) const {
    test::TmuxOptions o;
    o.files = programFiles();
    o.args = {"95LAUF.ZRK"};
    o.env = sandbox_->clientSettings();
    o.env.push_back("PRINTER=" + queue);
    return o;
  }

  // A failed ASSERT leaves only this helper, hence the ASSERT_NO_FATAL_FAILURE around its calls.
  // Waiting for the file name first keeps Strg_D from arriving before the record is loaded.
  void printDirectly(test::TmuxSession& app) {
    ASSERT_TRUE(app.waitForText("95LAUF", 1)) << app.dump();
    ASSERT_TRUE(app.sendKeys({"C-d"}));
  }

  // With an event file loaded, Strg_C asks for confirmation, which Enter accepts.
  void quit(test::TmuxSession& app) {
    ASSERT_TRUE(app.sendKeys({"C-c"}));
    ASSERT_TRUE(app.waitForText("Beenden von ZielbogenRangKontor?")) << app.dump();
    ASSERT_TRUE(app.sendKeys({"Enter"}));
    ASSERT_TRUE(app.waitForExit()) << app.dump();
  }

  // Members are destroyed in reverse order, so the watchdog is still alive while the scheduler and
  // the listener are torn down.
  test::Watchdog watchdog_{30s};
  test::CaptureListener device_;  // declared first: it outlives the scheduler
  std::unique_ptr<test::CupsSandbox> sandbox_;
};

TEST_F(MergeE2E, ARawQueueGetsTheCertificateByteForByte) {
  ASSERT_TRUE(sandbox_->addRawQueue("nadel", device_.uri()));
  test::TmuxSession app(options("nadel"));
  ASSERT_TRUE(app.started()) << app.error();
  ASSERT_NO_FATAL_FAILURE(printDirectly(app));
  const auto captured = device_.waitForJobs(1, kSpooled);
  const platform::PrintJob expected = printedInMemory();
  ASSERT_EQ(captured.size(), 1u);
  EXPECT_EQ(captured[0], expected.bytes);
  // Pins the literal bytes as well, since a mistake shared by both printing paths would pass the
  // comparison above. The literals are split after \x1b because E and F are hex digits and would
  // otherwise join the escape.
  EXPECT_EQ(bytesOf(captured[0]),
            cp437::fromUtf8("\x1b" "EURKUNDE\n\r\x1b" "FHerrn Jürgen Müller\n\rPlatz 1 in 0:41:07,3\n\r\f"));
  ASSERT_NO_FATAL_FAILURE(quit(app));
}

TEST_F(MergeE2E, ADriverQueueGetsTheTextWithoutTheCommandBytes) {
  ASSERT_TRUE(sandbox_->addDriverQueue("buero", device_.uri()));
  test::TmuxSession app(options("buero"));
  ASSERT_TRUE(app.started()) << app.error();
  ASSERT_NO_FATAL_FAILURE(printDirectly(app));
  const std::string text = platform::plainTextOf(printedInMemory());
  // Polls because spooling runs outside the test. Each test starts its own scheduler, so its first
  // job is number 1.
  EXPECT_TRUE(app.waitUntil([&] { return sandbox_->spooledDocument(1) == text; }, kSpooled))
      << sandbox_->spooledDocument(1);
  const std::string document = sandbox_->spooledDocument(1);
  EXPECT_EQ(document.find('\x1b'), std::string::npos);
  EXPECT_NE(document.find("Herrn Jürgen Müller"), std::string::npos) << document;
  // An empty document 2 shows that the certificate was not split over several jobs.
  EXPECT_EQ(sandbox_->spooledDocument(2), "") << "one job";
  ASSERT_NO_FATAL_FAILURE(quit(app));
}

}  // namespace
}  // namespace zrk
