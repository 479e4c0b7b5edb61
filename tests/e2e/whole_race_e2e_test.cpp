// A whole race in the real program, in tmux, as an organiser runs it: the
// settings made (a club on F1, the clock in hundredths, ten-year age
// classes), 850 entries typed at the desk (847 of them found in the
// archive), the 50 late online entries linked in (one number doubled,
// reported on the printer and mended by hand); the stopwatch started and
// set to the official time, the first finishers placed as they cross, the
// rest captured in the times list (a line printed at each capture, the
// sheet after) and assigned, a time and a place corrected; every print of
// the print menu and the club list through a raw CUPS capture queue, each
// page as the program prints it on the in-memory printer from the saved
// files, and what the pages hold (places, times, teams, certificates);
// every export of the export menu, each the file the command line makes,
// read by dbfread, dbview and python's csv; the series with the second
// race, saved and printed; ended, started again the next morning on the
// saved race and compared, saved again to the same bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "core/event_file.h"
#include "core/merge_template.h"
#include "core/race_time.h"
#include "core/settings_file.h"
#include "core/time_list.h"
#include "e2e/whole_race_checks.h"
#include "e2e/whole_race_fixture.h"
#include "e2e/whole_race_keys.h"
#include "export/reader_fixture.h"
#include "support/cups_sandbox.h"
#include "support/file_text.h"
#include "support/finish_keys.h"
#include "support/tmux_session.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using namespace std::chrono_literals;
using namespace test::whole_race;
namespace fs = std::filesystem;
using test::bytesOf;
using test::readWhole;

constexpr const char* kCorrectedTime = "59:00,00";  // half an hour after the others

// A line of the report of doubled start numbers.
std::string duplicateLine(const ParticipantRecord& r) {
  const std::string name = (std::string(text(r.NAME)) + ", " + std::string(text(r.VORNAME))).substr(0, 28);
  char line[160];
  std::snprintf(line, sizeof line, "%5d   %-29s %-21s %4d   %-6s%-4s\n\r", r.STNR, name.c_str(),
                std::string(text(r.VEREIN)).c_str(), r.JG, std::string(text(r.KLASSE)).c_str(),
                std::string(text(r.KRIT)).c_str());
  return line;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One print of the print menu: the keys that start it in the real program
// and in the program on the in-memory printer, and the text that shows its
// prompt or dialog (none for a print without one).
struct ListPrint {
  const char* name;
  std::vector<std::string> keys;  // tmux
  std::vector<int> replayKeys;    // headless, before the ENTERs
  const char* prompt;
};

class WholeRaceE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    std::string whyNot;
    sandbox_ = test::CupsSandbox::start(whyNot);
    if (!sandbox_) GTEST_SKIP() << whyNot;
    ASSERT_TRUE(device_.ok());
    ASSERT_TRUE(sandbox_->addRawQueue("zielhaus", device_.uri()));
  }

  test::TmuxOptions options(std::vector<std::string> args = {}) const {
    test::TmuxOptions o;
    o.args = std::move(args);
    o.env = sandbox_->clientSettings();
    o.env.push_back("PRINTER=zielhaus");
    return o;
  }

  // The jobs that reached the printer since the last call, once `count` of
  // them did.
  std::vector<Job> newJobs(int count) {
    const auto all = device_.waitForJobs(static_cast<std::size_t>(jobs_ + count), 30s);
    EXPECT_EQ(static_cast<int>(all.size()), jobs_ + count) << "jobs at the printer";
    std::vector<Job> fresh(all.begin() + std::min<std::ptrdiff_t>(jobs_, static_cast<std::ptrdiff_t>(all.size())),
                           all.end());
    jobs_ = static_cast<int>(all.size());
    return fresh;
  }

  // The settings, the title, the entries at the desk, the late ones linked.
  void enterTheField();
  // The start, the first finishers placed as they cross, the bunch through the times list.
  void runTheFinish();
  // A time and a place corrected.
  void correct();
  // Every print of the print menu, and the club list.
  void printEverything();
  // Every export of the export menu.
  void exportEverything();
  // The series with the second race.
  void scoreTheSeries();
  // The end of the day, and the next morning on the saved race.
  void endTheDayAndComeBack();

  test::Watchdog watchdog_{360s};
  test::CaptureListener device_;  // declared before the scheduler: it outlives it
  std::unique_ptr<test::CupsSandbox> sandbox_;
  int jobs_ = 0;  // the jobs the printer got so far
  // What the stages share.
  std::chrono::steady_clock::time_point started_;
  std::unique_ptr<test::TmuxSession> app_;  // goes first, while the scheduler still runs
  int year_ = 0;
  std::string title_, datei_;  // the event's title and file name
  fs::path raceFile_;
  std::vector<int> crossing_;
  std::unique_ptr<EventStore> finish_;  // as saved after the finish
  std::unique_ptr<EventStore> race_;    // as saved after the corrections
};

