/*
 * Checks the two database exports, SDF as semicolon-separated lines and DBF as a dBase table, by
 * building small stores in memory and reading the produced bytes back. No file is written, and the
 * date is passed in, so results do not depend on the clock. The DBF helpers cut out records and
 * fields with the exporter's own layout constants; the header test therefore compares the layout
 * with plain numbers as well. Later tests turn to alignment, overflow and damaged records.
 */
#include "export/database_files.h"

#include <gtest/gtest.h>

#include "export_fixture.h"

namespace zrk::test {
namespace {

// For tests that need a date but do not look at the date bytes of the header.
constexpr CalendarDate kSomeDay{2026, 12, 25};

// Record k (from 0) of a .DBF, as CP437 text without the deletion flag.
std::string dbfRecord(const ExportFile& file, std::size_t k) {
  const std::string s = asString(file.bytes);
  // Record 1 starts at 513 + 140 = 653. The first byte there is the deletion flag, the other 139
  // are the fields.
  const std::size_t at = kDbfHeaderLength + k * kDbfRecordLength;
  EXPECT_EQ(s[at], ' ') << "deletion flag of record " << k;
  return s.substr(at + 1, kDbfRecordLength - 1);
}

// One field of a record by its descriptor number.
std::string field(const std::string& record, int number) {
  // A DBF has no separators, so a field starts where the lengths before it end: field 2 at 5 + 20
  // = 25. Numbers run from 0 to 14.
  std::size_t at = 0;
  for (int f = 0; f < number; ++f) at += static_cast<std::size_t>(kDbfFields[static_cast<std::size_t>(f)].length);
  return record.substr(at, static_cast<std::size_t>(kDbfFields[static_cast<std::size_t>(number)].length));
}

// Reads a little-endian number of up to four bytes, highest byte first: 01 02 gives 2, then 2 *
// 256 + 1 = 513.
std::uint32_t le(const ExportFile& file, std::size_t at, int size) {
  std::uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i) v = v << 8 | file.bytes[at + static_cast<std::size_t>(i)];
  return v;
}

// The places stand in the order 2, none, 1, so neither the stored order nor a plain sort, which
// would put 0 first, gives the expected result.
std::unique_ptr<EventStore> placesTwoNoneOne() {
  return storeOf({
      {.STNR = 21, .NAME = "Zweite", .VORNAME = "Zoe", .PLATZ = 2},
      {.STNR = 7, .NAME = "Ohneplatz", .VORNAME = "Udo"},
      {.STNR = 11, .NAME = "Erste", .VORNAME = "Ida", .PLATZ = 1},
  });
}

TEST(DatabaseFiles, PlacedRecordsComeFirstThenTheUnplaced) {
  const auto store = placesTwoNoneOne();
  const std::vector<std::string> lines = dosLines(SdfFile(*store));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(lines[0].starts_with("11;\"Erste\"")) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("21;\"Zweite\"")) << lines[1];
  EXPECT_TRUE(lines[2].starts_with("7;\"Ohneplatz\"")) << lines[2];

  // Both formats must agree on the order. Field 1 is the name, filled with blanks to 20
  // characters.
  const ExportFile dbf = DbfFile(*store, kSomeDay);
  EXPECT_EQ(field(dbfRecord(dbf, 0), 1), "Erste               ");
  EXPECT_EQ(field(dbfRecord(dbf, 1), 1), "Zweite              ");
  EXPECT_EQ(field(dbfRecord(dbf, 2), 1), "Ohneplatz           ");
}

TEST(DatabaseFiles, DamagedPlacesAreOrderedUnsignedAndEveryRecordWrittenOnce) {
  // Read as unsigned, -3 is a very large place: it comes after 3 but still before the record
  // without a place.
  const auto store = storeOf({{.NAME = "Minus", .PLATZ = -3}, {.NAME = "Null"}, {.NAME = "Drei", .PLATZ = 3}});
  const std::vector<std::string> lines = dosLines(SdfFile(*store));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("\"Drei\""), std::string::npos);
  EXPECT_NE(lines[1].find("\"Minus\""), std::string::npos);
  EXPECT_NE(lines[2].find("\"Null\""), std::string::npos);
}

