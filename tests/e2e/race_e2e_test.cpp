// A whole race in the real program, in tmux, from an empty start: the event
// named by the title dialog that the first entry brings up, five entrants
// typed into the entry form, the stopwatch started, the finishers placed with
// automatic placing as they cross, the field placed again by times, the
// event saved; then places, class ranks and times are read back from the
// file and checked against the age classes of the program's year.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "base/cp437.h"
#include "core/age_classes.h"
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

struct Entrant {
  const char* number;
  const char* name;
  const char* sex;   // as typed
  const char* year;  // the last two digits, typed over the default 1960
};

constexpr Entrant kEntrants[] = {
    {"11", "Maier", "m", "61"}, {"12", "Huber", "m", "62"}, {"13", "Wagner", "m", "61"},
    {"21", "Schulz", "w", "75"}, {"14", "Kurz", "m", "88"},
};
// The order they cross the line in, as start numbers.
constexpr const char* kCrossing[] = {"13", "11", "21", "12", "14"};

int shownYear(test::TmuxSession& app) {
  const std::string date = app.text(44, 24, 12);
  const std::size_t lastDot = date.rfind('.');
  return lastDot == std::string::npos ? 0 : std::atoi(date.c_str() + lastDot + 1);
}

void typeEntrant(test::TmuxSession& app, const Entrant& e) {
  // Start number, name, first name, street, town, country, sex, year of
  // birth, club, team, criterion: ENTER leaves each field.
  for (const char* field : {e.number, e.name, "", "", "", "", e.sex, e.year, "", "", ""}) {
    if (*field != '\0') {
      ASSERT_TRUE(app.sendText(field));
    }
    ASSERT_TRUE(app.sendKeys({"Enter"}));
  }
}

TEST(RaceE2E, FromTheFirstEntryToThePlacedFile) {
  Settings settings;
  settings.stopwatchMode = 3;  // MM:SS,hh: finishers a moment apart differ
  test::TmuxOptions options;
  options.files = {{"ZRK.INI", bytesOf(encodeSettings(settings))}};
  test::TmuxSession app(options);
  ASSERT_TRUE(app.started()) << app.error();
  ASSERT_TRUE(app.waitForText("namenlos", 1)) << app.dump();
  const int year = shownYear(app);
  ASSERT_GE(year, 1993) << app.dump();

  // F1 on an empty, nameless event: the title dialog first; run code "lauf".
  ASSERT_TRUE(app.sendKeys({"F1"}));
  ASSERT_TRUE(app.waitForText("Laufbezeichnung")) << app.dump();
  ASSERT_TRUE(app.sendKeys({"M-l"}));
  ASSERT_TRUE(app.sendText("lauf"));
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  const std::string datei = std::to_string(year % 100) + "LAUF";
  ASSERT_TRUE(app.waitForText("LAUF", 1)) << app.dump();
  ASSERT_TRUE(app.waitForText("1•1", 24)) << app.dump();

  int k = 0;
  for (const Entrant& e : kEntrants) {
    typeEntrant(app, e);
    const std::string counter = std::to_string(k + 2) + "•" + std::to_string(k + 2);
    ASSERT_TRUE(app.waitForText(counter, 24)) << e.name << "\n" << app.dump();
    ++k;
  }
  ASSERT_TRUE(app.sendKeys({"Escape"}));  // the blank sixth record goes
  ASSERT_TRUE(app.waitForText("5•5", 24)) << app.dump();

  // The start shot.
  ASSERT_NO_FATAL_FAILURE(test::startStopwatch(app));
  ASSERT_TRUE(app.waitForText("[00:0", 24)) << app.dump();

  // The finishers, placed as they cross.
  ASSERT_NO_FATAL_FAILURE(test::openAutomaticPlacing(app));
  for (const char* number : kCrossing) ASSERT_NO_FATAL_FAILURE(test::placeFinisher(app, number));
  ASSERT_TRUE(app.sendKeys({"Escape"}));
  ASSERT_TRUE(app.waitUntil([&] { return app.text(18, 4, 16) == "Startnummer    :"; })) << app.dump();

  // Placed again by their times: the same order.
  ASSERT_NO_FATAL_FAILURE(test::correctByTimes(app));

  ASSERT_TRUE(app.sendKeys({"F8"}));
  std::filesystem::path file;
  ASSERT_TRUE(app.waitUntil([&] {
    for (const auto& entry : std::filesystem::directory_iterator(app.workDir()))
      if (entry.path().extension() == ".ZRK") file = entry.path();
    return !file.empty() && std::filesystem::file_size(file) == 211 + 5 * 144;
  })) << app.dump();
  EXPECT_EQ(file.filename().string(), datei + ".ZRK");

  ASSERT_TRUE(app.sendKeys({"C-c"}));
  ASSERT_TRUE(app.waitForText("Beenden von ZielbogenRangKontor?")) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitForText("Stunden  :")) << app.dump();  // the stopwatch still runs
  ASSERT_TRUE(app.sendKeys({"Escape"}));
  ASSERT_TRUE(app.waitForExit()) << app.dump();
  EXPECT_EQ(app.exitStatus(), 0);

  const std::string bytes = readWhole(file);
  auto saved = std::make_unique<EventStore>();
  ASSERT_EQ(decodeEventFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), *saved),
            EventFileRead::Ok);
  ASSERT_EQ(saved->count, 5);
  EXPECT_EQ(saved->placed, 5);
  // Places in crossing order; class ranks counted within each class in that
  // order, the classes those the program's year gives.
  const AgeClassTable classes = startupAgeClasses();
  std::map<int, int> rankInClass;
  double previous = 0.0;
  int place = 0;
  for (const char* number : kCrossing) {
    ++place;
    const int stnr = std::atoi(number);
    int found = 0;
    for (int r = 1; r <= 5; ++r)
      if (saved->record(r).STNR == stnr) found = r;
    ASSERT_NE(found, 0) << number;
    const ParticipantRecord& r = saved->record(found);
    ParticipantRecord derived = r;
    DeriveAgeClass(derived, year, classes, Settings{});
    EXPECT_EQ(r.KL_IDX, derived.KL_IDX) << number;
    EXPECT_EQ(text(r.KLASSE), text(derived.KLASSE)) << number;
    EXPECT_EQ(r.PLATZ, place) << number;
    EXPECT_EQ(r.KLPLATZ, ++rankInClass[r.KL_IDX]) << number;
    const std::string_view time = text(r.ZEIT);
    ASSERT_EQ(time.size(), 8u) << time;  // MM:SS,hh
    const double seconds = TimeToSeconds(time).value;
    EXPECT_GT(seconds, previous) << number << " " << time;
    EXPECT_LT(seconds, 60.0) << time;
    previous = seconds;
  }
  for (const auto& [index, rank] : rankInClass)
    EXPECT_EQ(saved->classRankCounters[static_cast<std::size_t>(index)], rank) << index;
}

}  // namespace
}  // namespace zrk
