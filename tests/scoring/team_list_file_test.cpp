/*
 * Checks the team list as bytes, then as a file on disk. TeamListFileBytes builds the complete
 * content from a store of placed runners, and WriteTeamListFile puts the same bytes into a
 * directory or reports why it could not. The helpers rebuild the expected text in UTF-8 with plain
 * line feeds, and asText brings the real bytes into that form, so layout and line endings are
 * tested separately.
 */
#include "scoring/scoring.h"

#include <gtest/gtest.h>

#include <string>

#include "scoring/team_fixture.h"
#include "support/fake_host.h"
#include "support/test_program.h"

namespace zrk {
namespace {

using test::storeOf;

// UTF-8 text padded to `width` characters.
std::string padded(std::string_view s, std::size_t width) {
  // Counts only bytes that do not continue a UTF-8 character. "TV Süd" has 7 bytes but 6
  // characters, so a width of 56 adds 50 spaces.
  std::size_t characters = 0;
  for (const char c : s) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  std::string out(s);
  if (characters < width) out.append(width - characters, ' ');
  return out;
}

// The file as a text: CR LF back to "\n", CP437 to UTF-8.
std::string asText(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Drops a CR only in front of an LF; a stray CR stays in the text and makes the comparison
    // fail.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    // Line ends bypass the CP437 conversion, which has picture glyphs for these codes.
    if (bytes[i] == '\n' || bytes[i] == '\r')
      out += static_cast<char>(bytes[i]);
    else
      cp437::appendUtf8(out, cp437::toUnicode(bytes[i]));
  }
  return out;
}

std::string rule(std::string_view glyph) {
  std::string out = " ";
  for (int i = 0; i < 75; ++i) out += glyph;
  return out + "\n";
}

std::string head(std::string_view column, std::string_view title) {
  return "   Silvesterlauf 1995\n\n" + rule("═") + std::string(column) + rule("═") + "\n" + std::string(title);
}

// 15 characters, 47 spaces and a 14-character title make 76, the width of a rule: one space and 75
// glyphs.
const std::string kTimeHead = "  Platz  Verein" + std::string(47, ' ') + "Gesamtzeit    \n";
const std::string kPointsHead = "  Platz  Verein" + std::string(47, ' ') + "Gesamtpunkte  \n";
const std::string kClosing = rule("≡") + "\n\n";

// Team 4 totals 34 + 35 + 36 minutes = 1:45:00 and 2 + 1 + 1 = 4 points. Team 3 totals 2:08:13,45,
// printed without the fraction, and 1 + 3 + 4 = 8 points. Team 4 thus leads both tables although
// team 3 has the first two finishers.
EventStore menOnly() {
  return storeOf({
      {1, 3, "M", "0:33:00", 1, "Adler"}, {2, 3, "M", "0:33:10", 3, "Bär"},
      {3, 4, "M", "0:34:00", 2, "Dachs", "TV Süd"}, {4, 4, "M", "0:35:00", 1, "Elch", "TV Süd"},
      {5, 4, "M", "0:36:00", 1, "Fuchs", "TV Süd"}, {6, 3, "M", "1:02:03,45", 4, "Gams"},
  });
}

TEST(TeamListFile, HoldsFourTablesEvenWhenATableHasNoTeam) {
  const EventStore store = menOnly();
  std::size_t headLength = 0;
  const std::vector<std::uint8_t> bytes = TeamListFileBytes(store, &headLength);
  const std::string expected =
      head(kTimeHead, "  Mannschaftenwertung Herren (Zeit):\n\n") +
      "   1. " + padded("TV Süd", 56) + " " + padded("1:45:00", 10) + "\n" +
      "      Dachs 0:34:00; Elch 0:35:00; Fuchs 0:36:00\n\n" +
      "   2. " + padded("LG Nord", 56) + " " + padded("2:08:13", 10) + "\n" +
      "      Adler 0:33:00; Bär 0:33:10; Gams 1:02:03,45\n\n" + kClosing +
      head(kTimeHead, "  Mannschaftenwertung Damen (Zeit):\n\n") +
      "  Es konnte keine Damen-Mannschaft zugeordnet werden!\n\n" + kClosing +
      head(kPointsHead, "  Mannschaftenwertung Herren (Punkte):\n\n") +
      "   1. " + padded("TV Süd", 56) + "   4 Pkt.\n" + "      Dachs 2; Elch 1; Fuchs 1\n\n" +
      "   2. " + padded("LG Nord", 56) + "   8 Pkt.\n" + "      Adler 1; Bär 3; Gams 4\n\n" + kClosing +
      head(kPointsHead, "  Mannschaftenwertung Damen (Punkte):\n\n") +
      "  Es konnte keine Damen-Mannschaft zugeordnet werden!\n\n" + kClosing;
  EXPECT_EQ(asText(bytes), expected);
  // Lines end in CR LF on disk; the head is the first table's heading.
  const std::string firstHead = head(kTimeHead, "  Mannschaftenwertung Herren (Zeit):\n\n");
  // headLength counts bytes on disk, CRs included, so the slice is cut before it is converted.
  EXPECT_EQ(asText({bytes.begin(), bytes.begin() + static_cast<long>(headLength)}), firstHead);
  EXPECT_EQ(bytes[headLength - 2], '\r');
  // asText lets a bare LF through unnoticed, so the pairs are counted on the raw bytes.
  std::size_t lineFeeds = 0, pairs = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    lineFeeds += bytes[i] == '\n';
    pairs += bytes[i] == '\n' && i > 0 && bytes[i - 1] == '\r';
  }
  EXPECT_EQ(lineFeeds, pairs);
}