void WholeRaceE2E::enterTheField() {
  started_ = std::chrono::steady_clock::now();
  test::TmuxOptions first = options();
  first.files = {{"ZRK.INI", bytesOf(encodeSettings(startSettings()))},
                 {"DRUCKER.INI", printerProfileFile()},
                 {"F1.SDS", certificateTemplateFile()},
                 {"ARCHIV.ZRK", archiveFile()},
                 {"26MELD.ZRK", onlineEntriesFile()}};
  app_ = std::make_unique<test::TmuxSession>(first);
  test::TmuxSession& app = *app_;
  ASSERT_TRUE(app.started()) << app.error();
  ASSERT_TRUE(app.waitForText("namenlos", 1)) << app.dump();
  year_ = shownYear(app);
  ASSERT_GE(year_, 1993) << app.dump();

  ASSERT_NO_FATAL_FAILURE(makeSettings(app));
  ASSERT_TRUE(app.sendKeys({"Escape"}));
  ASSERT_TRUE(app.waitUntil([&] { return !app.shows("Vereine auf F-Tasten"); })) << app.dump();

  // The title first, then the entries at the desk, ten at a time.
  ASSERT_TRUE(app.sendKeys({"F1"}));
  ASSERT_TRUE(app.waitForText("Laufbezeichnung")) << app.dump();
  ASSERT_TRUE(app.sendKeys({"M-t"}));
  title_ = "Feldberglauf " + std::to_string(year_);
  ASSERT_TRUE(app.sendText(title_));
  ASSERT_TRUE(app.sendKeys({"M-l"}));
  ASSERT_TRUE(app.sendText("lauf"));
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  datei_ = std::to_string(year_ % 100) + "LAUF";
  ASSERT_TRUE(app.waitForText(datei_, 1)) << app.dump();
  ASSERT_TRUE(app.waitForText(counter(1, 1), 24)) << app.dump();
  const std::vector<TypedEntry> typed = typedEntries();
  for (std::size_t k = 0; k < typed.size();) {
    std::vector<std::string> keys;
    for (const std::size_t end = std::min(typed.size(), k + 10); k < end; ++k) {
      const auto more = entryKeys(typed[k]);
      keys.insert(keys.end(), more.begin(), more.end());
    }
    ASSERT_TRUE(app.sendKeys(keys));
    const int n = static_cast<int>(k) + 1;
    ASSERT_TRUE(app.waitForText(counter(n, n), 24, kLong)) << typed[k - 1].name << "\n" << app.dump();
  }
  ASSERT_TRUE(app.sendKeys({"Escape"}));  // the blank record after the last one goes
  ASSERT_TRUE(app.waitForText(counter(kTyped, kTyped), 24)) << app.dump();
  // The late online entries: linked in from their event file.
  ASSERT_NO_FATAL_FAILURE(chooseMenuItem(app, "M-d", "Verknüpft aktuelle Datei mit bestehender ZRK-Datei."));
  ASSERT_TRUE(app.waitForText("»Verknüpfung«")) << app.dump();
  ASSERT_NO_FATAL_FAILURE(chooseFile(app, "26MELD.ZRK"));
  // One of them carries a number given at the desk: message 50, and both
  // entries on the printer.
  ASSERT_TRUE(app.waitForText("ACHTUNG: Es wurde(n) eine (mehrere) dop-", -1, kLong)) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitForText(counter(kEntries, kEntries), 24, kLong)) << app.dump();
  {
    const auto expected = expectedEntries(year_, raceSettings());
    ParticipantRecord online = expected->record(kTyped + 1);
    online.STNR = kDoubledNumber;
    const std::vector<Job> report = newJobs(1);
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(bytesOf(report[0]),
              "\x1b" "E\n\r" + cp437::fromUtf8("  Folgende Startnummern sind durch «VERKNÜPFUNG» doppelt vorhanden!") +
                  "\n\r\x1b" "F\n\r\n\r" + duplicateLine(expected->record(kDoubledNumber)) + duplicateLine(online) + "\f")
        << cp437::toUtf8(bytesOf(report[0]));
  }
  // The organiser finds the online entry by its number (the desk's entry
  // first) and gives it its own.
  ASSERT_TRUE(app.sendKeys({"F5"}));
  ASSERT_TRUE(app.waitForText("Stnr. : [")) << app.dump();
  for (const int slot : {kDoubledNumber, kTyped + 1}) {
    ASSERT_TRUE(app.sendKeys({"M-s", std::to_string(kDoubledNumber), "Enter"}));
    ASSERT_TRUE(app.waitForText(counter(slot, kEntries), 24)) << app.dump();
  }
  ASSERT_TRUE(app.sendKeys({"C-c"}));
  ASSERT_TRUE(app.waitUntil([&] { return !app.shows("Stnr. : ["); })) << app.dump();
  ASSERT_TRUE(app.sendKeys({"F2", std::to_string(kTyped + 1), "C-c"}));
  ASSERT_TRUE(app.waitUntil([&] { return app.text(35, 4, 5) == std::to_string(kTyped + 1) + "  " && !app.cursor().visible; }))
      << app.dump();
  raceFile_ = app.workDir() / (datei_ + ".ZRK");
  {
    const auto saved = save(app, raceFile_);
    const auto expected = expectedEntries(year_, raceSettings());
    ASSERT_EQ(saved->count, kEntries);
    EXPECT_EQ(saved->placed, 0);
    for (int k = 1; k <= kEntries; ++k)
      EXPECT_EQ(saved->record(k), expected->record(k)) << "record " << k << ": " << differences(saved->record(k), expected->record(k));
    // The ten-year classes of the settings made a difference.
    const auto byDefault = expectedEntries(year_, startSettings());
    int otherClass = 0;
    for (int k = 1; k <= kEntries; ++k) otherClass += byDefault->record(k).KL_IDX != saved->record(k).KL_IDX;
    EXPECT_GT(otherClass, 100);
  }
  std::printf("entries in after %.1f s\n", secondsSince(started_));
}

