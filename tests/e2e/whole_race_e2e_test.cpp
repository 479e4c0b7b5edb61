// A whole race in the real program, in tmux, as an organiser runs it: the
// settings made (a club on F1, the clock in hundredths, ten-year age
// classes), 850 entries typed at the desk (847 of them found in the
// archive), the 50 late online entries linked in; the stopwatch started and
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
#include <chrono>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "core/event_file.h"
#include "core/merge_template.h"
#include "core/race_time.h"
#include "core/settings_file.h"
#include "core/time_list.h"
#include "e2e/whole_race_fixture.h"
#include "export/reader_fixture.h"
#include "support/cups_sandbox.h"
#include "support/file_text.h"
#include "support/finish_keys.h"
#include "support/test_program.h"
#include "support/tmux_session.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using namespace std::chrono_literals;
using namespace test::whole_race;
namespace fs = std::filesystem;
using test::bytesOf;
using test::readWhole;
using Job = std::vector<std::uint8_t>;

constexpr auto kLong = 20s;  // a step over 900 records on a loaded machine

std::unique_ptr<EventStore> decoded(const std::string& bytes) {
  auto store = std::make_unique<EventStore>();
  const auto read =
      decodeEventFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), *store);
  EXPECT_EQ(read, EventFileRead::Ok);
  return store;
}

// The fields in which two records differ, for a failure message.
std::string differences(const ParticipantRecord& a, const ParticipantRecord& b) {
  std::string out;
  const auto field = [&](const char* name, auto x, auto y) {
    if (x != y) out += std::string(name) + " ";
  };
  const auto txt = [&](const char* name, const auto& x, const auto& y) {
    if (text(x) != text(y))
      out += std::string(name) + " \"" + cp437::toUtf8(text(x)) + "\"/\"" + cp437::toUtf8(text(y)) + "\" ";
    else if (x != y)
      out += std::string(name) + " (behind the NUL) ";
  };
  field("STNR", a.STNR, b.STNR);
  txt("NAME", a.NAME, b.NAME);
  txt("VORNAME", a.VORNAME, b.VORNAME);
  txt("STRASSE", a.STRASSE, b.STRASSE);
  txt("ORT", a.ORT, b.ORT);
  txt("LAND", a.LAND, b.LAND);
  field("JG", a.JG, b.JG);
  txt("GESCHLECHT", a.GESCHLECHT, b.GESCHLECHT);
  txt("KLASSE", a.KLASSE, b.KLASSE);
  field("KLPLATZ", a.KLPLATZ, b.KLPLATZ);
  txt("VEREIN", a.VEREIN, b.VEREIN);
  field("MA", a.MA, b.MA);
  txt("KRIT", a.KRIT, b.KRIT);
  txt("ZEIT", a.ZEIT, b.ZEIT);
  field("PLATZ", a.PLATZ, b.PLATZ);
  field("KL_IDX", a.KL_IDX, b.KL_IDX);
  return out;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double seconds(const ParticipantRecord& r) { return TimeToSeconds(text(r.ZEIT)).value; }

const ParticipantRecord* withNumber(const EventStore& store, int startNumber) {
  for (int k = 1; k <= store.count; ++k)
    if (store.record(k).STNR == startNumber) return &store.record(k);
  return nullptr;
}

// A field placed by its times, as the correction and the series leave it:
// places 1 .. placed without a gap, each once, for the records with a time;
// times never falling with the place, and after a placing by times equal
// times the latest record first; the
// class ranks counted by place within each class, the counters at the
// class sizes.
enum class Placed { AtTheLine, ByTimes };
void expectRanked(const EventStore& store, Placed how, std::string_view when) {
  SCOPED_TRACE(std::string(when));
  std::vector<int> byPlace(static_cast<std::size_t>(store.placed) + 1, 0);
  std::map<int, std::vector<int>> classes;  // records of each class, by place
  for (int k = 1; k <= store.count; ++k) {
    const ParticipantRecord& r = store.record(k);
    if (r.PLATZ == 0) {
      EXPECT_EQ(r.KLPLATZ, 0) << "record " << k;
      continue;
    }
    ASSERT_TRUE(r.PLATZ >= 1 && r.PLATZ <= store.placed) << "record " << k << " place " << r.PLATZ;
    EXPECT_EQ(byPlace[static_cast<std::size_t>(r.PLATZ)], 0) << "place " << r.PLATZ << " twice";
    byPlace[static_cast<std::size_t>(r.PLATZ)] = k;
  }
  for (int p = 1; p <= store.placed; ++p) {
    const int k = byPlace[static_cast<std::size_t>(p)];
    ASSERT_NE(k, 0) << "no record on place " << p;
    classes[store.record(k).KL_IDX].push_back(k);
    if (p == 1) continue;
    const int before = byPlace[static_cast<std::size_t>(p - 1)];
    const double a = seconds(store.record(before)), b = seconds(store.record(k));
    EXPECT_LE(a, b) << "places " << p - 1 << " and " << p;
    if (a == b && how == Placed::ByTimes) {
      EXPECT_GT(before, k) << "equal times on places " << p - 1 << " and " << p;
    }
  }
  for (int c = 0; c < static_cast<int>(store.classRankCounters.size()); ++c) {
    const auto& members = classes[c];
    EXPECT_EQ(store.classRankCounters[static_cast<std::size_t>(c)], static_cast<int>(members.size())) << "class " << c;
    for (std::size_t i = 0; i < members.size(); ++i)
      EXPECT_EQ(store.record(members[i]).KLPLATZ, static_cast<int>(i) + 1) << "record " << members[i];
  }
}

int shownYear(test::TmuxSession& app) {
  const std::string date = app.text(44, 24, 12);
  const std::size_t lastDot = date.rfind('.');
  return lastDot == std::string::npos ? 0 : std::atoi(date.c_str() + lastDot + 1);
}

// The record counter of the status line: "current•count".
std::string counter(int current, int count) { return std::to_string(current) + "•" + std::to_string(count); }

// The settings the organiser starts from: the defaults without the beep.
Settings startSettings() {
  Settings settings;
  settings.beepOn = false;
  return settings;
}

// What the settings dialog makes of them.
Settings raceSettings() {
  Settings settings = startSettings();
  settings.stopwatchMode = 3;
  settings.tenYearBands = true;
  setText(settings.clubKeys[0], cp437::fromUtf8(kClubOnF1));
  return settings;
}


// One print of the print menu: the keys that start it in the real program
// and in the program on the in-memory printer, the text that shows its
// prompt or dialog (none for a print without one), and what a job of it
// must hold.
struct ListPrint {
  const char* name;
  std::vector<std::string> keys;  // tmux
  std::vector<int> replayKeys;    // headless, before the ENTERs
  const char* prompt;
};

// The same print on the in-memory printer, started on the saved files: its
// jobs, each page one. ENTER answers the prompt and every question after
// it; those left over go to the main screen, which takes no ENTER. A print
// whose keys end in ESC (the certificates from their editor) gets none.
std::vector<Job> printedInMemory(const std::vector<std::pair<std::string, std::string>>& files,
                                 const std::string& event, const std::vector<int>& keys) {
  test::TestProgram t;
  for (const auto& [name, bytes] : files) t.dir.writeFile(name, bytes);
  for (const int k : keys) t.backend.key(k);
  const bool editor = keys.back() == key::Esc;  // the template editor takes ENTER as a new line
  for (int i = 0; i < (editor ? 0 : 40); ++i) t.backend.key(key::Enter);
  t.run({event});
  EXPECT_TRUE(t.messages().empty()) << event;
  std::vector<Job> jobs;
  for (const auto& job : t.fake.printer.jobs) jobs.push_back(job.bytes);
  return jobs;
}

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

  test::Watchdog watchdog_{360s};
  test::CaptureListener device_;  // declared before the scheduler: it outlives it
  std::unique_ptr<test::CupsSandbox> sandbox_;
  int jobs_ = 0;  // the jobs the printer got so far
};

