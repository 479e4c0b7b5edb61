// The real program in tmux at the finish: an event file with its entrants
// named on the command line, the stopwatch started at the start shot, the
// finishers placed with automatic placing as they cross the line, the field
// placed again by times, the event saved; then places, class ranks and
// times are read back from the file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "base/cp437.h"
#include "core/event_file.h"
#include "core/race_time.h"
#include "core/settings_file.h"
#include "support/file_text.h"
#include "support/finish_keys.h"
#include "support/tmux_session.h"

namespace zrk {
namespace {

using test::bytesOf;
using test::readWhole;

// Times to the hundredth (MM:SS,hh), so finishers a moment apart differ.
std::string settingsFile() {
  Settings settings;
  settings.stopwatchMode = 3;
  return bytesOf(encodeSettings(settings));
}

struct Entrant {
  int number;
  const char* name;
  int classIndex;
  const char* className;
};

// Record 1 was placed by hand before the race with a late time; four
// entrants of classes 17 and 47 run.
constexpr Entrant kEntrants[] = {
    {5, "Vorab", 17, "M40"}, {11, "Maier", 17, "M40"}, {12, "Huber", 17, "M40"},
    {21, "Schulz", 47, "W30"}, {13, "Wagner", 17, "M40"},
};

std::string eventFile() {
  auto store = std::make_unique<EventStore>();
  setText(store->header.TITEL, "Zieleinlauf"_cp);
  setText(store->header.JAHR, "95"_cp);
  setText(store->header.LAUFBEZ, "ZIEL"_cp);
  int k = 0;
  for (const Entrant& e : kEntrants) {
    ParticipantRecord& r = store->record(++k);
    r.STNR = static_cast<std::int16_t>(e.number);
    setText(r.NAME, e.name);
    setText(r.GESCHLECHT, e.classIndex == 47 ? "W" : "M");
    r.JG = 1960;
    r.KL_IDX = static_cast<std::int16_t>(e.classIndex);
    setText(r.KLASSE, e.className);
  }
  store->count = k;
  ParticipantRecord& early = store->record(1);
  early.PLATZ = 1;
  early.KLPLATZ = 1;
  setText(early.ZEIT, "59:00,00");
  store->placed = 1;
  store->classRankCounters[17] = 1;
  return bytesOf(encodeEventFile(*store));
}

TEST(FinishE2E, PlaceAtTheLineCorrectByTimesAndSave) {
  test::TmuxOptions options;
  options.files = {{"ZRK.INI", settingsFile()}, {"95ZIEL.ZRK", eventFile()}};
  options.args = {"95ziel.zrk"};
  test::TmuxSession app(options);
  ASSERT_TRUE(app.started()) << app.error();
  ASSERT_TRUE(app.waitForText("95ZIEL", 1)) << app.dump();

  // The start shot: F10, "Ziel", "Stoppuhr starten", ENTER.
  ASSERT_NO_FATAL_FAILURE(test::startStopwatch(app));
  ASSERT_TRUE(app.waitForText("[00:0", 24)) << app.dump();

  // "Automatische Plazierung": the finishers in crossing order, each shown
  // beside the window as soon as it is placed.
  ASSERT_NO_FATAL_FAILURE(test::openAutomaticPlacing(app));
  EXPECT_EQ(app.text(6, 4, 16), "Startnummer    :") << app.dump();
  for (const char* number : {"13", "11", "21", "12"}) ASSERT_NO_FATAL_FAILURE(test::placeFinisher(app, number));
  EXPECT_EQ(app.text(23, 6, 5), "Huber") << app.dump();
  EXPECT_EQ(app.text(23, 20, 1), "5") << app.dump();
  ASSERT_TRUE(app.sendKeys({"Escape"}));
  ASSERT_TRUE(app.waitUntil([&] { return app.text(18, 4, 16) == "Startnummer    :"; })) << app.dump();

  // Strg_X, "Korrektur entsprechend Zeiten" with Alt_Z, ENTER.
  ASSERT_NO_FATAL_FAILURE(test::correctByTimes(app));
  EXPECT_EQ(app.text(35, 6, 5), "Vorab") << app.dump();  // placed last: 59 minutes
  EXPECT_EQ(app.text(35, 20, 1), "5") << app.dump();

  const std::filesystem::path file = app.workDir() / "95ZIEL.ZRK";
  const auto written = std::filesystem::last_write_time(file);
  ASSERT_TRUE(app.sendKeys({"F8"}));
  ASSERT_TRUE(app.waitUntil([&] { return std::filesystem::last_write_time(file) != written; })) << app.dump();

  ASSERT_TRUE(app.sendKeys({"C-c"}));
  ASSERT_TRUE(app.waitForText("Beenden von ZielbogenRangKontor?")) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitForText("Stunden  :")) << app.dump();  // the stopwatch still runs
  ASSERT_TRUE(app.sendKeys({"Escape"}));
  ASSERT_TRUE(app.waitForExit()) << app.dump();

  const std::string bytes = readWhole(file);
  auto saved = std::make_unique<EventStore>();
  ASSERT_EQ(decodeEventFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), *saved),
            EventFileRead::Ok);
  ASSERT_EQ(saved->count, 5);
  EXPECT_EQ(saved->placed, 5);
  // By times: Wagner, Maier, Schulz, Huber as they crossed, then Vorab.
  const int places[] = {5, 2, 4, 3, 1};
  const int ranks[] = {4, 2, 3, 1, 1};
  double previous = 0.0;
  for (int k = 1; k <= 5; ++k) {
    const ParticipantRecord& r = saved->record(k);
    EXPECT_EQ(r.PLATZ, places[k - 1]) << r.NAME.data();
    EXPECT_EQ(r.KLPLATZ, ranks[k - 1]) << r.NAME.data();
  }
  EXPECT_EQ(text(saved->record(1).ZEIT), "59:00,00");
  for (const int k : {5, 2, 4, 3}) {
    const std::string_view time = text(saved->record(k).ZEIT);
    ASSERT_EQ(time.size(), 8u) << time;  // MM:SS,hh
    EXPECT_EQ(time.substr(0, 3), "00:") << time;
    const double seconds = TimeToSeconds(time).value;
    EXPECT_GT(seconds, previous) << time;
    EXPECT_LT(seconds, 60.0) << time;
    previous = seconds;
  }
  EXPECT_EQ(saved->classRankCounters[17], 4);
  EXPECT_EQ(saved->classRankCounters[47], 1);
}

}  // namespace
}  // namespace zrk