void WholeRaceE2E::runTheFinish() {
  test::TmuxSession& app = *app_;
  // The start shot; the first finishers placed as they cross.
  crossing_ = crossingOrder();
  ASSERT_NO_FATAL_FAILURE(test::startStopwatch(app));
  ASSERT_TRUE(app.waitForText("[00:0", 24)) << app.dump();
  // Half an hour on, as the first runners come in sight, the clock is set
  // to the official race time, 0:30:00 (which ends the stopwatch mode).
  ASSERT_TRUE(app.sendKeys({"F10", "e"}));
  ASSERT_TRUE(app.waitForText("Zeit einstellen")) << app.dump();
  ASSERT_TRUE(app.sendKeys({"z"}));
  ASSERT_TRUE(app.waitForText("Stunden  :")) << app.dump();
  ASSERT_TRUE(app.sendKeys({"0", "Enter", "30", "Enter", "0", "Enter"}));
  ASSERT_TRUE(app.waitUntil([&] { return !app.shows("Stunden  :"); })) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Tab"}));
  ASSERT_TRUE(app.waitForText("[30:0", 24)) << app.dump();
  ASSERT_NO_FATAL_FAILURE(test::openAutomaticPlacing(app));
  for (int k = 0; k < kAutoPlaced; ++k)
    ASSERT_NO_FATAL_FAILURE(test::placeFinisher(app, std::to_string(crossing_[static_cast<std::size_t>(k)])));
  ASSERT_TRUE(app.sendKeys({"Escape"}));
  ASSERT_TRUE(app.waitUntil([&] { return app.text(18, 4, 16) == "Startnummer    :"; })) << app.dump();

  // Then the bunch: ENTER as each crosses, a separator where the second
  // wave comes in, the sheet printed, the start numbers typed against the
  // times, the list written.
  ASSERT_TRUE(app.sendKeys({"F3"}));
  ASSERT_TRUE(app.waitForText("»»»ZEIT«««", 15)) << app.dump();
  const int captured = kFinishers - kAutoPlaced;
  for (int c = 1; c <= captured; ++c) {
    ASSERT_TRUE(app.sendKeys({"Enter"}));
    const int entry = c <= kBeforeSeparator ? c : c + 1;
    ASSERT_TRUE(app.waitForText(std::to_string(entry) + ".", 15)) << app.dump();
    // The runners come in bunches the spooler keeps up with: the lines
    // waiting for it stay well within what the printer port holds.
    ASSERT_GE(device_.waitForJobs(static_cast<std::size_t>(std::max(0, entry - 24)), kLong).size(),
              static_cast<std::size_t>(std::max(0, entry - 24)));
    if (c == kBeforeSeparator) {
      ASSERT_TRUE(app.sendKeys({"M-t"}));
      ASSERT_TRUE(app.waitForText("-TRENNER-", 15)) << app.dump();
    }
  }
  ASSERT_TRUE(app.sendKeys({"M-d"}));
  ASSERT_TRUE(app.waitForText("ab Zeitennummer : [")) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitUntil([&] { return !app.shows("Drucke Zeitenliste"); })) << app.dump();
  ASSERT_TRUE(app.sendKeys({"M-z"}));
  ASSERT_TRUE(app.waitForText("Stnr.:", 17)) << app.dump();
  std::vector<std::string> numbers;
  for (int k = kAutoPlaced; k < kFinishers; ++k)
    numbers.insert(numbers.end(), {std::to_string(crossing_[static_cast<std::size_t>(k)]), "Enter"});
  ASSERT_TRUE(app.sendKeys(numbers));
  ASSERT_TRUE(app.waitForText("»»»ENDE«««", 6, kLong)) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Escape"}));
  ASSERT_TRUE(app.waitUntil([&] { return !app.shows("Stnr.:"); })) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Escape"}));
  const fs::path timesFile = app.workDir() / "ZRK.LST";
  ASSERT_TRUE(app.waitUntil([&] { return fs::exists(timesFile) && !app.shows("»»»"); })) << app.dump();
  finish_ = save(app, raceFile_);
  ASSERT_EQ(finish_->placed, kFinishers);
  {
    TimeList list;
    const std::string bytes = readWhole(timesFile);
    ASSERT_EQ(decodeTimeList(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), list),
              TimeListRead::Ok);
    ASSERT_EQ(list.timeListCount, captured + 1);
    EXPECT_EQ(list.timeListCursor, captured + 2);
    // Each finisher has the place of the crossing and the time captured
    // for it; the separator went to nobody.
    for (int k = 0; k < kFinishers; ++k) {
      const ParticipantRecord* r = withNumber(*finish_, crossing_[static_cast<std::size_t>(k)]);
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->PLATZ, k + 1) << r->STNR;
      if (k >= kAutoPlaced) {
        const int entry = k - kAutoPlaced + 1 + (k - kAutoPlaced >= kBeforeSeparator ? 1 : 0);
        EXPECT_EQ(text(r->ZEIT), timeListEntryText(list, entry)) << r->STNR;
      }
    }
    EXPECT_EQ(timeListEntryText(list, kBeforeSeparator + 1), "-TRENNER-");
    expectRanked(*finish_, Placed::AtTheLine, "at the finish");
    // The clock in the settings' form: minutes, seconds and hundredths.
    for (int k = 1; k <= list.timeListCount; ++k) {
      const std::string_view t = timeListEntryText(list, k);
      if (k == kBeforeSeparator + 1) continue;
      EXPECT_TRUE(t.size() == 8 && t[2] == ':' && t[5] == ',' && t.substr(0, 2) >= "30") << t;
    }
    // On paper: a line at each capture, then the sheet.
    const std::vector<Job> printed = newJobs(list.timeListCount + 1);
    ASSERT_EQ(static_cast<int>(printed.size()), list.timeListCount + 1)
        << (printed.empty() ? std::string() : cp437::toUtf8(bytesOf(printed.front())));
    for (int k = 1; k <= list.timeListCount; ++k) {
      const std::string line = k == kBeforeSeparator + 1 ? capturedSeparatorLine(k)
                                                         : capturedTimeLine(k, timeListEntryText(list, k));
      EXPECT_EQ(bytesOf(printed[static_cast<std::size_t>(k - 1)]), line) << "entry " << k;
    }
    EXPECT_EQ(bytesOf(printed.back()), timeSheet(list, title_)) << cp437::toUtf8(bytesOf(printed.back()));
  }
  std::printf("finish done after %.1f s\n", secondsSince(started_));
}