// Keys for one entry typed at the desk: the archive look-up (F1 in the
// first-name field) fills the rest and goes on to the last field, or every
// field typed for a runner the archive does not know.
std::vector<std::string> entryKeys(const TypedEntry& e) {
  std::vector<std::string> keys = {std::to_string(e.startNumber), "Enter", e.name, "Enter"};
  if (!e.firstPrefix.empty()) {
    keys.insert(keys.end(), {e.firstPrefix, "F1"});
    // The look-up went on to the criterion: back up to the team number.
    if (e.team != 0) keys.insert(keys.end(), {"Up", std::to_string(e.team), "Enter"});
  } else {
    const Runner& r = e.runner;
    const std::string yy = std::to_string(r.year % 100);
    keys.insert(keys.end(), {r.first, "Enter", r.street, "Enter", r.town, "Enter", r.land, "Enter",
                             std::string(1, static_cast<char>(r.sex + ('a' - 'A'))), "Enter", yy, "Enter",
                             "F1", "Enter"});  // the club on F1
    if (e.team != 0) keys.push_back(std::to_string(e.team));
    keys.push_back("Enter");
  }
  if (!e.criterion.empty()) keys.push_back(e.criterion);
  keys.push_back("Enter");
  return keys;
}

// The sheet of the times list, three entries a line, with room to write the
// start numbers by hand; the title in bold (ESC E, ESC F) above it.
std::string timeSheet(const TimeList& list, std::string_view title) {
  std::string out = "\x1b" "E   " + std::string(title) + "\n\r\x1b" "F\n\r";
  for (int k = 1; k <= list.timeListCount; k += 3) {
    for (int j = k; j < k + 3 && j <= list.timeListCount; ++j) {
      char entry[64];
      std::snprintf(entry, sizeof entry, j < k + 2 ? " %3d. _______%10s; " : " %3d. _______%10s  ", j,
                    std::string(timeListEntryText(list, j)).c_str());
      out += entry;
    }
    out += "\n\r\n\r";
  }
  return out + "\n\r\f";
}

constexpr const char* kCorrectedTime = "59:00,00";  // half an hour after the others

// Saves with F8 and reads back what was saved.
std::unique_ptr<EventStore> save(test::TmuxSession& app, const fs::path& file) {
  const auto before = fs::exists(file) ? fs::last_write_time(file) : fs::file_time_type{};
  const std::string old = fs::exists(file) ? readWhole(file) : "";
  EXPECT_TRUE(app.sendKeys({"F8"}));
  // The save replaces the file whole: wait until it is there and has
  // changed, or stayed as it was for a moment after the notice went.
  EXPECT_TRUE(app.waitUntil([&] {
    return fs::exists(file) && !app.shows("Speichere ZRK-Datei!") &&
           (fs::last_write_time(file) != before || readWhole(file) != old);
  }, kLong)) << app.dump();
  return decoded(readWhole(file));
}

