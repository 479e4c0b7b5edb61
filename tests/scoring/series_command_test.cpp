// The series command as the menu runs it: the race is saved first (autoSave)
// or question 4 is asked.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "core/event_file.h"
#include "scoring/series_run.h"

namespace zrk {
namespace {

using test::SeriesRun;

TEST(SeriesCommand, WithAutoSaveTheRaceIsSavedBeforeItBecomesASeries) {
  SeriesRun s(true);
  const std::vector<std::uint8_t> race = encodeEventFile(s.t->store);
  s.chooseTheOtherFile();
  s.run();
  EXPECT_TRUE(s.t.scriptUsedExactly());
  EXPECT_TRUE(s.t.questions().empty());
  EXPECT_EQ(s.t.dir.readFile("95LAUF.ZRK"), std::string(race.begin(), race.end()));
  EXPECT_EQ(text(s.t->store.header.DATEI), "96SERIE");
  EXPECT_FALSE(s.t.dir.readFile("96SERIE.ZRK"));  // the series is not saved by itself
}

TEST(SeriesCommand, AFailedSaveStopsTheSeries) {
  SeriesRun s(true);
  s.t.fake.files.inject({platform::FileStep::Create, EROFS});
  s.t.backend.key(key::Enter);  // closes message 0
  s.run();
  EXPECT_TRUE(s.t.scriptUsedExactly());
  EXPECT_EQ(s.t.messages(), std::vector<int>{0});
  EXPECT_EQ(text(s.t->store.header.DATEI), "95LAUF");
  EXPECT_EQ(s.t->store.record(1).STNR, 1);
}

TEST(SeriesCommand, WithoutAutoSaveQuestion4Asks) {
  for (const bool ok : {true, false}) {
    SeriesRun s(false);
    s.t.backend.key(ok ? key::Enter : key::Esc);
    if (ok) s.chooseTheOtherFile();
    s.run();
    EXPECT_TRUE(s.t.scriptUsedExactly()) << ok;
    EXPECT_EQ(s.t.questions(), std::vector<int>{4}) << ok;
    EXPECT_EQ(text(s.t->store.header.DATEI), ok ? "96SERIE" : "95LAUF") << ok;
    EXPECT_FALSE(s.t.dir.readFile("95LAUF.ZRK")) << ok;
  }
}

}  // namespace
}  // namespace zrk
