/*
 * Checks the four text lists by writing each from a small store and splitting the bytes back into
 * UTF-8 lines. Many stores hold their entrants out of the expected order, so that sorting and ties
 * show. The byte offset headLength divides a file: the first test compares all that lies before
 * it, the later ones look only at what follows, through bodyOf. storeOf also derives the highest
 * place and the class-rank counters from the entrants, so a test that wants a counter at odds with
 * its records has to change it after the store is built.
 */
#include "export/list_files.h"

#include <gtest/gtest.h>

#include "export_fixture.h"

namespace zrk::test {
namespace {

const std::string kRule = " " + [] {
  std::string r;
  for (int i = 0; i < 78; ++i) r += "═";
  return r;
}();

// The title has to match the one storeOf gives its stores. With blankLine the head has six lines
// instead of five, and the empty line counts as head, not as body.
std::vector<std::string> headOf(std::string_view columns, bool blankLine) {
  std::vector<std::string> head = {"   Silvesterlauf Obertal", "", kRule, std::string(columns), kRule};
  if (blankLine) head.push_back("");
  return head;
}

// The cut is made in the CP437 bytes, before the conversion, because umlauts and bars grow in
// UTF-8 and the offset would no longer fit.
std::vector<std::string> bodyOf(const ExportFile& file) { return dosLines(file, file.headLength); }

TEST(ListFiles, EachHeadIsItsOwnStepAndEveryLineEndsInCrLf) {
  struct Case {
    const char* name;
    ExportFile (*write)(const EventStore&);
    const char* columns;
    bool blankLine;
  };
  const Case cases[] = {
      {"EGL", ResultListFile, "      Name, Vorname            Verein               Zeit       Jg    Kl./Rang  ", false},
      {"AKL", ClassListFile, "      Name, Vorname                    Verein                Zeit        Jg    ", false},
      {"STL", NumberListFile, "  Stnr   Name, Vorname                 Verein                Jg     Klasse     ", true},
      {"APL", AlphaListFile, "  Name, Vorname                 Stnr    Verein               Jg    Klasse      ", true},
  };
  // A place, a class rank and a start number together give this entrant a line in all four lists,
  // which the size check below needs. The umlauts serve the byte check.
  const auto store = storeOf({{.STNR = 12, .NAME = "Müller", .VORNAME = "Jörg", .PLATZ = 1, .KL_IDX = 5,
                               .KLPLATZ = 1, .KLASSE = "M 40", .VEREIN = "TSV Ötztal", .ZEIT = "0:41:07"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ExportFile file = c.write(*store);
    const std::vector<std::string> all = dosLines(file);
    const std::vector<std::string> head = headOf(c.columns, c.blankLine);
    ASSERT_GT(all.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + static_cast<long>(head.size())), head);
    // The first headLength bytes alone must give the same head. An offset two bytes short would
    // lose the blank line or leave a line marked "<no CR LF>"; one too long would add a piece of
    // the first entry.
    EXPECT_EQ(dosLines({{file.bytes.begin(), file.bytes.begin() + static_cast<long>(file.headLength)}, 0}), head);
    const std::string bytes = asString(file.bytes);
    // In CP437 ü is the single byte 81 and ö the single byte 94, so a name written as UTF-8 would
    // not be found.
    EXPECT_NE(bytes.find("M\x81ller, J\x94rg"), std::string::npos) << "CP437 as stored";
    // dosLines splits only at CR LF and would leave a lone LF unnoticed inside a line, so this
    // goes over the raw bytes.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\n') {
        ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at " << i;
      }
    }
  }
}

TEST(ListFiles, ResultListRunsOverTheGapOfARemovedPlace) {
  std::vector<Entrant> entrants;
  const char* names[] = {"Abel", "Bauer", "Cramer", "Dorn", "Eck", "Fink", "Gold", "Hahn", "Ilg", "Jung"};
  // Stored from place 10 down to 1 without 4: nine placed entrants, while storeOf sets placed to
  // 10. A list that stopped at the first missing place would end after three lines.
  for (int p = 10; p >= 1; --p)
    if (p != 4) entrants.push_back({.STNR = 100 + p, .NAME = names[p - 1], .VORNAME = "Eva", .PLATZ = p});
  entrants.push_back({.STNR = 300, .NAME = "Ohnezeit", .VORNAME = "Udo"});  // not placed
  const std::vector<std::string> lines = bodyOf(ResultListFile(*storeOf(entrants)));
  ASSERT_EQ(lines.size(), 9u);
  const std::vector<int> expected = {1, 2, 3, 5, 6, 7, 8, 9, 10};
  // stoi skips the leading blanks and stops at the dot after the place.
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(std::stoi(lines[i]), expected[i]) << lines[i];
}

TEST(ListFiles, ResultLineAndSharedPlacesInStoreOrder) {
  // Two entrants share place 2, with the winner stored between them; the tie keeps store order,
  // Zweiter before Auch.
  const auto store = storeOf({
      {.NAME = "Zweiter", .VORNAME = "B", .PLATZ = 2, .KLPLATZ = 1, .KLASSE = "W 30", .VEREIN = "LG", .JG = 1990},
      {.NAME = "Schmidt-Rottluff", .VORNAME = "Hans-Joachim", .PLATZ = 1, .KLPLATZ = 12, .KLASSE = "M 40",
       .VEREIN = "Skiclub Hinterzarten", .ZEIT = "1:02:03,4", .JG = 1981},
      {.NAME = "Auch", .VORNAME = "Zwei", .PLATZ = 2, .KLPLATZ = 2, .KLASSE = "W 30", .JG = 1991},
  });
  const std::vector<std::string> lines = bodyOf(ResultListFile(*store));
  ASSERT_EQ(lines.size(), 3u);
  // Name and first name share 24 columns: "Schmidt-Rottluff, " takes 18 and leaves six for
  // "Hans-J". The class is the prefix AK followed by the stored "M 40".
  EXPECT_EQ(lines[0], "   1. Schmidt-Rottluff, Hans-J Skiclub Hinterzarten 1:02:03,4  1981  AKM 40   12");
  EXPECT_EQ(lines[1], "   2. Zweiter, B               LG                              1990  AKW 30    1");
  EXPECT_EQ(lines[2], "   2. Auch, Zwei                                               1991  AKW 30    2");
}

TEST(ListFiles, ClassListHeadsAClassOnlyAtItsRankOne) {
  // Class 3 has lost its rank-1 holder: its rank 2 follows class 2 directly.
  const auto store = storeOf({
      {.NAME = "Drei", .VORNAME = "Zwei", .KL_IDX = 3, .KLPLATZ = 2, .KLASSE = "M 20", .ZEIT = "0:50:00", .JG = 2001},
      {.NAME = "Zwei", .VORNAME = "Eins", .KL_IDX = 2, .KLPLATZ = 1, .KLASSE = "M 18", .VEREIN = "SV",
       .ZEIT = "0:40:00", .JG = 2006},
      {.NAME = "Zwei", .VORNAME = "Zwei", .KL_IDX = 2, .KLPLATZ = 2, .KLASSE = "M 18", .JG = 2007},
      {.NAME = "Ohne", .VORNAME = "Klasse", .KLPLATZ = 1},
  });
  // Class 2 comes first though class 3 is stored before it, and the entrant with class index 0 is
  // absent in spite of its rank 1. Blank line and heading go with rank 1, so class 3 brings
  // neither.
  const std::vector<std::string> lines = bodyOf(ClassListFile(*store));
  const std::vector<std::string> expected = {
      "",
      "      AKM 18:",
      "   1. Zwei, Eins                       SV                    0:40:00     2006",
      "   2. Zwei, Zwei                                                         2007",
      "   2. Drei, Zwei                                             0:50:00     2001",
  };
  EXPECT_EQ(lines, expected);
}

TEST(ListFiles, ClassListLeavesOutRanksAboveTheCounter) {
  auto store = storeOf({{.NAME = "A", .VORNAME = "B", .KL_IDX = 7, .KLPLATZ = 1, .KLASSE = "M 45"},
                        {.NAME = "C", .VORNAME = "D", .KL_IDX = 7, .KLPLATZ = 2, .KLASSE = "M 45"}});
  // storeOf had raised this counter to 2. With 1 the second entrant is not reached, and the body
  // is a blank line, the heading and one entry.
  store->classRankCounters[7] = 1;
  EXPECT_EQ(bodyOf(ClassListFile(*store)).size(), 3u);
}

TEST(ListFiles, StartNumberListRunsFromTheLowestNumber) {
  const auto store = storeOf({
      {.STNR = 5, .NAME = "Fuenf", .VORNAME = "A"},
      {.STNR = 3, .NAME = "Drei", .VORNAME = "Erster"},
      {.STNR = 0, .NAME = "Null", .VORNAME = "A", .KLASSE = "W Hob", .KRIT = "VIP"},
      {.STNR = 3, .NAME = "Drei", .VORNAME = "Zweiter"},
  });
  const std::vector<std::string> lines = bodyOf(NumberListFile(*store));
  ASSERT_EQ(lines.size(), 4u);
  // Number 0 is listed like the others. The 21 blanks are the empty club, and 1970 is the year
  // Entrant fills in when a test gives none.
  EXPECT_EQ(lines[0], "     0   Null, A                       " + std::string(21, ' ') + " 1970   AKW Hob VIP ");
  EXPECT_NE(lines[1].find("Drei, Erster"), std::string::npos);
  EXPECT_NE(lines[2].find("Drei, Zweiter"), std::string::npos);
  EXPECT_EQ(lines[3].substr(0, 6), "     5");
}

TEST(ListFiles, StartNumbersCompareUnsigned) {
  // -1 from a damaged file is 65535 as an unsigned number: the last line.
  const auto store = storeOf({{.STNR = -1, .NAME = "Kaputt", .VORNAME = "A"}, {.STNR = 9, .NAME = "Neun"}});
  const std::vector<std::string> lines = bodyOf(NumberListFile(*store));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 6), "     9");
  // Only the order takes the number as 65535; the text still shows it signed.
  EXPECT_EQ(lines[1].substr(0, 6), "    -1");
}

