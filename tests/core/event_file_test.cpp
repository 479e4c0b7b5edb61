/*
 * Checks the reading and writing of event files: a head of 211 bytes, then 144 bytes for each
 * record. The images are put together by hand instead of by the encoder, so a layout mistake made
 * in both directions cannot cancel itself out. Most tests decode into a store filled with marker
 * values, which show afterwards what the decoder touched. Wrong versions, counts and indexes and
 * cut files are variations of the same image.
 */
#include "core/event_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_host.h"

namespace zrk {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a file image byte by byte, independently of the code under test.
struct ImageBuilder {
  Bytes bytes;
  void u8(std::uint8_t v) { bytes.push_back(v); }
  // Low byte first: 901 is 0x0385 and becomes 85 03. The unsigned copy makes the shift bring in
  // zeros for negative numbers.
  void i16(std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    bytes.push_back(static_cast<std::uint8_t>(u & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  // `text` and its NUL, then remnants of older text up to `width`.
  void slot(std::string_view text, std::size_t width, std::uint8_t remnant = 0) {
    // A text as long as the slot gets no NUL, and a longer one is not cut, so callers must stay
    // within the width. AK in 5 bytes with remnant 'a' becomes A, K, NUL, a, b.
    const std::size_t start = bytes.size();
    bytes.insert(bytes.end(), text.begin(), text.end());
    if (bytes.size() - start < width) bytes.push_back(0);
    while (bytes.size() - start < width) bytes.push_back(static_cast<std::uint8_t>(remnant++));
  }
};

// The order and widths here are the record layout and add up to 144 bytes. The class index comes
// last, at offset 142. The class name is W 50 whatever index is passed.
void record(ImageBuilder& b, std::int16_t stnr, std::string_view name, std::string_view zeit, std::int16_t platz,
            std::int16_t klIdx) {
  b.i16(stnr);
  b.slot(name, 21, 'n');
  b.slot("Vera", 16, 'v');
  b.slot("Weg 2", 21);
  b.slot("99999 Dorf", 21, 'o');
  b.slot("D", 7, 'l');
  b.i16(1970);
  b.slot("W", 2);
  b.slot("W 50", 6, 'k');
  b.i16(2);
  b.slot("SC Berg", 22, 'c');
  b.i16(4);
  b.slot("X", 5, 'x');
  b.slot(zeit, 11, 'z');
  b.i16(platz);
  b.i16(klIdx);
}

// The claimed count and the number of records present are separate, so a head can promise more or
// fewer than follow. Version 1 byte, texts 73 + 3 + 9 + 5, two counts of 2 and 58 counters of 2
// make 211.
Bytes handMadeFile(std::int16_t claimedCount, int recordsPresent, std::int16_t placed = 1,
                   std::uint8_t version = 1) {
  ImageBuilder b;
  b.u8(version);
  b.slot("Silvesterlauf", 73, 't');
  b.slot("95", 3);
  b.slot("SILV", 9, 'b');
  b.slot("AK", 5, 'a');
  b.i16(claimedCount);
  b.i16(placed);
  for (int k = 1; k <= 58; ++k) b.i16(static_cast<std::int16_t>(k * 3));
  for (int i = 1; i <= recordsPresent; ++i)
    record(b, static_cast<std::int16_t>(100 + i), "Name" + std::to_string(i), "1:0" + std::to_string(i % 10),
           static_cast<std::int16_t>(i), 52);
  return b.bytes;
}

// A store whose every slot is marked, to see what reading touches.
EventStore markedStore() {
  EventStore s;
  for (int k = 0; k <= kMaxRecords; ++k) {
    s.record(k).STNR = -7;
    setText(s.record(k).NAME, "stale");
  }
  // The file holds counters 1 to 58 only, so 0 and 59 must still be -9 after reading. The same
  // goes for DATEI, which is not in the file either.
  s.classRankCounters.fill(-9);
  setText(s.header.DATEI, "KEEP");
  return s;
}

TEST(EventFile, HandMadeFileDecodesAndEncodesByteIdentically) {
  const Bytes file = handMadeFile(2, 2);
  ASSERT_EQ(file.size(), 211u + 2 * 144);
  EventStore store = markedStore();
  EXPECT_EQ(decodeEventFile(file, store), EventFileRead::Ok);
  EXPECT_EQ(text(store.header.TITEL), "Silvesterlauf");
  EXPECT_EQ(text(store.header.JAHR), "95");
  EXPECT_EQ(text(store.header.LAUFBEZ), "SILV");
  EXPECT_EQ(text(store.header.AKVORSATZ), "AK");
  EXPECT_EQ(text(store.header.DATEI), "KEEP");
  EXPECT_EQ(store.count, 2);
  EXPECT_EQ(store.placed, 1);
  EXPECT_EQ(store.current, 1);
  EXPECT_EQ(store.classRankCounters[0], -9);
  EXPECT_EQ(store.classRankCounters[1], 3);
  EXPECT_EQ(store.classRankCounters[58], 174);
  EXPECT_EQ(store.classRankCounters[59], -9);
  EXPECT_EQ(store.record(2).STNR, 102);
  EXPECT_EQ(text(store.record(2).NAME), "Name2");
  EXPECT_EQ(text(store.record(2).ZEIT), "1:02");
  EXPECT_EQ(store.record(2).KL_IDX, 52);
  EXPECT_EQ(store.record(3).STNR, -7);  // not in the file: untouched
  // Equality includes the remnants behind each NUL, so decoding must keep whole slots and not just
  // the visible text.
  EXPECT_EQ(encodeEventFile(store), file);
}

TEST(EventFile, SizeIsHeaderPlusOneImagePerRecord) {
  for (const int n : {0, 1, 3, 900}) {
    EventStore store;
    store.count = static_cast<std::int16_t>(n);
    EXPECT_EQ(encodeEventFile(store).size(), 211u + 144u * static_cast<std::size_t>(n)) << n;
  }
  // The estimate is not the exact size: for 3 records it gives 645 where the file has 643, and for
  // none 210 where it has 211.
  EXPECT_EQ(eventFileSpaceEstimate(3), 645u);
  EXPECT_EQ(eventFileSpaceEstimate(0), 210u);
}

TEST(EventFile, OnlyVersionOneIsRead) {
  // The empty file has no version byte at all and is refused in the same way.
  for (const Bytes& file : {handMadeFile(2, 2, 1, 2), handMadeFile(2, 2, 1, 0), Bytes{}}) {
    EventStore store = markedStore();
    EXPECT_EQ(decodeEventFile(file, store), EventFileRead::BadVersion);
    // After a refusal the event is empty, but the record slots keep their old content, so only the
    // count tells what is valid.
    EXPECT_EQ(store.count, 0);
    EXPECT_EQ(store.record(1).STNR, -7);
    EXPECT_TRUE(isEmpty(store.header.TITEL));
  }
}

// A count that reads as negative with records behind it is a damaged head:
// no record is taken, and the caller refuses the file instead of opening an
// empty event that the next save would write over it.
TEST(EventFile, CountsAreBroughtIntoRange) {
  // Placed is not lowered to the count, as 50 with 2 records shows; only a negative value becomes
  // 0. Current is 1 as soon as there is a record and 0 otherwise.
  struct Case {
    std::int16_t claimed;
    int present;
    std::int16_t placed;
    int count, placedAfter, current;
    EventFileRead read = EventFileRead::Ok;
  } const cases[] = {
      {901, 901, 901, 900, 901, 1},  // the record limit; no fault
      {-5, 2, 1, 0, 1, 0, EventFileRead::Damaged},
      {-1, 3, 3, 0, 3, 0, EventFileRead::Damaged},  // 65535 as the DOS program wrote no count
      {-1, 0, 0, 0, 0, 0},           // nothing behind it: an empty event
      {2, 2, 3, 2, 3, 1},            // a placed runner was deleted: the next place is 4
      {2, 2, 50, 2, 50, 1},
      {2, 2, -3, 2, 0, 1},
      {0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EventStore store = markedStore();
    EXPECT_EQ(decodeEventFile(handMadeFile(c.claimed, c.present, c.placed), store), c.read) << c.claimed;
    EXPECT_EQ(store.count, c.count) << c.claimed;
    EXPECT_EQ(store.placed, c.placedAfter) << c.claimed;
    EXPECT_EQ(store.current, c.current) << c.claimed;
  }
}

TEST(EventFile, AClassIndexOutsideTheTableIsCleared) {
  Bytes file = handMadeFile(3, 3);
  const auto setIndex = [&](int rec, std::uint16_t v) {
    // The index of record 2 starts at 211 + 144 + 142 = 497.
    const std::size_t at = 211 + static_cast<std::size_t>(rec - 1) * 144 + 142;
    file[at] = static_cast<std::uint8_t>(v & 0xFF);
    file[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  // 59 is the first index past the last class, 0xFFFF reads as -1, and 58 is the last valid one.
  setIndex(1, 59);
  setIndex(2, 0xFFFF);
  setIndex(3, 58);
  EventStore store;
  EXPECT_EQ(decodeEventFile(file, store), EventFileRead::Ok);
  EXPECT_EQ(store.record(1).KL_IDX, 0);
  EXPECT_EQ(store.record(2).KL_IDX, 0);
  EXPECT_EQ(store.record(3).KL_IDX, 58);
  EXPECT_EQ(text(store.record(1).KLASSE), "ERR!");  // the name of the index it now has
  EXPECT_EQ(text(store.record(2).KLASSE), "ERR!");
  EXPECT_EQ(text(store.record(3).KLASSE), "W 50");  // a valid index keeps its name
}

TEST(EventFile, TextsWithoutNulAreKeptAndBounded) {
  Bytes file = handMadeFile(0, 0, 0);
  // Bytes 1 to 90 are the four header texts. The version before them and the counts behind them
  // stay intact.
  std::fill(file.begin() + 1, file.begin() + 91, static_cast<std::uint8_t>('A'));
  EventStore store;
  EXPECT_EQ(decodeEventFile(file, store), EventFileRead::Ok);
  // Without a NUL the width of the slot must end the text, or the title would run on into the next
  // field.
  EXPECT_EQ(text(store.header.TITEL).size(), 73u);
  EXPECT_EQ(text(store.header.AKVORSATZ), "AAAAA");
  EXPECT_EQ(encodeEventFile(store), file);
}

TEST(EventFile, AFileCutAtAnyLengthYieldsItsWholeRecords) {
  const Bytes file = handMadeFile(3, 3);
  for (std::size_t length = 0; length <= file.size(); ++length) {
    EventStore store = markedStore();
    const EventFileRead result = decodeEventFile(std::span(file).first(length), store);
    if (length == 0) {
      EXPECT_EQ(result, EventFileRead::BadVersion);
      continue;
    }
    // The check for 211 comes first because the subtraction is unsigned and would wrap to a huge
    // number for a shorter file.
    const int whole = length >= 211 ? static_cast<int>((length - 211) / 144) : 0;
    const int expected = std::min(whole, 3);
    // A cut exactly between two records is still reported: 499 bytes hold two whole records, but
    // the head claims three.
    EXPECT_EQ(result, length == file.size() ? EventFileRead::Ok : EventFileRead::Truncated) << length;
    EXPECT_EQ(store.count, expected) << length;
    EXPECT_EQ(store.current, expected > 0 ? 1 : 0) << length;
    // The placed count lies in bytes 93 and 94, so the file needs 95 bytes for it.
    EXPECT_EQ(store.placed, length >= 95 ? 1 : 0) << length;
    for (int k = 1; k <= expected; ++k) EXPECT_EQ(store.record(k).STNR, 100 + k) << length;
    // A record that is only partly there must not be written to the store, not even the fields
    // that are whole.
    for (int k = expected + 1; k <= 4; ++k) EXPECT_EQ(store.record(k).STNR, -7) << length;
    // A header field is taken only when the file holds all of it.
    EXPECT_EQ(text(store.header.TITEL), length >= 74 ? "Silvesterlauf" : "") << length;
    EXPECT_EQ(text(store.header.JAHR), length >= 77 ? "95" : "") << length;
    EXPECT_EQ(text(store.header.LAUFBEZ), length >= 86 ? "SILV" : "") << length;
    EXPECT_EQ(text(store.header.AKVORSATZ), length >= 91 ? "AK" : "") << length;
    EXPECT_EQ(store.classRankCounters[1], length >= 97 ? 3 : -9) << length;
    EXPECT_EQ(store.classRankCounters[58], length >= 211 ? 174 : -9) << length;
  }
}

}  // namespace
}  // namespace zrk