// The values fit 1600 bytes plus 320 for each full three places: 900 places give 300 × 320 + 1600
// = 97600. Two places add nothing, and a negative count is treated as 0.
TEST(TeamListFile, NeedsSpaceByThePlacesGiven) {
  EventStore store;
  for (const auto& [placed, need] : {std::pair{0, 1600u}, {2, 1600u}, {3, 1920u}, {900, 97600u}, {-4, 1600u}}) {
    store.placed = static_cast<std::int16_t>(placed);
    EXPECT_EQ(TeamListSpaceNeeded(store), need) << placed;
  }
}

TEST(TeamListFile, IsWrittenIntoTheChosenDirectory) {
  test::TestProgram p;
  const EventStore store = menOnly();
  std::filesystem::create_directory(p.dir.path() / "LISTEN");
  EXPECT_TRUE(WriteTeamListFile(p.program(), store, "LISTEN", "95LAUF.MAL"));
  const std::optional<std::string> written = p.dir.readFile("LISTEN/95LAUF.MAL");
  ASSERT_TRUE(written);
  const std::vector<std::uint8_t> bytes = TeamListFileBytes(store);
  EXPECT_EQ(*written, std::string(bytes.begin(), bytes.end()));
  EXPECT_TRUE(p.messages().empty());
}

// The only runner is placed but has team 0, so there is nothing to list. Key 13 closes the
// message.
TEST(TeamListFile, WithoutTeamsShowsMessage52AndWritesNothing) {
  test::TestProgram p;
  p.backend.keys({13});
  const EventStore store = storeOf({{1, 0, "M", "0:30:00"}});
  EXPECT_FALSE(WriteTeamListFile(p.program(), store, "", "95LAUF.MAL"));
  EXPECT_EQ(p.messages(), std::vector<int>{52});
  EXPECT_FALSE(p.dir.readFile("95LAUF.MAL"));
}

// The error comes ten bytes after the head, when part of the list has already been accepted. The
// incomplete file must be gone afterwards.
TEST(TeamListFile, AFailureAfterTheHeadIsReportedAndLeavesNoFile) {
  test::TestProgram p;
  p.backend.keys({13});
  const EventStore store = menOnly();
  std::size_t headLength = 0;
  TeamListFileBytes(store, &headLength);
  p.fake.files.inject({platform::FileStep::Write, EACCES, headLength + 10});
  EXPECT_FALSE(WriteTeamListFile(p.program(), store, "", "95LAUF.MAL"));
  EXPECT_EQ(p.messages(), std::vector<int>{10});
  EXPECT_FALSE(p.dir.readFile("95LAUF.MAL"));
}

TEST(TeamListFile, AFileThatCannotBeCreatedShowsOnlyADeviceError) {
  test::TestProgram p;
  const EventStore store = menOnly();
  // No key is queued for this call, as a refused create returns false without a message. The drive
  // in the second call gives message 2, which needs one.
  p.fake.files.inject({platform::FileStep::Create, EACCES});
  EXPECT_FALSE(WriteTeamListFile(p.program(), store, "", "95LAUF.MAL"));
  EXPECT_TRUE(p.messages().empty());
  p.backend.keys({13});
  EXPECT_FALSE(WriteTeamListFile(p.program(), store, "Q:\\", "95LAUF.MAL"));
  EXPECT_EQ(p.messages(), std::vector<int>{2});
}

}  // namespace
}  // namespace zrk