TEST(ListFiles, AlphabeticalListFollowsThePrefixOrder) {
  const auto store = storeOf({
      {.STNR = 1, .NAME = "Öztürk", .VORNAME = "Ali"},
      {.STNR = 2, .NAME = "Meyer", .VORNAME = "Jo"},
      {.STNR = 3, .NAME = "O'Neill", .VORNAME = "Sean"},
      {.STNR = 4, .NAME = "Maier", .VORNAME = "Eva", .KLASSE = "W 35", .VEREIN = "LT Bühl", .KRIT = "X1"},
      {.STNR = 5, .NAME = "Otto", .VORNAME = "Karl"},
  });
  const std::vector<std::string> lines = bodyOf(AlphaListFile(*store));
  // Five entrants go in and four lines are expected, none of them for O'Neill.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "  Maier, Eva                       4    LT Bühl              1970  AKW 35  X1  ");
  EXPECT_EQ(lines[1].substr(0, 12), "  Meyer, Jo ");
  EXPECT_EQ(lines[2].substr(0, 12), "  Otto, Karl");
  // The two umlauts take two bytes each in UTF-8, so this prefix of 14 characters is 16 bytes
  // long; starts_with spares the test that count.
  EXPECT_TRUE(lines[3].starts_with("  Öztürk, Ali ")) << lines[3];
}

}  // namespace
}  // namespace zrk::test
