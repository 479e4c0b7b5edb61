#include "core/recovery_image.h"
#include "core/recovery_journal.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/event_file.h"

namespace zrk {
namespace {

struct State {
  std::unique_ptr<EventStore> store = std::make_unique<EventStore>();
  TimeList times;
};

// A race under way: three entrants, two placed, a name, a working directory,
// the third record shown, counters 0 and 59 set (the event file leaves them
// out), and four captured times with a separator.
State raceUnderWay() {
  State s;
  EventStore& store = *s.store;
  setText(store.header.TITEL, "Silvesterlauf");
  setText(store.header.DATEI, "95SILV");
  store.workingDirectory = "C:\\RENNEN\\";
  store.count = 3;
  store.placed = 2;
  store.current = 3;
  for (int k = 1; k <= 3; ++k) {
    store.record(k).STNR = static_cast<std::int16_t>(10 + k);
    setText(store.record(k).NAME, "Name");
  }
  store.record(1).PLATZ = 1;
  store.record(2).PLATZ = 2;
  store.classRankCounters[0] = 4;
  store.classRankCounters[17] = 2;
  store.classRankCounters[59] = 9;
  appendTime(s.times, "0:10:01");
  appendTime(s.times, "0:10:02");
  appendSeparator(s.times);
  appendTime(s.times, "0:10:05");
  s.times.timeListCursor = 3;
  return s;
}

TEST(RecoveryImage, EverythingComesBackAsItWas) {
  const State before = raceUnderWay();
  const std::vector<std::uint8_t> image = encodeRecoveryImage(*before.store, before.times);
  State after;
  ASSERT_EQ(decodeRecoveryImage(image, *after.store, after.times), RecoveryRead::Ok);
  EXPECT_EQ(encodeEventFile(*after.store), encodeEventFile(*before.store));
  EXPECT_EQ(text(after.store->header.DATEI), "95SILV");
  EXPECT_EQ(after.store->workingDirectory, "C:\\RENNEN\\");
  EXPECT_EQ(after.store->current, 3);
  EXPECT_EQ(after.store->classRankCounters, before.store->classRankCounters);
  EXPECT_EQ(encodeTimeList(after.times), encodeTimeList(before.times));
  EXPECT_EQ(after.times.timeListCursor, 3);
}

TEST(RecoveryImage, ADamagedImageRestoresNothing) {
  const State before = raceUnderWay();
  const std::vector<std::uint8_t> image = encodeRecoveryImage(*before.store, before.times);
  std::vector<std::vector<std::uint8_t>> damaged;
  for (std::size_t length = 0; length < image.size(); length += 7) damaged.emplace_back(image.begin(), image.begin() + static_cast<long>(length));
  damaged.push_back(image);
  damaged.back().push_back(0);  // a byte left over
  damaged.push_back(image);
  damaged.back()[0] = 'X';  // not the mark
  damaged.push_back(image);
  damaged.back()[8] = 0xFF;  // a directory longer than the limit
  damaged.back()[9] = 0xFF;
  for (const auto& bytes : damaged) {
    State target;
    setText(target.store->header.DATEI, "KEEP");
    target.store->count = 1;
    appendTime(target.times, "1:00");
    EXPECT_EQ(decodeRecoveryImage(bytes, *target.store, target.times), RecoveryRead::Damaged) << bytes.size();
    EXPECT_EQ(text(target.store->header.DATEI), "KEEP") << bytes.size();
    EXPECT_EQ(target.store->count, 1) << bytes.size();
    EXPECT_EQ(target.times.timeListCount, 1) << bytes.size();
  }
}

// A merge template with edits not yet saved travels behind the times list,
// with its slot; an image without one (as older copies are) restores none.
TEST(RecoveryImage, AnUnsavedTemplateComesBackWithItsSlot) {
  const State before = raceUnderWay();
  MergeTemplate edited;
  setText(edited.slotName, "F7");
  setText(edited.line(1), "Urkunde");
  edited.line(3) = edited.line(2);
  edited.line(2).fill('\0');
  edited.lineCount = 3;
  edited.startPlace = 12;
  const std::vector<std::uint8_t> image = encodeRecoveryImage(*before.store, before.times, &edited);
  State after;
  MergeTemplate restored;
  bool withTemplate = false;
  ASSERT_EQ(decodeRecoveryCopy(image, *after.store, after.times, &restored, &withTemplate), RecoveryRead::Ok);
  EXPECT_TRUE(withTemplate);
  EXPECT_EQ(restored, edited);
  EXPECT_EQ(encodeEventFile(*after.store), encodeEventFile(*before.store));

  MergeTemplate untouched;
  withTemplate = true;
  const std::vector<std::uint8_t> without = encodeRecoveryImage(*before.store, before.times);
  ASSERT_EQ(decodeRecoveryCopy(without, *after.store, after.times, &untouched, &withTemplate), RecoveryRead::Ok);
  EXPECT_FALSE(withTemplate);
  EXPECT_EQ(untouched, MergeTemplate{});

  // Cut anywhere inside the template section, the image is damaged.
  for (std::size_t cut = without.size() + 1; cut < image.size(); cut += 97) {
    State target;
    EXPECT_EQ(decodeRecoveryImage(std::span(image.data(), cut), *target.store, target.times, &untouched),
              RecoveryRead::Damaged)
        << cut;
  }
}

TEST(RecoveryImage, TheRecordShownStaysWithinTheStore) {
  State before = raceUnderWay();
  before.store->current = 40;  // only a damaged state holds this
  const std::vector<std::uint8_t> image = encodeRecoveryImage(*before.store, before.times);
  State after;
  ASSERT_EQ(decodeRecoveryImage(image, *after.store, after.times), RecoveryRead::Ok);
  EXPECT_EQ(after.store->current, 3);
}

}  // namespace
}  // namespace zrk