// F5, the place typed into "Platz", ESC: the record with that place is shown.
void goToPlace(test::TmuxSession& app, int place) {
  ASSERT_TRUE(app.sendKeys({"F5"}));
  ASSERT_TRUE(app.waitForText("Platz : [")) << app.dump();
  ASSERT_TRUE(app.sendText(std::to_string(place)));
  ASSERT_TRUE(app.sendKeys({"Enter", "Escape"}));
  ASSERT_TRUE(app.waitUntil([&] {
    return !app.shows("Platz : [") && std::atoi(app.text(35, 20, 3).c_str()) == place;
  })) << app.dump();
}

// Surnames as the series compares them: A-Z without regard to case, every
// other character exactly.
bool sameSurname(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (up(a[i]) != up(b[i])) return false;
  }
  return true;
}

// Strg_C and OK at question 0: the program ends without saving.
void quit(test::TmuxSession& app) {
  ASSERT_TRUE(app.sendKeys({"C-c"}));
  ASSERT_TRUE(app.waitForText("Beenden von ZielbogenRangKontor?")) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Enter"}));
}

// The entry screen shows the record: number, names, club, time and place.
void expectShown(test::TmuxSession& app, const ParticipantRecord& r) {
  const auto field = [](auto& slot, int width) {
    std::string t = cp437::toUtf8(text(slot));
    const int chars = static_cast<int>(text(slot).size());
    return t + std::string(static_cast<std::size_t>(std::max(0, width - chars)), ' ');
  };
  const auto number = [](int n, int width) {
    std::string t = n == 0 ? "" : std::to_string(n);
    return t + std::string(static_cast<std::size_t>(width) - t.size(), ' ');
  };
  EXPECT_TRUE(app.waitUntil([&] { return app.text(35, 6, 20) == field(r.NAME, 20); })) << app.dump();
  EXPECT_EQ(app.text(35, 4, 5), number(r.STNR, 5));
  EXPECT_EQ(app.text(35, 7, 15), field(r.VORNAME, 15));
  EXPECT_EQ(app.text(35, 15, 20), field(r.VEREIN, 20));
  EXPECT_EQ(app.text(35, 19, 10), field(r.ZEIT, 10));
  EXPECT_EQ(app.text(35, 20, 3), number(r.PLATZ, 3));
}

// Opens a menu with its Alt key and goes down to the item whose help line
// the status line then shows (two items of the file menu share their hot
// key), and chooses it.
void chooseMenuItem(test::TmuxSession& app, std::string_view altKey, std::string_view helpLine) {
  ASSERT_TRUE(app.sendKeys({altKey}));
  for (int down = 0; !app.waitForText(helpLine, 24, 300ms); ++down) {
    ASSERT_LT(down, 16) << helpLine << "\n" << app.dump();
    ASSERT_TRUE(app.sendKeys({"Down"}));
  }
  ASSERT_TRUE(app.sendKeys({"Enter"}));
}

// In the file dialog: the list read for the directory, then down it until
// the name is selected, OK.
void chooseFile(test::TmuxSession& app, const std::string& name) {
  ASSERT_TRUE(app.waitForText("Dateiname: [", 4)) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  for (int down = 0; !app.waitForText("[" + name, 4, 300ms); ++down) {
    ASSERT_LT(down, 30) << name << "\n" << app.dump();
    ASSERT_TRUE(app.sendKeys({"Down"}));
  }
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitUntil([&] { return !app.shows("Dateiname: ["); })) << app.dump();
}

// The settings dialog: the club on F1, the stopwatch in hundredths, the age
// classes in ten-year bands, the club list printed.
void makeSettings(test::TmuxSession& app) {
  ASSERT_TRUE(app.sendKeys({"F4"}));
  ASSERT_TRUE(app.waitForText("Vereine auf F-Tasten")) << app.dump();
  ASSERT_TRUE(app.sendKeys({"F1"}));
  ASSERT_TRUE(app.sendText(kClubOnF1));
  ASSERT_TRUE(app.sendKeys({"Enter", "M-u", "M-u", "M-u", "M-z"}));
  ASSERT_TRUE(app.waitUntil([&] { return app.text(64, 14, 1) == "•" && app.text(64, 7, 1) == "X"; })) << app.dump();
  EXPECT_EQ(app.text(20, 5, 20), "LG Feldberg         ") << app.dump();
}