void WholeRaceE2E::correct() {
  test::TmuxSession& app = *app_;
  // The photo shows that the runner on place 2 crossed much later: his
  // time is corrected and the field placed again by times. The runner then
  // on place 3 is disqualified and the places closed up.
  ASSERT_NO_FATAL_FAILURE(goToPlace(app, 2));
  const int late = std::atoi(app.text(35, 4, 5).c_str());
  ASSERT_TRUE(app.sendKeys({"F2", "PgDn", "Up"}));
  ASSERT_TRUE(app.sendText(kCorrectedTime));
  // Strg_C leaves the form as ESC does, and is no prefix of the key after it.
  ASSERT_TRUE(app.sendKeys({"Enter", "C-c"}));
  ASSERT_TRUE(app.waitForText(kCorrectedTime, 19)) << app.dump();
  ASSERT_NO_FATAL_FAILURE(test::correctByTimes(app));
  ASSERT_NO_FATAL_FAILURE(goToPlace(app, 3));
  const int disqualified = std::atoi(app.text(35, 4, 5).c_str());
  ASSERT_TRUE(app.sendKeys({"F2", "PgDn"}));
  ASSERT_TRUE(app.sendText("0"));
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitUntil([&] { return app.text(35, 20, 3) == "   "; })) << app.dump();
  ASSERT_TRUE(app.sendKeys({"C-x"}));
  ASSERT_TRUE(app.waitForText("Korrektur von Fehlern in der Pla-")) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitUntil([&] { return !app.shows("Korrektur von Fehlern"); })) << app.dump();
  race_ = save(app, raceFile_);
  {
    ASSERT_EQ(race_->placed, kFinishers - 1);
    expectRanked(*race_, Placed::ByTimes, "after the correction");
    const ParticipantRecord* lateRunner = withNumber(*race_, late);
    const ParticipantRecord* out = withNumber(*race_, disqualified);
    ASSERT_TRUE(lateRunner != nullptr && out != nullptr);
    EXPECT_EQ(lateRunner->PLATZ, kFinishers - 1);
    EXPECT_EQ(text(lateRunner->ZEIT), kCorrectedTime);
    EXPECT_EQ(out->PLATZ, 0);
    EXPECT_EQ(out->KLPLATZ, 0);
    // Nothing else changed but the places and class ranks.
    for (int k = 1; k <= kEntries; ++k) {
      ParticipantRecord was = finish_->record(k), now = race_->record(k);
      if (now.STNR == late) setText(was.ZEIT, kCorrectedTime);
      was.PLATZ = now.PLATZ;
      was.KLPLATZ = now.KLPLATZ;
      EXPECT_EQ(now, was) << "record " << k << ": " << differences(now, was);
    }
    // The others keep the order they crossed in, when their times differ.
    for (int k = 1; k + 1 < kFinishers; ++k) {
      const ParticipantRecord* a = withNumber(*finish_, crossing_[static_cast<std::size_t>(k - 1)]);
      const ParticipantRecord* b = withNumber(*finish_, crossing_[static_cast<std::size_t>(k)]);
      if (a->STNR == late || b->STNR == late || a->STNR == disqualified || b->STNR == disqualified) continue;
      if (seconds(*a) < seconds(*b)) {
        EXPECT_LT(withNumber(*race_, a->STNR)->PLATZ, withNumber(*race_, b->STNR)->PLATZ) << a->STNR << " " << b->STNR;
      }
    }
  }
  std::printf("corrected after %.1f s\n", secondsSince(started_));
}

