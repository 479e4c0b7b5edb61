/*
 * Checks the participant record's byte layout in both directions, against an image put together by
 * hand instead of by encodeRecord. Decoding is tested field by field, encoding by comparing whole
 * images, so the bytes behind a text's NUL count as much as the text itself.
 */
#include "core/participant_record.h"

#include <gtest/gtest.h>

#include <string_view>

namespace zrk {
namespace {

// A record image made by hand at the documented offsets, with remnants of
// older text behind every NUL.
RecordBytes handMadeRecord() {
  RecordBytes b{};
  // The filler runs from 0xA0 to 0xBF and is never 0, so a text ends at the NUL put there for it
  // and not by accident.
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(0xA0 + i % 32);
  const auto put = [&](std::size_t offset, std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) b[offset + i] = static_cast<std::uint8_t>(s[i]);
  };
  const auto i16 = [&](std::size_t offset, std::uint16_t v) {
    b[offset] = static_cast<std::uint8_t>(v & 0xFF);
    b[offset + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  i16(0, 1234);
  // The explicit length takes in the closing NUL: six characters and the NUL make 7. Built from
  // the literal alone, the view would stop before it.
  put(2, std::string_view("M\x81ller\0", 7));
  put(23, std::string_view("Anna\0", 5));
  put(39, std::string_view("Hauptstr. 1\0", 12));
  put(60, std::string_view("12345-Ort\0", 10));
  put(81, std::string_view("D\0", 2));
  i16(88, 1961);
  put(90, std::string_view("W\0", 2));
  put(92, std::string_view("W 35\0", 5));
  i16(98, 3);
  put(100, std::string_view("LG Nord\0", 8));
  i16(122, 7);
  put(124, std::string_view("AB\0", 3));
  put(129, std::string_view("1:02:03\0", 8));
  i16(140, 0xFFFE);  // -2: a damaged place is kept as it stands
  i16(142, 49);
  return b;
}

TEST(ParticipantRecord, DecodesEveryFieldAtItsOffset) {
  const RecordBytes image = handMadeRecord();
  const ParticipantRecord r = decodeRecord(image);
  EXPECT_EQ(r.STNR, 1234);
  EXPECT_EQ(text(r.NAME), "M\x81ller");
  EXPECT_EQ(text(r.VORNAME), "Anna");
  EXPECT_EQ(text(r.STRASSE), "Hauptstr. 1");
  EXPECT_EQ(text(r.ORT), "12345-Ort");
  EXPECT_EQ(text(r.LAND), "D");
  EXPECT_EQ(r.JG, 1961);
  EXPECT_EQ(text(r.GESCHLECHT), "W");
  EXPECT_EQ(text(r.KLASSE), "W 35");
  EXPECT_EQ(r.KLPLATZ, 3);
  EXPECT_EQ(text(r.VEREIN), "LG Nord");
  EXPECT_EQ(r.MA, 7);
  EXPECT_EQ(text(r.KRIT), "AB");
  EXPECT_EQ(text(r.ZEIT), "1:02:03");
  EXPECT_EQ(r.PLATZ, -2);
  EXPECT_EQ(r.KL_IDX, 49);
  // Remnants behind the NUL are kept in the slot.
  EXPECT_EQ(static_cast<std::uint8_t>(r.VORNAME[5]), image[23 + 5]);
  // VEREIN starts at 100, so its index 21 is byte 121, the last one before MA at 122.
  EXPECT_EQ(static_cast<std::uint8_t>(r.VEREIN[21]), image[121]);
}

TEST(ParticipantRecord, EncodeGivesBackTheSameBytes) {
  const RecordBytes image = handMadeRecord();
  // Starts as zeros, so a filler byte that encodeRecord left out would differ from the image.
  RecordBytes again{};
  encodeRecord(decodeRecord(image), again);
  EXPECT_EQ(again, image);
}

TEST(ParticipantRecord, TextsWithoutNulStayBoundedToTheirSlot) {
  RecordBytes image{};
  image.fill('X');
  const ParticipantRecord r = decodeRecord(image);
  // The sizes are the full slots, from each field's offset to the next one: NAME 2 to 22, ZEIT 129
  // to 139.
  EXPECT_EQ(text(r.NAME).size(), 21u);
  EXPECT_EQ(text(r.ZEIT).size(), 11u);
  // The sex letter is one character: byte 91 is its terminator, always.
  EXPECT_EQ(text(r.GESCHLECHT), "X");
  RecordBytes again{};
  encodeRecord(r, again);
  RecordBytes expected = image;
  expected[91] = 0;
  EXPECT_EQ(again, expected);
}

}  // namespace
}  // namespace zrk