TEST(DatabaseFiles, SdfLineHoldsTheFifteenValues) {
  // Texts stand in quotes and numbers do not; quotes inside a text are passed on unchanged. The
  // class gets the prefix AK, and the time, which is not set, leaves an empty pair of quotes
  // before the place.
  const auto store = storeOf({{.STNR = 7, .NAME = "Groß", .VORNAME = "Jörg \"Jo\"", .PLATZ = 3, .KL_IDX = 5,
                               .KLPLATZ = 2, .KLASSE = "M 40", .VEREIN = "SC Ötz", .JG = 1982, .MA = 0,
                               .KRIT = "A", .STRASSE = "Hauptstr. 1", .ORT = "79856 Hinterzarten", .LAND = "D"}});
  const ExportFile file = SdfFile(*store);
  EXPECT_EQ(file.headLength, 0u);
  EXPECT_EQ(asString(file.bytes),
            "7;\"Gro\xE1\";\"J\x94rg \"Jo\"\";\"Hauptstr. 1\";\"79856 Hinterzarten\";\"D\";1982;5;\"AKM 40\";2;"
            "\"SC \x99tz\";0;\"A\";\"\";3\r\n");
}

TEST(DatabaseFiles, DbfHeaderAndDescriptors) {
  const auto store = placesTwoNoneOne();
  const ExportFile file = DbfFile(*store, kSomeDay);
  ASSERT_EQ(file.bytes.size(), kDbfHeaderLength + 3 * kDbfRecordLength);
  EXPECT_EQ(file.headLength, 32u);
  EXPECT_EQ(file.bytes[0], 3);
  EXPECT_EQ(le(file, 4, 4), 3u);
  // The header length is 32 bytes of head, 15 descriptors of 32 bytes and one closing byte: 32 +
  // 480 + 1 = 513.
  EXPECT_EQ(le(file, 8, 2), 513u);
  EXPECT_EQ(le(file, 10, 2), 140u);
  for (std::size_t i = 12; i < 32; ++i) EXPECT_EQ(file.bytes[i], 0) << i;
  const std::string s = asString(file.bytes);
  const struct {
    const char* name;
    char type;
    int length;
  } expected[] = {{"STNR", 'N', 5},    {"NAME", 'C', 20},   {"VORNAME", 'C', 15}, {"STRASSE", 'C', 20},
                  {"ORT", 'C', 20},    {"LAND", 'C', 6},    {"JG", 'N', 4},       {"KL-IDX", 'N', 2},
                  {"KLASSE", 'C', 5},  {"KLPLATZ", 'N', 3}, {"VEREIN", 'C', 20},  {"MA", 'N', 2},
                  {"KRIT", 'C', 4},    {"ZEIT", 'C', 10},   {"PLATZ", 'N', 3}};
  // Starts at 1 for the deletion flag; the fifteen lengths add 139.
  int recordLength = 1;
  for (std::size_t f = 0; f < 15; ++f) {
    // Descriptor 14, the last, covers bytes 480 to 511, so the closing 0D must be byte 512.
    const std::string d = s.substr(32 + 32 * f, 32);
    std::string name(expected[f].name);
    // Names are filled with NUL bytes to 11, so leftovers behind a short name would be noticed.
    name.resize(11, '\0');
    EXPECT_EQ(d.substr(0, 11), name);
    EXPECT_EQ(d[11], expected[f].type);
    EXPECT_EQ(d.substr(12, 4), std::string(4, '\0'));
    EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(d[16])), expected[f].length);
    EXPECT_EQ(d.substr(17), std::string(15, '\0'));
    recordLength += expected[f].length;
  }
  EXPECT_EQ(recordLength, 140);
  EXPECT_EQ(s[512], '\x0D');
  EXPECT_NE(s.back(), '\x1A') << "no end-of-file byte";
}

TEST(DatabaseFiles, DbfSizeFollowsTheRecordCount) {
  // 900 does not fit into one byte, so the record count is also tested across a byte border; the
  // file is then 513 + 126000 bytes long.
  for (const int n : {1, 2, 900}) {
    std::vector<Entrant> entrants(static_cast<std::size_t>(n), Entrant{.NAME = "X"});
    const ExportFile file = DbfFile(*storeOf(entrants), kSomeDay);
    EXPECT_EQ(file.bytes.size(), 513u + 140u * static_cast<unsigned>(n));
    EXPECT_EQ(le(file, 4, 4), static_cast<std::uint32_t>(n));
  }
}

TEST(DatabaseFiles, DbfDateIsYearSince1900) {
  // dBase readers take the year byte as year - 1900: 2026 is 126, not 26.
  const struct {
    CalendarDate date;
    std::uint8_t bytes[3];
  } cases[] = {{{1996, 3, 15}, {96, 3, 15}}, {{2026, 3, 15}, {126, 3, 15}}, {{2005, 12, 31}, {105, 12, 31}}};
  const auto store = placesTwoNoneOne();
  for (const auto& c : cases) {
    const ExportFile file = DbfFile(*store, c.date);
    EXPECT_EQ(file.bytes[1], c.bytes[0]) << c.date.year;
    EXPECT_EQ(file.bytes[2], c.bytes[1]);
    EXPECT_EQ(file.bytes[3], c.bytes[2]);
  }
}