void WholeRaceE2E::printEverything() {
  test::TmuxSession& app = *app_;
  // Every print of the print menu, and the clubs from the settings dialog,
  // through the capture queue: the same jobs, page for page, as the program
  // prints on the in-memory printer from the saved files.
  const std::vector<std::pair<std::string, std::string>> savedFiles = {
      {"ZRK.INI", bytesOf(encodeSettings(raceSettings()))},
      {"DRUCKER.INI", printerProfileFile()},
      {"F1.SDS", certificateTemplateFile()},
      {datei_ + ".ZRK", readWhole(raceFile_)}};
  const std::vector<ListPrint> prints = {
      {"Vereine", {"F4", "M-f"}, {key::F(4), key::alt('F'), key::Esc}, nullptr},
      {"Karteikarte", {"Home", "M-k"}, {key::Home, key::alt('K')}, nullptr},
      {"Bericht", {"M-r", "b"}, {key::alt('R'), 'b'}, "ab Buchstaben : ["},
      {"Ergebnisliste", {"F6"}, {key::F(6)}, "ab Gesamtplatz Nr. : ["},
      {"Altersklassenliste", {"M-r", "a"}, {key::alt('R'), 'a'}, "ab Altersklasse : ["},
      {"Startnummernliste", {"M-r", "s"}, {key::alt('R'), 's'}, "ab Startnummer : ["},
      {"alphabetische Liste", {"M-r", "p"}, {key::alt('R'), 'p'}, "ab Buchstaben : ["},
      {"Mannschaftenergebnis", {"M-r", "m"}, {key::alt('R'), 'm'}, "Zeit- [X] bzw. Punktwertung [ ]"},
      {"Seriendruck", {"M-r", "d"}, {key::alt('R'), 'd', key::alt('D'), key::Esc}, "Drucke ab Platz: ["},
  };
  std::map<std::string, std::vector<Job>> printed;
  for (const ListPrint& print : prints) {
    SCOPED_TRACE(print.name);
    const std::vector<Job> expected = printedInMemory(savedFiles, datei_ + ".ZRK", print.replayKeys);
    ASSERT_FALSE(expected.empty());
    ASSERT_TRUE(app.sendKeys(print.keys));
    if (print.prompt != nullptr) {
      ASSERT_TRUE(app.waitForText(print.prompt)) << app.dump();
      // The editor of the certificates prints with Alt_D and stays open.
      ASSERT_TRUE(app.sendKeys({std::string(print.name) == "Seriendruck" ? "M-d" : "Enter"}));
      // The teams ask for the men's table before its first page.
      if (std::string(print.name) == "Mannschaftenergebnis") {
        ASSERT_TRUE(app.waitForText("HERREN-")) << app.dump();
        ASSERT_TRUE(app.sendKeys({"Enter"}));
      }
    }
    // Each page is a job; ENTER at every question for another one.
    for (std::size_t page = 1; page < expected.size(); ++page) {
      ASSERT_GE(device_.waitForJobs(static_cast<std::size_t>(jobs_) + page, kLong).size(),
                static_cast<std::size_t>(jobs_) + page) << app.dump();
      if (std::string(print.name) != "Seriendruck") {
        ASSERT_TRUE(app.sendKeys({"Enter"}));
      }
    }
    const std::vector<Job> got = newJobs(static_cast<int>(expected.size()));
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t page = 0; page < got.size(); ++page)
      EXPECT_EQ(bytesOf(got[page]), bytesOf(expected[page])) << "page " << page + 1;
    printed[print.name] = got;
    if (std::string(print.name) == "Vereine" || std::string(print.name) == "Seriendruck") {
      ASSERT_TRUE(app.sendKeys({"Escape"}));
    }
    // Closed, and the ESC that closed it taken on its own.
    const char* window = std::string(print.name) == "Vereine" ? "Vereine auf F-Tasten" : print.prompt;
    ASSERT_TRUE(app.waitUntil([&] { return app.text(72, 24, 7).find("•") != std::string::npos &&
                                           !app.shows("Drucke ") && !app.shows("Nächste Seite") &&
                                           (window == nullptr || !app.shows(window)); }, kLong))
        << app.dump();
  }
  ASSERT_NO_FATAL_FAILURE(expectPagesHold(printed, *race_));
  std::printf("printed after %.1f s\n", secondsSince(started_));
}

