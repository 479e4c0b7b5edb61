// A series over three races, as an organiser builds it: the real program in
// tmux opens the first race, turns it into a series with the second and then
// the third race file (question 4 each time, autoSave being off), prints the
// series' result list into a raw CUPS capture queue and saves it as
// 26SERIE.ZRK. The file is checked byte for byte against the series worked
// out by hand, the print against the same run on the in-memory printer.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/cp437.h"
#include "core/event_file.h"
#include "core/printer_profile.h"
#include "core/settings_file.h"
#include "printing/print_fixture.h"
#include "support/cups_sandbox.h"
#include "support/test_program.h"
#include "support/tmux_session.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using namespace std::chrono_literals;
using Files = std::vector<std::pair<std::string, std::string>>;

constexpr int kW30 = 33;  // the class indices the races give
constexpr int kM40 = 12;

std::string bytesOf(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

struct Entry {
  int startNumber;
  const char* name;
  const char* first;
  int classIndex;
  const char* time;
  int team;
  int place;
};

std::unique_ptr<EventStore> race(std::string_view code, std::initializer_list<Entry> entries) {
  auto store = std::make_unique<EventStore>();
  setText(store->header.TITEL, cp437::fromUtf8("Schwarzwaldcup 2026, Lauf ") + std::string(code.substr(4)));
  setText(store->header.JAHR, "26");
  setText(store->header.LAUFBEZ, code);
  setText(store->header.AKVORSATZ, "AK ");
  for (const Entry& e : entries) {
    ParticipantRecord& r = store->record(++store->count);
    r.STNR = static_cast<std::int16_t>(e.startNumber);
    setText(r.NAME, cp437::fromUtf8(e.name));
    setText(r.VORNAME, cp437::fromUtf8(e.first));
    r.KL_IDX = static_cast<std::int16_t>(e.classIndex);
    setText(r.KLASSE, e.classIndex == kW30 ? "W30" : "M40");
    setText(r.GESCHLECHT, e.classIndex == kW30 ? "W" : "M");
    r.JG = static_cast<std::int16_t>(e.classIndex == kW30 ? 1994 : 1984);
    setText(r.VEREIN, cp437::fromUtf8("LG Hochschwarzwald"));
    setText(r.ZEIT, e.time);
    r.MA = static_cast<std::int16_t>(e.team);
    r.PLATZ = static_cast<std::int16_t>(e.place);
    if (e.place > 0) {
      r.KLPLATZ = ++store->classRankCounters[static_cast<std::size_t>(e.classIndex)];
      store->placed = std::max<std::int16_t>(store->placed, r.PLATZ);
    }
  }
  store->current = 1;
  return store;
}

// Claudia Weiß is Clara of the first race to a series (the first letter
// counts); Emil Neu ran only the second race; Dieter Kurz missed the third.
std::unique_ptr<EventStore> race1() {
  return race("LAUF1", {{11, "Müller", "Anna", kW30, "0:40:00,50", 5, 2},
                        {12, "Schmidt", "Bernd", kM40, "0:38:00,00", 5, 1},
                        {13, "Weiß", "Clara", kW30, "0:45:10,20", 0, 3},
                        {14, "Kurz", "Dieter", kM40, "0:50:00", 0, 4}});
}
std::unique_ptr<EventStore> race2() {
  return race("LAUF2", {{25, "Neu", "Emil", kM40, "0:35:00", 0, 1},
                        {21, "MüLLER", "Anna", kW30, "0:41:00,70", 5, 3},
                        {22, "Schmidt", "Bernd", kM40, "0:39:30", 6, 2},
                        {23, "Weiß", "Claudia", kW30, "0:44:00", 0, 4},
                        {24, "Kurz", "Dieter", kM40, "0:49:00", 0, 5}});
}
std::unique_ptr<EventStore> race3() {
  return race("LAUF3", {{32, "Schmidt", "Bernd", kM40, "0:40:00,01", 0, 2},
                        {31, "Müller", "Anna", kW30, "0:39:59,99", 5, 1},
                        {33, "Weiß", "Clara", kW30, "0:46:00", 0, 3}});
}

// The series worked out by hand, from the first race's records as they lie
// in memory: each step writes the summed time over the slot, the last the
// dropped-out time away.
std::string expectedSeries() {
  auto s = race1();
  ParticipantRecord& anna = s->record(1);
  ParticipantRecord& bernd = s->record(2);
  ParticipantRecord& clara = s->record(3);
  ParticipantRecord& dieter = s->record(4);
  // After the second race: 2400.5 + 2460.7, 2280 + 2370, 2710.2 + 2640, 3000 + 2940.
  setText(anna.ZEIT, "1:21:01");
  setText(bernd.ZEIT, "1:17:30");
  bernd.MA = 0;  // team 5, then 6
  setText(clara.ZEIT, "1:29:10");
  setText(dieter.ZEIT, "1:39:00");
  setText(s->header.TITEL, "SERIE '26");
  setText(s->header.LAUFBEZ, "SERIE");
  // After the third race: 4861 + 2399.99, 4650 + 2400.01, 5350 + 2760.
  anna.STNR = 31;
  setText(anna.ZEIT, "2:01:00");
  bernd.STNR = 32;
  setText(bernd.ZEIT, "1:57:30");
  clara.STNR = 33;
  setText(clara.ZEIT, "2:15:10");
  dieter.STNR = 0;
  clearText(dieter.ZEIT);
  // Placed by the summed times: Bernd, Anna, Clara.
  bernd.PLATZ = 1;
  bernd.KLPLATZ = 1;
  anna.PLATZ = 2;
  anna.KLPLATZ = 1;
  clara.PLATZ = 3;
  clara.KLPLATZ = 2;
  dieter.PLATZ = 0;
  dieter.KLPLATZ = 0;
  s->placed = 3;
  s->classRankCounters.fill(0);
  s->classRankCounters[kW30] = 2;
  s->classRankCounters[kM40] = 1;
  return bytesOf(encodeEventFile(*s));
}

// A needle printer's profile: the page heading (with a NUL in it), bold on and off.
std::string profileFile() {
  PrinterProfile profile;
  setText(profile.printerName, "Nadeldrucker");
  test::setListCommands(profile);
  return bytesOf(encodePrinterProfile(profile));
}

Files programFiles() {
  return {{"ZRK.INI", bytesOf(encodeSettings(Settings{}))},
          {"DRUCKER.INI", profileFile()},
          {"26LAUF1.ZRK", bytesOf(encodeEventFile(*race1()))},
          {"26LAUF2.ZRK", bytesOf(encodeEventFile(*race2()))},
          {"26LAUF3.ZRK", bytesOf(encodeEventFile(*race3()))}};
}

// The same run headless on the in-memory printer: two series steps (question
// 4, the directory, the n-th file of the list), F6 and ENTER, F8.
std::vector<platform::PrintJob> printedInMemory(std::string& saved) {
  test::TestProgram t;
  for (const auto& [name, bytes] : programFiles()) t.dir.writeFile(name, bytes);
  for (const int down : {1, 2}) {
    t.backend.key(key::alt('D')).key('s').key(key::Enter).key(key::Enter);
    for (int i = 0; i < down; ++i) t.backend.key(key::Down);
    t.backend.key(key::Enter);
  }
  t.backend.key(key::F(6)).key(key::Enter).key(key::F(8));
  t.run({"26LAUF1.ZRK"});
  EXPECT_TRUE(t.messages().empty());
  EXPECT_EQ(t.questions(), (std::vector<int>{4, 4}));
  saved = t.dir.readFile("26SERIE.ZRK").value_or("");
  return t.fake.printer.jobs;
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class SeriesE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    std::string whyNot;
    sandbox_ = test::CupsSandbox::start(whyNot);
    if (!sandbox_) GTEST_SKIP() << whyNot;
    ASSERT_TRUE(device_.ok());
    ASSERT_TRUE(sandbox_->addRawQueue("nadel", device_.uri()));
  }

  test::Watchdog watchdog_{60s};
  test::CaptureListener device_;  // declared before the scheduler: it outlives it
  std::unique_ptr<test::CupsSandbox> sandbox_;
};

