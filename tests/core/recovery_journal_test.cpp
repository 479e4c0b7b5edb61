/*
 * Checks that a recovery copy, an image with journal entries behind it, replays to the exact bytes
 * of the state it stands for. The tests encode a state, change it, encode it again and turn the
 * two images into an entry, which goes behind the earlier image for the replay. Three results
 * matter: a full run, a run that stops at a broken entry and keeps what came before, and a refusal
 * when the image or the fit of an entry is wrong.
 */
#include "core/recovery_journal.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/event_file.h"

namespace zrk {
namespace {

struct State {
  std::unique_ptr<EventStore> store = std::make_unique<EventStore>();
  TimeList times;
  std::vector<std::uint8_t> image() const { return encodeRecoveryImage(*store, times); }
};

// A field of 900 entrants and 500 captured times: the size at which a
// whole image per change was the cost.
State fullField() {
  State s;
  setText(s.store->header.DATEI, "95SILV");
  for (int k = 1; k <= kMaxRecords; ++k) {
    s.store->record(k).STNR = static_cast<std::int16_t>(k);
    setText(s.store->record(k).NAME, "Name " + std::to_string(k));
  }
  // Ten records stay free behind the count, so the case that adds an entrant has a slot to grow
  // into. That slot already holds a name, which the case overwrites.
  s.store->count = kMaxRecords - 10;
  s.store->current = 1;
  for (int i = 0; i < 500; ++i) appendTime(s.times, "1:23:45,67");
  return s;
}

std::vector<std::uint8_t> concat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each change at the finish line costs one small entry, and replaying the
// entry behind the image before gives the image after, byte for byte.
TEST(RecoveryJournal, EachChangeIsASmallEntryThatReplaysExactly) {
  struct Case {
    const char* what;
    std::function<void(State&)> change;
    std::size_t atMost;  // bytes of the entry
  };
  const Case cases[] = {
      {"a time captured", [](State& s) { appendTime(s.times, "1:23:46,01"); }, 100},
      {"a separator", [](State& s) { appendSeparator(s.times); }, 100},
      {"an entrant placed",
       [](State& s) {
         s.store->record(400).PLATZ = 1;
         setText(s.store->record(400).ZEIT, "1:23:45,67");
         s.store->placed = 1;
       },
       150},
      {"an entrant added at the end",
       [](State& s) {
         s.store->count += 1;
         setText(s.store->record(s.store->count).NAME, "Neu");
       },
       300},
      {"an entrant's name edited", [](State& s) { setText(s.store->record(3).NAME, "Anders"); }, 100},
      {"the record shown", [](State& s) { s.store->current = 700; }, 100},
      {"an entrant deleted in the middle",
       [](State& s) {
         // With 890 records counted, 440 of them move up one place here, and an entry of at most
         // 300 bytes has no room to write them again. The count must drop after the loop, which
         // needs the old value to reach the last record.
         for (int k = 450; k < s.store->count; ++k) s.store->record(k) = s.store->record(k + 1);
         s.store->count -= 1;
       },
       300},
      {"a placeholder inserted in the middle",
       [](State& s) {
         s.times.timeListCursor = 250;
         insertPlaceholder(s.times);
       },
       150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    State s = fullField();
    const std::vector<std::uint8_t> before = s.image();
    c.change(s);
    const std::vector<std::uint8_t> after = s.image();
    const std::vector<std::uint8_t> entry = encodeJournalEntry(before, after, 1);
    // An empty entry would pass the size check, and the replay would then see nothing but the
    // image before.
    ASSERT_FALSE(entry.empty());
    EXPECT_LE(entry.size(), c.atMost);
    JournalReplay replay;
    ASSERT_EQ(replayRecoveryCopy(concat(before, entry), replay), ReplayResult::Ok);
    EXPECT_EQ(replay.entries, 1);
    EXPECT_FALSE(replay.endedEarly);
    EXPECT_TRUE(replay.image == after);
  }
}

TEST(RecoveryJournal, NoEntryForNoChangeOrForAChangeBiggerThanAnImageIsWorth) {
  State s = fullField();
  const std::vector<std::uint8_t> before = s.image();
  EXPECT_TRUE(encodeJournalEntry(before, before, 1).empty());
  // Places 1 to 890 put small changes into records right across the image, and the encoder answers
  // with an empty entry, as it does for no change. The result alone does not tell a caller which
  // of the two it was.
  for (int k = 1; k <= s.store->count; ++k) s.store->record(k).PLATZ = static_cast<std::int16_t>(k);
  EXPECT_TRUE(encodeJournalEntry(before, s.image(), 1).empty());
}

// Three changes in a row; the copy is cut off or spoilt in each place an
// append that was cut short can leave it: the entries before stand.
TEST(RecoveryJournal, AJournalEndsAtTheFirstEntryThatIsNotWhole) {
  State s = fullField();
  // images[n] is the state after n entries, so the number of entries replayed can serve below as
  // the index of the image to expect.
  std::vector<std::vector<std::uint8_t>> images{s.image()};
  std::vector<std::uint8_t> copy = images[0];
  std::vector<std::size_t> entryStarts;
  for (std::uint32_t n = 1; n <= 3; ++n) {
    appendTime(s.times, "2:00:0" + std::to_string(n));
    images.push_back(s.image());
    entryStarts.push_back(copy.size());
    copy = concat(copy, encodeJournalEntry(images[n - 1], images[n], n));
  }
  JournalReplay whole;
  ASSERT_EQ(replayRecoveryCopy(copy, whole), ReplayResult::Ok);
  EXPECT_EQ(whole.entries, 3);
  EXPECT_TRUE(whole.image == images[3]);

  const std::size_t third = entryStarts[2];
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
    int entries;
  };
  // With the third entry spoilt two stand, so images[2] is expected. With the second spoilt just
  // one stands, although the third is still whole, because its edits were made against an image
  // that is no longer reached. The stray byte costs no entry, yet the journal still counts as
  // ended early.
  const Case cases[] = {
      {"cut in the head", [&](auto& b) { b.resize(third + 5); }, 2},
      {"cut in the edits", [&](auto& b) { b.resize(b.size() - 6); }, 2},
      {"cut in the check", [&](auto& b) { b.resize(b.size() - 1); }, 2},
      {"zeros where it should stand", [&](auto& b) { std::fill(b.begin() + static_cast<long>(third), b.end(), 0); }, 2},
      {"one bit of its edits flipped", [&](auto& b) { b[third + 14] ^= 0x01; }, 2},
      {"its number out of order", [&](auto& b) { b[third + 4] = 7; }, 2},
      {"the second one spoilt", [&](auto& b) { b[entryStarts[1] + 20] ^= 0x40; }, 1},
      {"a stray byte behind it", [&](auto& b) { b.push_back('Z'); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> spoilt = copy;
    c.spoil(spoilt);
    JournalReplay replay;
    ASSERT_EQ(replayRecoveryCopy(spoilt, replay), ReplayResult::Ok);
    EXPECT_EQ(replay.entries, c.entries);
    EXPECT_TRUE(replay.endedEarly);
    EXPECT_TRUE(replay.image == images[static_cast<std::size_t>(c.entries)]);
  }
}

// An entry that checks but does not fit its image was not written by this
// program for this image: the copy is damaged, not cut short.
TEST(RecoveryJournal, AnEntryThatChecksButDoesNotFitItsImageIsDamage) {
  const auto withMoreBytes = [](std::vector<std::uint8_t> b, std::size_t n) {
    b.insert(b.end(), n, 'x');
    return b;
  };
  State s = fullField();
  const std::vector<std::uint8_t> base = s.image();
  for (int i = 0; i < 100; ++i) appendTime(s.times, "2:00:00");
  const std::vector<std::uint8_t> longer = s.image();

  State full = fullField();  // the largest image there is, but for the directory
  full.store->count = kMaxRecords;
  while (appendTime(full.times, "3:00:00") == TimeListChange::Done) {
  }
  MergeTemplate fullTemplate;  // and an unsaved template of 61 lines
  fullTemplate.lineCount = kTemplateMaxLines;
  const std::vector<std::uint8_t> largest = encodeRecoveryImage(*full.store, full.times, &fullTemplate);
  // The second case rests on this: 300 more bytes must carry the image past the limit, or its
  // entry would be a valid one.
  ASSERT_GT(largest.size() + 300, kRecoveryImageMaxSize);

  struct Case {
    const char* what;
    std::vector<std::uint8_t> image, entry;
  };
  // Both entries carry number 1, the right one for a first entry, so the number is not why they
  // are refused. The first edit lies at the end of `longer`, which has 100 more times than `base`.
  const Case cases[] = {
      {"an edit behind the image's end", base, encodeJournalEntry(longer, withMoreBytes(longer, 1), 1)},
      {"an image grown past the largest", largest, encodeJournalEntry(largest, withMoreBytes(largest, 300), 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.entry.empty());
    JournalReplay replay;
    EXPECT_EQ(replayRecoveryCopy(concat(c.image, c.entry), replay), ReplayResult::Damaged);
  }
}

TEST(RecoveryJournal, TheImageItselfMustBeWhole) {
  State s = fullField();
  const std::vector<std::uint8_t> image = s.image();
  EXPECT_EQ(recoveryImageLength(image), image.size());
  // The cuts range from nothing at all to an image that lacks just its last byte. A short image is
  // Damaged, while a short journal still reads as Ok, since entries have nothing to apply to
  // without a whole image.
  for (const std::size_t cut : {std::size_t{0}, std::size_t{7}, std::size_t{300}, image.size() - 1}) {
    SCOPED_TRACE(cut);
    const std::vector<std::uint8_t> part(image.begin(), image.begin() + static_cast<long>(cut));
    JournalReplay replay;
    EXPECT_EQ(replayRecoveryCopy(part, replay), ReplayResult::Damaged);
  }
  // The whole copy reads through the image's own reader.
  auto store = std::make_unique<EventStore>();
  TimeList times;
  ASSERT_EQ(decodeRecoveryCopy(image, *store, times), RecoveryRead::Ok);
  EXPECT_EQ(encodeRecoveryImage(*store, times), image);
}

}  // namespace
}  // namespace zrk