void WholeRaceE2E::exportEverything() {
  test::TmuxSession& app = *app_;
  // Every export of the export menu into the working directory, each the
  // same file the command line makes from the saved race, and read by the
  // programs such files are for.
  const fs::path byCommandLine = app.workDir() / "cli";
  fs::create_directory(byCommandLine);
  for (const auto& [item, kind] : std::vector<std::pair<std::string, std::string>>{
           {"e", "EGL"}, {"a", "AKL"}, {"s", "STL"}, {"p", "APL"}, {"m", "MAL"}, {"c", "SDF"}, {"d", "DBF"}}) {
    SCOPED_TRACE(kind);
    const fs::path file = app.workDir() / (datei_ + "." + kind);
    ASSERT_TRUE(app.sendKeys({"M-x", item}));
    ASSERT_TRUE(app.waitForText("LW\\Pfad:")) << app.dump();
    ASSERT_TRUE(app.sendKeys({"Enter"}));
    ASSERT_TRUE(app.waitUntil([&] { return fs::exists(file) && !app.shows("LW\\Pfad:"); }, kLong)) << app.dump();
    std::string lower = kind;
    for (char& c : lower) c = static_cast<char>(c - 'A' + 'a');
    const test::ReaderRun run = test::runReader("'" + test::TmuxSession::defaultBinary() + "' --export " + lower +
                                                " '" + raceFile_.string() + "' '" + byCommandLine.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(readWhole(file), readWhole(byCommandLine / file.filename())) << kind;
  }
  ASSERT_NO_FATAL_FAILURE(expectExportsRead(app.workDir(), datei_, *race_));
  // The certificates' editor saved the template, its start place behind
  // the three printed.
  {
    const auto read = [](const std::string& bytes) {
      MergeTemplate t;
      EXPECT_EQ(decodeMergeTemplate(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), t),
                TemplateRead::Ok);
      return t;
    };
    MergeTemplate expected = read(certificateTemplateFile());
    expected.startPlace = 4;
    EXPECT_TRUE(read(readWhole(app.workDir() / "F1.SDS")) == expected);
  }
  std::printf("exported after %.1f s\n", secondsSince(started_));
}