TEST(DatabaseFiles, DbfFieldsAlignAndCut) {
  // The name is exactly 20 characters long and must lose none of them.
  const auto store = storeOf({{.STNR = 7, .NAME = "Schmidt-Rottluff-Mey", .VORNAME = "Ümit", .KL_IDX = 31,
                               .KLASSE = "W 20", .VEREIN = "", .ZEIT = "", .JG = 2001, .MA = 0}},
                             "AK");
  const std::string r = dbfRecord(DbfFile(*store, kSomeDay), 0);
  EXPECT_EQ(field(r, 0), "    7");
  EXPECT_EQ(field(r, 1), "Schmidt-Rottluff-Mey") << "fills the field";
  // In CP437 the umlaut is a single byte, so four letters leave eleven blanks in a field of 15.
  EXPECT_EQ(field(r, 2), "\x9Amit           ");
  EXPECT_EQ(field(r, 6), "2001");
  EXPECT_EQ(field(r, 7), "31");
  // With its prefix the class would be AKW 20, six characters for a field of five. The SDF line
  // below has no such limit and keeps the prefix.
  EXPECT_EQ(field(r, 8), "W 20 ") << "the class without its prefix";
  EXPECT_EQ(field(r, 9), "  0");
  EXPECT_EQ(field(r, 11), " 0");
  EXPECT_EQ(field(r, 13), std::string(10, ' ')) << "empty time";
  EXPECT_EQ(field(r, 14), "  0");

  const std::vector<std::string> sdf = dosLines(SdfFile(*store));
  ASSERT_EQ(sdf.size(), 1u);
  EXPECT_EQ(sdf[0], "7;\"Schmidt-Rottluff-Mey\";\"Ümit\";\"\";\"\";\"\";2001;31;\"AKW 20\";0;\"\";0;\"\";\"\";0");
}

TEST(DatabaseFiles, ClassWithoutPrefix) {
  const auto store = storeOf({{.NAME = "A", .KLASSE = "M 40"}}, "");
  EXPECT_NE(asString(SdfFile(*store).bytes).find(";\"M 40\";"), std::string::npos);
}

TEST(DatabaseFiles, NumbersTooWideForTheirFieldAreStarsAndMoveNothing) {
  // -32768 needs six characters where five fit, -1000 five where four fit, and 1000, 100 and 100
  // are one digit too long. The place -1 fits into three and is printed as it is.
  const auto store = storeOf({{.STNR = -32768, .NAME = "Kaputt", .PLATZ = -1, .KL_IDX = 100, .KLPLATZ = 1000,
                               .JG = -1000, .MA = 100, .KRIT = "KRIT"}});
  const ExportFile file = DbfFile(*store, kSomeDay);
  ASSERT_EQ(file.bytes.size(), kDbfHeaderLength + kDbfRecordLength);
  const std::string r = dbfRecord(file, 0);
  EXPECT_EQ(field(r, 0), "*****");
  EXPECT_EQ(field(r, 6), "****");
  EXPECT_EQ(field(r, 7), "**");
  EXPECT_EQ(field(r, 9), "***");
  EXPECT_EQ(field(r, 11), "**");
  EXPECT_EQ(field(r, 12), "KRIT") << "the fields after an overflow stay in place";
  EXPECT_EQ(field(r, 14), " -1");
}

TEST(DatabaseFiles, TextWithoutItsTerminatorIsBoundedByItsSlot) {
  auto store = storeOf({{.NAME = "A"}});
  ParticipantRecord& r = store->record(1);
  r.ZEIT.fill('9');  // no NUL in the slot: a damaged file
  r.PLATZ = 1;
  const std::vector<std::string> lines = dosLines(SdfFile(*store));
  ASSERT_EQ(lines.size(), 1u);
  // The slot holds eleven characters and the SDF prints them all, then goes on with the place. The
  // DBF field is ten wide and cuts the last one off.
  EXPECT_NE(lines[0].find(";\"99999999999\";1"), std::string::npos) << lines[0];
  EXPECT_EQ(field(dbfRecord(DbfFile(*store, kSomeDay), 0), 13), "9999999999");
}

}  // namespace
}  // namespace zrk::test
