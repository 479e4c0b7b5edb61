// The recovery copy follows the race that became a series.
#include <gtest/gtest.h>

#include <memory>

#include "app/recovery_copy.h"
#include "core/event_file.h"
#include "core/file_bytes.h"
#include "core/recovery_image.h"
#include "core/recovery_journal.h"
#include "scoring/series_run.h"
#include "shell/recovery_offer.h"

namespace zrk {
namespace {

using test::SeriesRun;

// The assertion on recovery comes first because the steps after it dereference it.
TEST(SeriesCommand, TheRecoveryCopyHoldsTheSeries) {
  SeriesRun s(false);
  s.t->recoveryDirectory = s.t.dir.stateHome() / "zrk" / "recovery";
  OfferRecoveryCopy(s.t.program());
  ASSERT_TRUE(s.t->recovery);
  s.t.backend.key(key::Enter);  // question 4
  s.chooseTheOtherFile();
  s.run();
  // The copy is refreshed after the run, so it has to hold the series and not the race it was
  // opened with. The flush follows because the next step reads the file itself.
  UpdateRecoveryCopy(s.t.program());
  s.t->recovery->flush();
  const FileBytes copy = readFileBytes(s.t->host.files, s.t->recovery->file(), 1 << 20, s.t->host.errors);
  ASSERT_EQ(copy.status, FileRead::Ok);
  auto restored = std::make_unique<EventStore>();
  TimeList times;
  ASSERT_EQ(decodeRecoveryCopy(copy.bytes, *restored, times), RecoveryRead::Ok);
  EXPECT_EQ(text(restored->header.DATEI), "96SERIE");
  // Comparing the encoded bytes covers whatever the event file stores, without listing its fields
  // one by one.
  EXPECT_EQ(encodeEventFile(*restored), encodeEventFile(s.t->store));
  EXPECT_EQ(restored->record(1).STNR, 9);
  EndRecoveryCopy(s.t.program());
}

}  // namespace
}  // namespace zrk