void WholeRaceE2E::scoreTheSeries() {
  test::TmuxSession& app = *app_;
  // The series: this race and the second one, whose file comes in placed;
  // question 4 (no autosave), that file, then everybody placed again by the
  // summed times. Saved, and its result list printed.
  {
    std::ofstream out(app.workDir() / "26LAUF2.ZRK", std::ios::binary);
    out << secondRaceFile(year_, raceSettings());
  }
  ASSERT_NO_FATAL_FAILURE(chooseMenuItem(app, "M-d", "Verknüpft Dateien, addiert Zeiten und plaziert die Teilnehmer neu."));
  ASSERT_TRUE(app.waitForText("Serienwertung durchführen?")) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitForText("»Serienwertung«")) << app.dump();
  ASSERT_NO_FATAL_FAILURE(chooseFile(app, "26LAUF2.ZRK"));
  const std::string seriesName = std::to_string(year_ % 100) + "SERIE";
  ASSERT_TRUE(app.waitForText(" " + seriesName + " ", 1, kLong)) << app.dump();
  const fs::path seriesFile = app.workDir() / (seriesName + ".ZRK");
  const std::unique_ptr<EventStore> series = save(app, seriesFile);
  {
    const auto second = decoded(secondRaceFile(year_, raceSettings()));
    expectSeries(*series, *race_, *second, year_);
  }
  {
    const std::vector<Job> expected = printedInMemory(
        {{"ZRK.INI", bytesOf(encodeSettings(raceSettings()))}, {"DRUCKER.INI", printerProfileFile()},
         {seriesName + ".ZRK", readWhole(seriesFile)}},
        seriesName + ".ZRK", {key::F(6)});
    ASSERT_TRUE(app.sendKeys({"F6"}));
    ASSERT_TRUE(app.waitForText("ab Gesamtplatz Nr. : [")) << app.dump();
    ASSERT_TRUE(app.sendKeys({"Enter"}));
    const std::vector<Job> got = newJobs(static_cast<int>(expected.size()));
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_EQ(bytesOf(got[0]), bytesOf(expected[0]));
    EXPECT_NE(cp437::toUtf8(bytesOf(got[0])).find("SERIE '"), std::string::npos);
    ASSERT_TRUE(app.waitUntil([&] { return !app.shows("Drucke "); }, kLong)) << app.dump();
  }
  std::printf("series after %.1f s\n", secondsSince(started_));
}