// Datei → Verknüpfen zur Seriendatei, OK at question 4, the `down`-th file
// after the first in the list of the working directory.
void seriesWith(test::TmuxSession& app, int down) {
  ASSERT_TRUE(app.sendKeys({"M-d"}));
  ASSERT_TRUE(app.waitForText("Verknüpfen zur Seriendatei")) << app.dump();
  ASSERT_TRUE(app.sendText("s"));
  ASSERT_TRUE(app.waitForText("Serienwertung durchführen?")) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitForText("»Serienwertung«")) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitForText("26LAUF3.ZRK")) << app.dump();
  for (int i = 0; i < down; ++i) ASSERT_TRUE(app.sendKeys({"Down"}));
  ASSERT_TRUE(app.waitForText("[26LAUF" + std::to_string(down + 1) + ".ZRK ]", 4)) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitUntil([&] { return !app.shows("»Serienwertung«") && app.shows(" 26SERIE "); }))
      << app.dump();
}

TEST_F(SeriesE2E, ThreeRacesBecomeOneSeriesPrintedAndSavedAs26SERIE) {
  test::TmuxOptions options;
  options.files = programFiles();
  options.args = {"26LAUF1.ZRK"};
  options.env = sandbox_->clientSettings();
  options.env.push_back("PRINTER=nadel");
  test::TmuxSession app(options);
  ASSERT_TRUE(app.started()) << app.error();
  ASSERT_TRUE(app.waitForText(" 26LAUF1 ", 1)) << app.dump();

  ASSERT_NO_FATAL_FAILURE(seriesWith(app, 1));
  ASSERT_NO_FATAL_FAILURE(seriesWith(app, 2));

  // The result list of the series; message 38 right after start-up (before
  // the port's first look at the queue) is closed and OK tried again.
  ASSERT_TRUE(app.sendKeys({"F6"}));
  ASSERT_TRUE(app.waitForText("ab Gesamtplatz Nr. : [")) << app.dump();
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  for (;;) {
    ASSERT_TRUE(app.sendKeys({"Enter"}));
    ASSERT_TRUE(app.waitUntil([&] {
      return app.shows("Der Drucker ist nicht angeschlossen,") || !app.shows("ab Gesamtplatz Nr.");
    })) << app.dump();
    if (!app.shows("Der Drucker ist nicht angeschlossen,")) break;
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << app.dump();
    ASSERT_TRUE(app.sendKeys({"Enter"}));
    std::this_thread::sleep_for(200ms);
  }
  const auto captured = device_.waitForJobs(1, 5000ms);

  ASSERT_TRUE(app.waitUntil([&] { return !app.shows("Drucke Ergebnisliste"); })) << app.dump();
  ASSERT_TRUE(app.sendKeys({"F8"}));
  const std::filesystem::path saved = app.workDir() / "26SERIE.ZRK";
  ASSERT_TRUE(app.waitUntil([&] { return std::filesystem::exists(saved); })) << app.dump();
  ASSERT_TRUE(app.sendKeys({"C-c"}));
  ASSERT_TRUE(app.waitForText("Beenden von ZielbogenRangKontor?")) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitForExit()) << app.dump();

  EXPECT_EQ(readFile(saved), expectedSeries());
  // The races on disk are as they were.
  for (const auto& [name, bytes] : programFiles())
    if (name.ends_with(".ZRK")) {
      EXPECT_EQ(readFile(app.workDir() / name), bytes) << name;
    }

  std::string savedInMemory;
  const auto expected = printedInMemory(savedInMemory);
  EXPECT_EQ(savedInMemory, expectedSeries());
  ASSERT_EQ(expected.size(), 1u);
  ASSERT_EQ(captured.size(), 1u);
  EXPECT_EQ(bytesOf(captured[0]), bytesOf(expected[0].bytes));
  const std::string page = cp437::toUtf8(bytesOf(captured[0]));
  for (const char* line : {"  1. Schmidt, Bernd", "  2. Müller, Anna", "  3. Weiß, Clara", "1:57:30", "2:01:00",
                           "2:15:10", "SERIE '26"})
    EXPECT_NE(page.find(line), std::string::npos) << line << "\n" << page;
  EXPECT_EQ(page.find("Kurz"), std::string::npos);
}

}  // namespace
}  // namespace zrk
