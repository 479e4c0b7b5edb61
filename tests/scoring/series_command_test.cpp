// The series command as the menu runs it: the race is saved first (autoSave)
// or question 4 is asked, and the recovery copy follows the series.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "app/recovery_copy.h"
#include "core/event_file.h"
#include "core/file_bytes.h"
#include "core/recovery_image.h"
#include "core/recovery_journal.h"
#include "scoring/event_files.h"
#include "scoring/scoring.h"
#include "shell/recovery_offer.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::eventOf;
using test::TestProgram;

struct SeriesRun {
  TestProgram t;

  explicit SeriesRun(bool autoSave) {
    t->settings.autoSave = autoSave;
    const auto race = eventOf({{1, "Müller", "Anna", 31, 1, "0:50:00"}, {2, "Kurz", "Kai", 31, 2, "0:51:00"}});
    EventStore& store = t->store;
    store = *race;
    setText(store.header.DATEI, "95LAUF");
    test::writeEvent(t.dir, "01LAUF.ZRK", *eventOf({{9, "Müller", "Anna", 31, 1, "0:45:00"}}, "96"));
  }
  void run() {
    const CommandRow* row = nullptr;
    for (const CommandRow& r : ScoringCommands())
      if (r.code == cmd::Series) row = &r;
    ASSERT_TRUE(row && row->run);
    row->run(t.program(), {});
  }
  // The file dialog: the directory as it stands, then the first file (01LAUF.ZRK, before 95LAUF.ZRK).
  void chooseTheOtherFile() { t.backend.key(key::Enter).key(key::Enter); }
};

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

TEST(SeriesCommand, TheRecoveryCopyHoldsTheSeries) {
  SeriesRun s(false);
  s.t->recoveryDirectory = s.t.dir.stateHome() / "zrk" / "recovery";
  OfferRecoveryCopy(s.t.program());
  ASSERT_TRUE(s.t->recovery);
  s.t.backend.key(key::Enter);  // question 4
  s.chooseTheOtherFile();
  s.run();
  UpdateRecoveryCopy(s.t.program());
  s.t->recovery->flush();
  const FileBytes copy = readFileBytes(s.t->host.files, s.t->recovery->file(), 1 << 20, s.t->host.errors);
  ASSERT_EQ(copy.status, FileRead::Ok);
  auto restored = std::make_unique<EventStore>();
  TimeList times;
  ASSERT_EQ(decodeRecoveryCopy(copy.bytes, *restored, times), RecoveryRead::Ok);
  EXPECT_EQ(text(restored->header.DATEI), "96SERIE");
  EXPECT_EQ(encodeEventFile(*restored), encodeEventFile(s.t->store));
  EXPECT_EQ(restored->record(1).STNR, 9);
  EndRecoveryCopy(s.t.program());
}

}  // namespace
}  // namespace zrk