void WholeRaceE2E::endTheDayAndComeBack() {
  test::TmuxSession& app = *app_;
  // The end of the day: question 0 (no autosave).
  ASSERT_NO_FATAL_FAILURE(quit(app));
  ASSERT_TRUE(app.waitForExit()) << app.dump();
  EXPECT_EQ(app.exitStatus(), 0);
  const std::string savedRace = readWhole(raceFile_);
  const std::string settingsAtEnd = readWhole(app.workDir() / "ZRK.INI");
  {
    Settings saved;
    ASSERT_TRUE(decodeSettings(std::span(reinterpret_cast<const std::uint8_t*>(settingsAtEnd.data()),
                                         settingsAtEnd.size()), saved, year_));
    Settings expected = raceSettings();
    setText(expected.lastFileName, std::to_string(year_ % 100) + "SERIE");
    EXPECT_EQ(encodeSettings(saved), encodeSettings(expected)) << "the settings made in the dialog were kept";
  }
  EXPECT_EQ(readWhole(app.workDir() / "DRUCKER.INI"), printerProfileFile());

  // The next morning: the race file on the command line, in the same
  // directory. What comes back is what was saved.
  test::TmuxOptions next = options({datei_ + ".ZRK"});
  next.workDir = app.workDir();
  test::TmuxSession again(next);
  ASSERT_TRUE(again.started()) << again.error();
  ASSERT_TRUE(again.waitForText(datei_, 1)) << again.dump();
  ASSERT_TRUE(again.waitForText(counter(1, kEntries), 24)) << again.dump();
  ASSERT_NO_FATAL_FAILURE(expectShown(again, race_->record(1)));
  ASSERT_TRUE(again.sendKeys({"End"}));
  ASSERT_TRUE(again.waitForText(counter(kEntries, kEntries), 24)) << again.dump();
  ASSERT_NO_FATAL_FAILURE(expectShown(again, race_->record(kEntries)));
  for (const auto& [key, place] : {std::pair{"C-Home", 1}, std::pair{"C-End", kFinishers - 1}}) {
    ASSERT_TRUE(again.sendKeys({key}));
    ASSERT_TRUE(again.waitUntil([&] { return std::atoi(again.text(35, 20, 3).c_str()) == place; })) << again.dump();
    const ParticipantRecord* r = nullptr;
    for (int k = 1; k <= race_->count; ++k)
      if (race_->record(k).PLATZ == place) r = &race_->record(k);
    ASSERT_NE(r, nullptr);
    ASSERT_NO_FATAL_FAILURE(expectShown(again, *r));
  }
  // The title as it was typed, in the title dialog (closed unchanged).
  ASSERT_TRUE(again.sendKeys({"F7"}));
  ASSERT_TRUE(again.waitForText("Titel der Laufveranstaltung:")) << again.dump();
  EXPECT_EQ(again.text(4, 8, static_cast<int>(title_.size())), title_) << again.dump();
  ASSERT_TRUE(again.sendKeys({"C-c"}));
  ASSERT_TRUE(again.waitUntil([&] { return !again.shows("Titel der Laufveranstaltung:"); })) << again.dump();
  // The times list comes back from ZRK.LST: the last ten times shown, and
  // written again on closing, to the same bytes.
  const std::string savedTimes = readWhole(app.workDir() / "ZRK.LST");
  {
    TimeList list;
    ASSERT_EQ(decodeTimeList(std::span(reinterpret_cast<const std::uint8_t*>(savedTimes.data()), savedTimes.size()),
                             list),
              TimeListRead::Ok);
    ASSERT_TRUE(again.sendKeys({"F3"}));
    ASSERT_TRUE(again.waitForText(std::to_string(list.timeListCount) + ".", 15)) << again.dump();
    for (int row = 6; row <= 15; ++row) {
      const std::string entry(timeListEntryText(list, list.timeListCount - 15 + row));
      EXPECT_EQ(again.text(60, row, static_cast<int>(entry.size())), entry) << "row " << row << "\n" << again.dump();
    }
    const auto before = fs::last_write_time(app.workDir() / "ZRK.LST");
    ASSERT_TRUE(again.sendKeys({"Escape"}));
    ASSERT_TRUE(again.waitUntil([&] {
      return !again.shows("»»»") && fs::last_write_time(app.workDir() / "ZRK.LST") != before;
    })) << again.dump();
    EXPECT_EQ(readWhole(app.workDir() / "ZRK.LST"), savedTimes);
  }
  // Saved again unchanged, it is the same file to the byte.
  const auto resaved = save(again, raceFile_);
  EXPECT_EQ(readWhole(raceFile_), savedRace);
  ASSERT_NO_FATAL_FAILURE(quit(again));
  ASSERT_TRUE(again.waitForExit()) << again.dump();
  EXPECT_EQ(again.exitStatus(), 0);
  EXPECT_EQ(readWhole(raceFile_), savedRace);
  {
    // The same settings; the last file saved is the race again.
    Settings expected = raceSettings();
    setText(expected.lastFileName, datei_);
    EXPECT_EQ(readWhole(app.workDir() / "ZRK.INI"), bytesOf(encodeSettings(expected)));
    EXPECT_NE(settingsAtEnd, bytesOf(encodeSettings(expected)));
  }
  EXPECT_EQ(readWhole(app.workDir() / "DRUCKER.INI"), printerProfileFile());
}

TEST_F(WholeRaceE2E, AnOrganiserRunsTheWholeRaceAndFindsItAgainTheNextMorning) {
  ASSERT_NO_FATAL_FAILURE(enterTheField());
  ASSERT_NO_FATAL_FAILURE(runTheFinish());
  ASSERT_NO_FATAL_FAILURE(correct());
  ASSERT_NO_FATAL_FAILURE(printEverything());
  ASSERT_NO_FATAL_FAILURE(exportEverything());
  ASSERT_NO_FATAL_FAILURE(scoreTheSeries());
  ASSERT_NO_FATAL_FAILURE(endTheDayAndComeBack());
  std::printf("the whole race took %.1f s\n", secondsSince(started_));
}

}  // namespace
}  // namespace zrk