TEST_F(WholeRaceE2E, AnOrganiserRunsTheWholeRaceAndFindsItAgainTheNextMorning) {
  const auto started = std::chrono::steady_clock::now();
  test::TmuxOptions first = options();
  first.files = {{"ZRK.INI", bytesOf(encodeSettings(startSettings()))},
                 {"DRUCKER.INI", printerProfileFile()},
                 {"F1.SDS", certificateTemplateFile()},
                 {"ARCHIV.ZRK", archiveFile()},
                 {"26MELD.ZRK", onlineEntriesFile()}};
  test::TmuxSession app(first);
  ASSERT_TRUE(app.started()) << app.error();
  ASSERT_TRUE(app.waitForText("namenlos", 1)) << app.dump();
  const int year = shownYear(app);
  ASSERT_GE(year, 1993) << app.dump();

  ASSERT_NO_FATAL_FAILURE(makeSettings(app));
  ASSERT_TRUE(app.sendKeys({"Escape"}));
  ASSERT_TRUE(app.waitUntil([&] { return !app.shows("Vereine auf F-Tasten"); })) << app.dump();

  // The title first, then the entries at the desk, ten at a time.
  ASSERT_TRUE(app.sendKeys({"F1"}));
  ASSERT_TRUE(app.waitForText("Laufbezeichnung")) << app.dump();
  ASSERT_TRUE(app.sendKeys({"M-t"}));
  const std::string title = "Feldberglauf " + std::to_string(year);
  ASSERT_TRUE(app.sendText(title));
  ASSERT_TRUE(app.sendKeys({"M-l"}));
  ASSERT_TRUE(app.sendText("lauf"));
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  const std::string datei = std::to_string(year % 100) + "LAUF";
  ASSERT_TRUE(app.waitForText(datei, 1)) << app.dump();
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
  ASSERT_TRUE(app.waitForText(counter(kEntries, kEntries), 24, kLong)) << app.dump();
  const fs::path raceFile = app.workDir() / (datei + ".ZRK");
  {
    const auto saved = save(app, raceFile);
    const auto expected = expectedEntries(year, raceSettings());
    ASSERT_EQ(saved->count, kEntries);
    EXPECT_EQ(saved->placed, 0);
    for (int k = 1; k <= kEntries; ++k)
      EXPECT_EQ(saved->record(k), expected->record(k)) << "record " << k << ": " << differences(saved->record(k), expected->record(k));
  }
  std::printf("entries in after %.1f s\n", secondsSince(started));

  // The start shot; the first finishers placed as they cross.
  const std::vector<int> crossing = crossingOrder();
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
    ASSERT_NO_FATAL_FAILURE(test::placeFinisher(app, std::to_string(crossing[static_cast<std::size_t>(k)])));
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
    numbers.insert(numbers.end(), {std::to_string(crossing[static_cast<std::size_t>(k)]), "Enter"});
  ASSERT_TRUE(app.sendKeys(numbers));
  ASSERT_TRUE(app.waitForText("»»»ENDE«««", 6, kLong)) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Escape"}));
  ASSERT_TRUE(app.waitUntil([&] { return !app.shows("Stnr.:"); })) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Escape"}));
  const fs::path timesFile = app.workDir() / "ZRK.LST";
  ASSERT_TRUE(app.waitUntil([&] { return fs::exists(timesFile) && !app.shows("»»»"); })) << app.dump();
  const std::unique_ptr<EventStore> finish = save(app, raceFile);
  ASSERT_EQ(finish->placed, kFinishers);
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
      const ParticipantRecord* r = withNumber(*finish, crossing[static_cast<std::size_t>(k)]);
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->PLATZ, k + 1) << r->STNR;
      if (k >= kAutoPlaced) {
        const int entry = k - kAutoPlaced + 1 + (k - kAutoPlaced >= kBeforeSeparator ? 1 : 0);
        EXPECT_EQ(text(r->ZEIT), timeListEntryText(list, entry)) << r->STNR;
      }
    }
    EXPECT_EQ(timeListEntryText(list, kBeforeSeparator + 1), "-TRENNER-");
    expectRanked(*finish, Placed::AtTheLine, "at the finish");
    // On paper: a line at each capture, then the sheet.
    const std::vector<Job> printed = newJobs(list.timeListCount + 1);
    ASSERT_EQ(static_cast<int>(printed.size()), list.timeListCount + 1)
        << (printed.empty() ? std::string() : cp437::toUtf8(bytesOf(printed.front())));
    for (int k = 1; k <= list.timeListCount; ++k) {
      const std::string line = k == kBeforeSeparator + 1 ? capturedSeparatorLine(k)
                                                         : capturedTimeLine(k, timeListEntryText(list, k));
      EXPECT_EQ(bytesOf(printed[static_cast<std::size_t>(k - 1)]), line) << "entry " << k;
    }
    EXPECT_EQ(bytesOf(printed.back()), timeSheet(list, title)) << cp437::toUtf8(bytesOf(printed.back()));
  }
  std::printf("finish done after %.1f s\n", secondsSince(started));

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
  const std::unique_ptr<EventStore> race = save(app, raceFile);
  {
    ASSERT_EQ(race->placed, kFinishers - 1);
    expectRanked(*race, Placed::ByTimes, "after the correction");
    const ParticipantRecord* lateRunner = withNumber(*race, late);
    const ParticipantRecord* out = withNumber(*race, disqualified);
    ASSERT_TRUE(lateRunner != nullptr && out != nullptr);
    EXPECT_EQ(lateRunner->PLATZ, kFinishers - 1);
    EXPECT_EQ(text(lateRunner->ZEIT), kCorrectedTime);
    EXPECT_EQ(out->PLATZ, 0);
    EXPECT_EQ(out->KLPLATZ, 0);
    // Nothing else changed but the places and class ranks.
    for (int k = 1; k <= kEntries; ++k) {
      ParticipantRecord was = finish->record(k), now = race->record(k);
      if (now.STNR == late) setText(was.ZEIT, kCorrectedTime);
      was.PLATZ = now.PLATZ;
      was.KLPLATZ = now.KLPLATZ;
      EXPECT_EQ(now, was) << "record " << k << ": " << differences(now, was);
    }
    // The others keep the order they crossed in, when their times differ.
    for (int k = 1; k + 1 < kFinishers; ++k) {
      const ParticipantRecord* a = withNumber(*finish, crossing[static_cast<std::size_t>(k - 1)]);
      const ParticipantRecord* b = withNumber(*finish, crossing[static_cast<std::size_t>(k)]);
      if (a->STNR == late || b->STNR == late || a->STNR == disqualified || b->STNR == disqualified) continue;
      if (seconds(*a) < seconds(*b)) {
        EXPECT_LT(withNumber(*race, a->STNR)->PLATZ, withNumber(*race, b->STNR)->PLATZ) << a->STNR << " " << b->STNR;
      }
    }
  }
  std::printf("corrected after %.1f s\n", secondsSince(started));

  // Every print of the print menu, and the clubs from the settings dialog,
  // through the capture queue: the same jobs, page for page, as the program
  // prints on the in-memory printer from the saved files.
  const std::vector<std::pair<std::string, std::string>> savedFiles = {
      {"ZRK.INI", bytesOf(encodeSettings(raceSettings()))},
      {"DRUCKER.INI", printerProfileFile()},
      {"F1.SDS", certificateTemplateFile()},
      {datei + ".ZRK", readWhole(raceFile)}};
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
    const std::vector<Job> expected = printedInMemory(savedFiles, datei + ".ZRK", print.replayKeys);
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
  {
    // What the pages hold, beside being the same: the club on F1, every
    // finisher once on the result list with place and time, every entrant
    // on the start-number list, the men's team with its three members.
    EXPECT_NE(bytesOf(printed["Vereine"][0]).find(std::string("F1  :    ") + kClubOnF1), std::string::npos);
    std::string results, byNumber, teams;
    for (const Job& job : printed["Ergebnisliste"]) results += cp437::toUtf8(bytesOf(job));
    for (const Job& job : printed["Startnummernliste"]) byNumber += cp437::toUtf8(bytesOf(job));
    for (const Job& job : printed["Mannschaftenergebnis"]) teams += cp437::toUtf8(bytesOf(job));
    EXPECT_EQ(printed["Ergebnisliste"].size(), 2u);
    EXPECT_EQ(printed["Startnummernliste"].size(), 17u);
    for (int k = 1; k <= race->count; ++k) {
      const ParticipantRecord& r = race->record(k);
      char number[16];
      std::snprintf(number, sizeof number, "%5d", r.STNR);
      EXPECT_NE(byNumber.find(std::string(number) + "   " + cp437::toUtf8(text(r.NAME))), std::string::npos) << r.STNR;
      if (r.PLATZ == 0) continue;
      char place[16];
      std::snprintf(place, sizeof place, "%3d. ", r.PLATZ);
      const std::size_t at = results.find(std::string(place) + cp437::toUtf8(text(r.NAME)));
      ASSERT_NE(at, std::string::npos) << r.STNR;
      EXPECT_EQ(results.substr(at, 90).find(cp437::toUtf8(text(r.ZEIT))) != std::string::npos, true) << r.STNR;
      if (r.MA == kMenTeam) {
        EXPECT_NE(teams.find(cp437::toUtf8(text(r.NAME)) + " " + cp437::toUtf8(text(r.ZEIT))), std::string::npos);
      }
    }
    EXPECT_NE(teams.find("Mannschaftenwertung Herren"), std::string::npos);
    EXPECT_NE(teams.find("Mannschaftenwertung Damen"), std::string::npos);

    // The pages: each paged list's page begins with the page command and
    // ends with a form feed, 53 places or numbers a full page.
    for (const char* list : {"Ergebnisliste", "Startnummernliste", "alphabetische Liste", "Altersklassenliste"}) {
      const std::vector<Job>& pages = printed[list];
      for (std::size_t k = 0; k < pages.size(); ++k) {
        const std::string page = bytesOf(pages[k]);
        EXPECT_EQ(page.substr(0, 4), std::string("\x1b" "C\0H", 4)) << list << " page " << k + 1;
        EXPECT_EQ(page.back(), '\f') << list << " page " << k + 1;
      }
    }
    const auto entryLines = [](const Job& job) {
      int n = 0;
      for (const std::string& line : test::splitLines(bytesOf(job)))
        if (line.size() > 6 && line.find_first_not_of(' ') < 5 && std::isdigit(static_cast<unsigned char>(line[3])) &&
            (line[4] == '.' || line[5] == ' '))
          ++n;
      return n;
    };
    EXPECT_EQ(entryLines(printed["Ergebnisliste"][0]), 53);
    EXPECT_EQ(entryLines(printed["Ergebnisliste"][1]), kFinishers - 1 - 53);
    // The report in condensed print on 17 pages, the printer reset after
    // the last one.
    ASSERT_EQ(printed["Bericht"].size(), 18u);
    EXPECT_EQ(printed["Bericht"][0].front(), 15);
    EXPECT_EQ(bytesOf(printed["Bericht"][17]), "\x1b@");
    EXPECT_EQ(printed["alphabetische Liste"].size(), 17u);
    // The index card of the first entrant; three certificates, places 1-3.
    const ParticipantRecord& firstEntrant = race->record(1);
    const std::string card = cp437::toUtf8(bytesOf(printed["Karteikarte"][0]));
    EXPECT_NE(card.find("Name           :    " + cp437::toUtf8(text(firstEntrant.NAME))), std::string::npos) << card;
    EXPECT_NE(card.find("Startnummer    :    1 "), std::string::npos) << card;
    // The run is one print: the three certificates in one job.
    ASSERT_EQ(printed["Seriendruck"].size(), 1u);
    const std::string certificates = cp437::toUtf8(bytesOf(printed["Seriendruck"][0]));
    EXPECT_EQ(std::count(printed["Seriendruck"][0].begin(), printed["Seriendruck"][0].end(), '\f'), 3);
    for (int place = 1; place <= 3; ++place) {
      const ParticipantRecord* r = nullptr;
      for (int k = 1; k <= race->count; ++k)
        if (race->record(k).PLATZ == place) r = &race->record(k);
      ASSERT_NE(r, nullptr);
      const std::string& certificate = certificates;
      EXPECT_NE(certificate.find(std::string(r->GESCHLECHT[0] == 'M' ? "Herrn " : "Frau ") +
                                 cp437::toUtf8(text(r->VORNAME)) + " " + cp437::toUtf8(text(r->NAME))),
                std::string::npos) << certificate;
      EXPECT_NE(certificate.find("Platz " + std::to_string(place) + " in " + cp437::toUtf8(text(r->ZEIT))),
                std::string::npos) << certificate;
    }
    // The teams: the three men and the three women each first of their
    // table with the summed time; the mixed team and the short one nowhere.
    for (const int team : {kMenTeam, kWomenTeam}) {
      double total = 0;
      const ParticipantRecord* lead = nullptr;
      for (int p = 1; p <= race->placed; ++p)
        for (int k = 1; k <= race->count; ++k)
          if (race->record(k).PLATZ == p && race->record(k).MA == team) {
            total += seconds(race->record(k));
            if (lead == nullptr) lead = &race->record(k);
          }
      ASSERT_NE(lead, nullptr) << team;
      TimeText sum;
      SecondsToTimeText(total, sum);
      char line[128];
      std::snprintf(line, sizeof line, "   1. %-56s %-10s \n\r", std::string(text(lead->VEREIN)).c_str(),
                    std::string(text(sum)).c_str());
      EXPECT_NE(teams.find(cp437::toUtf8(line)), std::string::npos) << team << "\n" << teams;
    }
    for (int k = 1; k <= race->count; ++k) {
      const ParticipantRecord& r = race->record(k);
      if ((r.MA == kMixedTeam || r.MA == kShortTeam) && r.PLATZ != 0) {
        EXPECT_EQ(teams.find(cp437::toUtf8(text(r.NAME)) + " " + cp437::toUtf8(text(r.ZEIT))), std::string::npos)
            << r.STNR;
      }
    }
  }
  std::printf("printed after %.1f s\n", secondsSince(started));

  // Every export of the export menu into the working directory, each the
  // same file the command line makes from the saved race, and read by the
  // programs such files are for.
  const fs::path byCommandLine = app.workDir() / "cli";
  fs::create_directory(byCommandLine);
  for (const auto& [item, kind] : std::vector<std::pair<std::string, std::string>>{
           {"e", "EGL"}, {"a", "AKL"}, {"s", "STL"}, {"p", "APL"}, {"m", "MAL"}, {"c", "SDF"}, {"d", "DBF"}}) {
    SCOPED_TRACE(kind);
    const fs::path file = app.workDir() / (datei + "." + kind);
    ASSERT_TRUE(app.sendKeys({"M-x", item}));
    ASSERT_TRUE(app.waitForText("LW\\Pfad:")) << app.dump();
    ASSERT_TRUE(app.sendKeys({"Enter"}));
    ASSERT_TRUE(app.waitUntil([&] { return fs::exists(file) && !app.shows("LW\\Pfad:"); }, kLong)) << app.dump();
    std::string lower = kind;
    for (char& c : lower) c = static_cast<char>(c - 'A' + 'a');
    const test::ReaderRun run = test::runReader("'" + test::TmuxSession::defaultBinary() + "' --export " + lower +
                                                " '" + raceFile.string() + "' '" + byCommandLine.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(readWhole(file), readWhole(byCommandLine / file.filename())) << kind;
  }
  {
    const auto dbf = test::runPython(R"(import sys, dbfread
t = dbfread.DBF(sys.argv[1], encoding='cp437')
print(len(t), len(t.fields))
for r in t:
    print('%s|%s|%s|%s' % (r['STNR'], r['NAME'], r['ZEIT'], r['PLATZ']))
)", app.workDir() / (datei + ".DBF"));
    ASSERT_EQ(dbf.status, 0) << dbf.output;
    const auto sdf = test::runPython(R"(import sys, csv
with open(sys.argv[1], newline='', encoding='cp437') as f:
    rows = list(csv.reader(f, delimiter=';'))
print(len(rows), set(len(r) for r in rows))
for r in rows:
    print('%s|%s|%s|%s' % (r[0], r[1], r[13], r[14]))
)", app.workDir() / (datei + ".SDF"));
    ASSERT_EQ(sdf.status, 0) << sdf.output;
    // Both: the placed by place first, then the rest in store order.
    std::vector<const ParticipantRecord*> order;
    for (int p = 1; p <= race->placed; ++p)
      for (int k = 1; k <= race->count; ++k)
        if (race->record(k).PLATZ == p) order.push_back(&race->record(k));
    for (int k = 1; k <= race->count; ++k)
      if (race->record(k).PLATZ == 0) order.push_back(&race->record(k));
    std::string rows;
    for (const ParticipantRecord* r : order)
      rows += std::to_string(r->STNR) + "|" + cp437::toUtf8(text(r->NAME)) + "|" + cp437::toUtf8(text(r->ZEIT)) +
              "|" + std::to_string(r->PLATZ) + "\n";
    EXPECT_EQ(dbf.output, "900 15\n" + rows);
    EXPECT_EQ(sdf.output, "900 {15}\n" + rows);
    const test::ReaderRun info = test::runReader("dbview -i -o '" + (app.workDir() / (datei + ".DBF")).string() + "'");
    EXPECT_NE(info.output.find("Number of recs: 900"), std::string::npos) << info.output;

    // The result list file, DOS text: after its head every finisher once,
    // by place, with the time.
    const std::string egl = readWhole(app.workDir() / (datei + ".EGL"));
    EXPECT_EQ(egl.find('\n'), egl.find("\r\n") + 1);
    std::size_t from = 0;
    for (const ParticipantRecord* r : order) {
      if (r->PLATZ == 0) break;
      char place[16];
      std::snprintf(place, sizeof place, "%4d. ", r->PLATZ);
      const std::size_t at = egl.find(place + std::string(text(r->NAME)), from);
      ASSERT_NE(at, std::string::npos) << r->PLATZ;
      EXPECT_NE(egl.substr(at, 80).find(text(r->ZEIT)), std::string::npos) << r->PLATZ;
      from = at;
    }
    // The team file: all four tables, the men's team first by time and by
    // points (its members' class ranks summed).
    const std::string mal = readWhole(app.workDir() / (datei + ".MAL"));
    for (const char* table : {"Mannschaftenwertung Herren (Zeit):", "Mannschaftenwertung Damen (Zeit):",
                              "Mannschaftenwertung Herren (Punkte):", "Mannschaftenwertung Damen (Punkte):"})
      EXPECT_NE(mal.find(table), std::string::npos) << table;
    int points = 0;
    std::string club;
    for (const ParticipantRecord* r : order)
      if (r->MA == kMenTeam && r->PLATZ != 0) {
        if (club.empty()) club = text(r->VEREIN);
        points += r->KLPLATZ;
      }
    char line[128];
    std::snprintf(line, sizeof line, "   1. %-56s %3d Pkt.\r\n", club.c_str(), points);
    EXPECT_NE(mal.find(line, mal.find("Herren (Punkte)")), std::string::npos) << line << "\n" << cp437::toUtf8(mal);
  }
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
  std::printf("exported after %.1f s\n", secondsSince(started));

  // The series: this race and the second one, whose file comes in placed;
  // question 4 (no autosave), that file, then everybody placed again by the
  // summed times. Saved, and its result list printed.
  {
    std::ofstream out(app.workDir() / "26LAUF2.ZRK", std::ios::binary);
    out << secondRaceFile(year, raceSettings());
  }
  ASSERT_NO_FATAL_FAILURE(chooseMenuItem(app, "M-d", "Verknüpft Dateien, addiert Zeiten und plaziert die Teilnehmer neu."));
  ASSERT_TRUE(app.waitForText("Serienwertung durchführen?")) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitForText("»Serienwertung«")) << app.dump();
  ASSERT_NO_FATAL_FAILURE(chooseFile(app, "26LAUF2.ZRK"));
  const std::string seriesName = std::to_string(year % 100) + "SERIE";
  ASSERT_TRUE(app.waitForText(" " + seriesName + " ", 1, kLong)) << app.dump();
  const fs::path seriesFile = app.workDir() / (seriesName + ".ZRK");
  const std::unique_ptr<EventStore> series = save(app, seriesFile);
  {
    const auto second = decoded(secondRaceFile(year, raceSettings()));
    EXPECT_EQ(text(series->header.TITEL), "SERIE '" + std::to_string(year % 100));
    EXPECT_EQ(text(series->header.LAUFBEZ), "SERIE");
    ASSERT_EQ(series->count, kEntries);
    int matched = 0;
    for (int k = 1; k <= kEntries; ++k) {
      const ParticipantRecord& was = race->record(k);
      const ParticipantRecord* other = nullptr;
      for (int j = 1; j <= second->count && was.PLATZ != 0; ++j) {
        const ParticipantRecord& r = second->record(j);
        if (sameSurname(text(r.NAME), text(was.NAME)) && r.VORNAME[0] == was.VORNAME[0] && r.KL_IDX == was.KL_IDX)
          other = &r;
      }
      ParticipantRecord expected = was;
      expected.PLATZ = series->record(k).PLATZ;
      expected.KLPLATZ = series->record(k).KLPLATZ;
      if (other != nullptr) {
        ++matched;
        expected.STNR = other->STNR;
        TimeText sum;
        SecondsToTimeText(seconds(was) + seconds(*other), sum);
        setText(expected.ZEIT, text(sum));
        if (was.MA != other->MA) expected.MA = 0;
        EXPECT_NE(expected.PLATZ, 0) << "record " << k;
      } else {
        expected.STNR = 0;
        clearText(expected.ZEIT);
        expected.MA = 0;
        EXPECT_EQ(expected.PLATZ, 0) << "record " << k;
      }
      // The bytes behind the NUL of a rewritten time are the old time's.
      if (text(expected.ZEIT) == text(series->record(k).ZEIT)) expected.ZEIT = series->record(k).ZEIT;
      EXPECT_EQ(series->record(k), expected) << "record " << k << ": " << differences(series->record(k), expected);
    }
    // Everybody of the second race who was placed in the first; not the
    // two who did not run it.
    int placedInBoth = 0;
    for (int j = 1; j <= second->count; ++j)
      for (int k = 1; k <= kEntries; ++k) {
        const ParticipantRecord& r = second->record(j);
        const ParticipantRecord& was = race->record(k);
        if (was.PLATZ != 0 && sameSurname(text(r.NAME), text(was.NAME)) && r.VORNAME[0] == was.VORNAME[0] &&
            r.KL_IDX == was.KL_IDX)
          ++placedInBoth;
      }
    EXPECT_EQ(matched, placedInBoth);
    EXPECT_GE(matched, second->count - 3);
    EXPECT_EQ(series->placed, matched);
    expectRanked(*series, Placed::ByTimes, "the series");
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
  std::printf("series after %.1f s\n", secondsSince(started));

  // The end of the day: question 0 (no autosave).
  ASSERT_NO_FATAL_FAILURE(quit(app));
  ASSERT_TRUE(app.waitForExit()) << app.dump();
  EXPECT_EQ(app.exitStatus(), 0);
  const std::string savedRace = readWhole(raceFile);
  const std::string settingsAtEnd = readWhole(app.workDir() / "ZRK.INI");
  {
    Settings saved;
    ASSERT_TRUE(decodeSettings(std::span(reinterpret_cast<const std::uint8_t*>(settingsAtEnd.data()),
                                         settingsAtEnd.size()), saved, year));
    Settings expected = raceSettings();
    setText(expected.lastFileName, std::to_string(year % 100) + "SERIE");
    EXPECT_EQ(encodeSettings(saved), encodeSettings(expected)) << "the settings made in the dialog were kept";
  }
  EXPECT_EQ(readWhole(app.workDir() / "DRUCKER.INI"), printerProfileFile());

  // The next morning: the race file on the command line, in the same
  // directory. What comes back is what was saved.
  test::TmuxOptions next = options({datei + ".ZRK"});
  next.workDir = app.workDir();
  test::TmuxSession again(next);
  ASSERT_TRUE(again.started()) << again.error();
  ASSERT_TRUE(again.waitForText(datei, 1)) << again.dump();
  ASSERT_TRUE(again.waitForText(counter(1, kEntries), 24)) << again.dump();
  ASSERT_NO_FATAL_FAILURE(expectShown(again, race->record(1)));
  ASSERT_TRUE(again.sendKeys({"End"}));
  ASSERT_TRUE(again.waitForText(counter(kEntries, kEntries), 24)) << again.dump();
  ASSERT_NO_FATAL_FAILURE(expectShown(again, race->record(kEntries)));
  for (const auto& [key, place] : {std::pair{"C-Home", 1}, std::pair{"C-End", kFinishers - 1}}) {
    ASSERT_TRUE(again.sendKeys({key}));
    ASSERT_TRUE(again.waitUntil([&] { return std::atoi(again.text(35, 20, 3).c_str()) == place; })) << again.dump();
    const ParticipantRecord* r = nullptr;
    for (int k = 1; k <= race->count; ++k)
      if (race->record(k).PLATZ == place) r = &race->record(k);
    ASSERT_NE(r, nullptr);
    ASSERT_NO_FATAL_FAILURE(expectShown(again, *r));
  }
  // Saved again unchanged, it is the same file to the byte.
  const auto resaved = save(again, raceFile);
  EXPECT_EQ(readWhole(raceFile), savedRace);
  ASSERT_NO_FATAL_FAILURE(quit(again));
  ASSERT_TRUE(again.waitForExit()) << again.dump();
  EXPECT_EQ(again.exitStatus(), 0);
  EXPECT_EQ(readWhole(raceFile), savedRace);
  {
    // The same settings; the last file saved is the race again.
    Settings expected = raceSettings();
    setText(expected.lastFileName, datei);
    EXPECT_EQ(readWhole(app.workDir() / "ZRK.INI"), bytesOf(encodeSettings(expected)));
    EXPECT_NE(settingsAtEnd, bytesOf(encodeSettings(expected)));
  }
  EXPECT_EQ(readWhole(app.workDir() / "DRUCKER.INI"), printerProfileFile());
  std::printf("the whole race took %.1f s\n", secondsSince(started));
}

}  // namespace
}  // namespace zrk
