/*
 * Checks how a race in memory is merged with a second race from disk into a series. Series fills
 * the store with a placed race and writes the other one as ANDERS.ZRK; score() runs SeriesScoring,
 * which adds the times, takes over start numbers and renames the event, or returns false and
 * leaves the store as it was. New places need a later PlaceByTimes, a step that
 * SeriesDialogAndScoring includes. Keys that close messages are queued before the call that shows
 * them.
 */
#include "scoring/series_scoring.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "core/file_bytes.h"
#include "finish/finish.h"
#include "scoring/event_files.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::eventOf;
using test::Runner;
using test::TestProgram;

// The race in memory, placed; the other race written as ANDERS.ZRK.
struct Series {
  TestProgram t;

  // Copies the parts one by one, so the store's other fields, such as workingDirectory, stay as
  // TestProgram set them up. Records count from 1.
  explicit Series(std::initializer_list<Runner> race) {
    const auto event = eventOf(race, "95");
    EventStore& store = t.program().store;
    for (int k = 1; k <= event->count; ++k) store.record(k) = event->record(k);
    store.count = event->count;
    store.placed = event->placed;
    store.current = 1;
    store.header = event->header;
    // Comes after the header copy, which would overwrite the name.
    setText(store.header.DATEI, "95LAUF");
  }
  EventStore& store() { return t.program().store; }
  void other(const EventStore& event) { test::writeEvent(t.dir, "ANDERS.ZRK", event); }
  // The name goes in without its extension: "ANDERS" has to find ANDERS.ZRK.
  bool score() { return SeriesScoring(t.program(), "", "ANDERS"); }
};

TEST(SeriesScoring, SumsTheTimesOfTheSameRunnersAndDropsTheOthers) {
  Series s({{1, "Müller", "Anna", 31, 2, "1:02:03,45", 4, 1970},
            {2, "Kurz", "Karl", 5, 1, "0:50:00", 4, 1960, "M"},
            {3, "Berg", "Bea", 31, 3, "1:10:00", 7, 1971}});
  // Anne, born 1999, still pairs with Anna, born 1970: when a single runner has that surname and
  // class, a different ending of the first name or another year does not prevent the match.
  s.other(*eventOf({{41, "MüLLEr", "Anne", 31, 5, "0:58:10,80", 4, 1999},   // ü stays ü, the rest any case
                    {42, "Berg", "Bea", 31, 1, "0:59:00", 8, 1971},
                    {43, "Neu", "Nina", 31, 2, "0:30:00"}},
                   "96"));
  ASSERT_TRUE(s.score());
  EXPECT_TRUE(s.t.messages().empty());
  const ParticipantRecord& anna = s.store().record(1);
  EXPECT_EQ(anna.STNR, 41);
  // 1:02:03,45 is 3723.45 s and 0:58:10,80 is 3490.80 s.
  EXPECT_EQ(text(anna.ZEIT), "2:00:14");  // 7214.25 s, the fraction cut
  EXPECT_EQ(anna.MA, 4);                  // the same team in both races
  const ParticipantRecord& karl = s.store().record(2);  // did not run the other race
  EXPECT_EQ(karl.STNR, 0);
  EXPECT_EQ(text(karl.ZEIT), "");
  EXPECT_EQ(karl.MA, 0);
  EXPECT_EQ(karl.PLATZ, 0);
  EXPECT_EQ(karl.KLPLATZ, 0);
  EXPECT_EQ(text(karl.NAME), "Kurz");  // the record stays in the store
  const ParticipantRecord& bea = s.store().record(3);
  EXPECT_EQ(text(bea.ZEIT), "2:09:00");
  EXPECT_EQ(bea.MA, 0);  // teams 7 and 8
  EXPECT_EQ(s.store().count, 3);

  const EventHeader& h = s.store().header;
  EXPECT_EQ(text(h.JAHR), "96");
  EXPECT_EQ(text(h.LAUFBEZ), "SERIE");
  EXPECT_EQ(text(h.DATEI), "96SERIE");
  EXPECT_EQ(text(h.TITEL), "SERIE '96");
  EXPECT_EQ(text(h.AKVORSATZ), "AK ");
  EXPECT_EQ(s.t.text(35, 1, 10), " 96SERIE  ");

  // Scoring has only cleared Karl's place; the ranking by summed times happens here. The
  // references taken above stay usable because the records keep their positions in the store.
  PlaceByTimes(s.t.program());
  EXPECT_EQ(anna.PLATZ, 1);  // 7214 s before 7740 s
  EXPECT_EQ(bea.PLATZ, 2);
  EXPECT_EQ(karl.PLATZ, 0);
}

// The file lists the sisters in the opposite order. Pairing by surname and class alone would give
// Anna the first entry, number 21 and 1:21:00, instead of 0:40:00 + 0:42:00 = 1:22:00 with number
// 22.
TEST(SeriesScoring, SistersInTheSameClassKeepTheirOwnTimesAndNumbers) {
  Series s({{1, "Müller", "Anna", 31, 1, "0:40:00", 0, 1970}, {2, "Müller", "Andrea", 31, 2, "0:45:00", 0, 1972}});
  s.other(*eventOf({{21, "Müller", "Andrea", 31, 1, "0:41:00", 0, 1972}, {22, "Müller", "Anna", 31, 2, "0:42:00", 0, 1970}}));
  ASSERT_TRUE(s.score());
  EXPECT_EQ(s.store().record(1).STNR, 22);
  EXPECT_EQ(text(s.store().record(1).ZEIT), "1:22:00");
  EXPECT_EQ(s.store().record(2).STNR, 21);
  EXPECT_EQ(text(s.store().record(2).ZEIT), "1:26:00");
}

// A start number of 0 is also what a dropped runner ends up with, so it must not be read as "no
// match". Willi keeps his sum of 0:40:00 + 0:43:00, and Nils, who is missing from the file, loses
// his time.
TEST(SeriesScoring, AMatchWithoutAStartNumberInTheFileStaysInTheSeries) {
  Series s({{1, "Weit", "Willi", 5, 1, "0:40:00", 0, 1960, "M"}, {2, "Nah", "Nils", 5, 2, "0:41:00", 0, 1960, "M"}});
  s.other(*eventOf({{0, "Weit", "Willi", 5, 1, "0:43:00", 0, 1960, "M"}}));
  ASSERT_TRUE(s.score());
  EXPECT_EQ(s.store().record(1).STNR, 0);
  EXPECT_EQ(text(s.store().record(1).ZEIT), "1:23:00");
  EXPECT_EQ(s.store().record(1).PLATZ, 1);
  EXPECT_EQ(text(s.store().record(2).ZEIT), "");  // Nils dropped out
  PlaceByTimes(s.t.program());
  EXPECT_EQ(s.store().record(1).PLATZ, 1);
}

// If Olga's single 0:50:00 counted as her sum, she would beat Mia's 0:45:00 + 0:46:00 = 1:31:00. A
// place in the file without a time therefore counts as not having run.
TEST(SeriesScoring, ARunnerPlacedWithoutATimeInTheFileDoesNotLead) {
  Series s({{1, "Ohne", "Olga", 31, 2, "0:50:00"}, {2, "Mit", "Mia", 31, 1, "0:45:00"}});
  s.other(*eventOf({{11, "Ohne", "Olga", 31, 2, ""}, {12, "Mit", "Mia", 31, 1, "0:46:00"}}));
  ASSERT_TRUE(s.score());
  PlaceByTimes(s.t.program());
  EXPECT_EQ(s.store().record(2).PLATZ, 1);
  EXPECT_EQ(s.store().record(1).PLATZ, 0);  // missed the race: out of the series
  EXPECT_EQ(text(s.store().record(1).ZEIT), "");
}

TEST(SeriesScoring, TakesTheOtherYearOnlyWhenItIsOneOrTwoDigits) {
  struct Case {
    std::string year;  // the JAHR slot's three bytes
    std::string_view datei, titel;
  };
  // The length argument keeps the NULs inside the strings. Text ends at the first NUL, so the x
  // after "7\0" is ignored. '/' is the character just below '0', which tests the edge of the digit
  // range; a rejected year leaves the 95 of the race in memory.
  const Case cases[] = {
      {std::string("96\0", 3), "96SERIE", "SERIE '96"},
      {std::string("7\0x", 3), "7SERIE", "SERIE '7"},
      {std::string("/x\0", 3), "95SERIE", "SERIE '95"},
      {std::string("..\0", 3), "95SERIE", "SERIE '95"},
      {std::string("123", 3), "95SERIE", "SERIE '95"},  // no NUL
      {std::string("\0\0\0", 3), "95SERIE", "SERIE '95"},
  };
  for (const Case& c : cases) {
    Series s({{1, "Zahl", "Zoe", 31, 1, "0:40:00"}});
    auto other = eventOf({{5, "Zahl", "Zoe", 31, 1, "0:41:00"}});
    // Copies all three raw bytes, including those behind a NUL and the slot that has no NUL at
    // all.
    std::copy(c.year.begin(), c.year.end(), other->header.JAHR.begin());
    s.other(*other);
    ASSERT_TRUE(s.score()) << c.datei;
    EXPECT_EQ(text(s.store().header.DATEI), c.datei);
    EXPECT_EQ(text(s.store().header.TITEL), c.titel);
  }
}

// 900 + 90 hours make 990 hours. The scoring still succeeds: message 54 is shown, and the runner
// stays in the series with 61 s, written 0:01:01.
TEST(SeriesScoring, SumsAboveTheLimitCountAsSixtyOneSeconds) {
  Series s({{1, "Lang", "Lea", 31, 1, "900:00:00"}});
  s.other(*eventOf({{5, "Lang", "Lea", 31, 1, "90:00:00"}}));
  s.t.backend.key(key::Enter);  // closes message 54
  ASSERT_TRUE(s.score());
  EXPECT_EQ(s.t.messages(), std::vector<int>{54});
  EXPECT_EQ(text(s.store().record(1).ZEIT), "0:01:01");
}

// Gabi would match in the damaged files, so an untouched store shows that the file was refused as
// a whole and not merely that nobody was found. A missing file and a file without a match both
// give message 55.
TEST(SeriesScoring, FilesThatGiveNoSeriesChangeNothing) {
  struct Case {
    std::string_view name;
    std::string bytes;  // empty: no file
    int message;
  };
  std::string wrongVersion = test::imageOf(*eventOf({{5, "Gleich", "Gabi", 31, 1, "0:41:00"}}));
  wrongVersion[0] = 0;
  // Gabi's record is cut off: taking the rest would drop her from the series unseen.
  const std::string twoRunners =
      test::imageOf(*eventOf({{4, "Vorn", "Vera", 31, 1, "0:39:00"}, {5, "Gleich", "Gabi", 31, 2, "0:41:00"}}));
  std::string negativeCount = twoRunners;
  // The count is a 16-bit number with the low byte first: FE FF is 0xFFFE, or -2.
  negativeCount[91] = '\xFE';  // count -2 in front of two records
  negativeCount[92] = '\xFF';
  const Case cases[] = {
      {"missing", "", 55},
      {"unplaced", test::imageOf(*eventOf({{5, "Gleich", "Gabi", 31, 0, ""}})), 53},
      {"wrong version", wrongVersion, 46},
      {"cut short in the second record", twoRunners.substr(0, twoRunners.size() - 10), 46},
      {"negative count", negativeCount, 46},
      {"nobody matches", test::imageOf(*eventOf({{5, "Anders", "Gabi", 31, 1, "0:41:00"}})), 55},
  };
  for (const Case& c : cases) {
    Series s({{1, "Gleich", "Gabi", 31, 1, "0:40:00"}});
    if (!c.bytes.empty()) s.t.dir.writeFile("ANDERS.ZRK", c.bytes);
    // The encoded image covers header and records in one comparison, so a partly applied series
    // would show up here.
    const std::vector<std::uint8_t> before = encodeEventFile(s.store());
    s.t.backend.key(key::Enter);
    EXPECT_FALSE(s.score()) << c.name;
    EXPECT_EQ(s.t.messages(), std::vector<int>{c.message}) << c.name;
    EXPECT_EQ(encodeEventFile(s.store()), before) << c.name;
    EXPECT_EQ(text(s.store().header.DATEI), "95LAUF") << c.name;
  }
}

TEST(SeriesScoring, AReadErrorAppliesNothing) {
  // The named list keeps its elements alive until the end of the test, so it can serve both races.
  std::initializer_list<Runner> race = {{1, "A", "Al", 31, 1, "0:40:00"}, {2, "B", "Bo", 31, 2, "0:41:00"},
                                        {3, "C", "Cy", 31, 3, "0:42:00"}};
  Series s(race);
  s.other(*eventOf(race));
  const std::vector<std::uint8_t> before = encodeEventFile(s.store());
  // The read fails five bytes into the third record. Al and Bo could already be matched by then,
  // yet their sums must not reach the store. A failed read gives message 11, unlike the 46 for a
  // file that is too short.
  s.t.fake.files.inject({platform::FileStep::Read, EIO, kEventHeaderSize + 2 * kRecordSize + 5});  // after two whole records
  s.t.backend.key(key::Enter);  // closes message 11
  EXPECT_FALSE(s.score());
  EXPECT_EQ(s.t.messages(), std::vector<int>{11});
  EXPECT_EQ(encodeEventFile(s.store()), before);
}

// Runs the whole command: choose a file, score, place. Kai led the first race but is not in the
// second, so Anna moves from place 2 to 1 and the placed count falls to 1.
TEST(SeriesDialogAndScoring, PlacesTheSeriesOrRestoresTheName) {
  Series s({{1, "Müller", "Anna", 31, 2, "0:50:00"}, {2, "Kurz", "Kai", 31, 1, "0:40:00"}});
  std::filesystem::create_directories(s.t.dir.path() / "RENNEN");
  s.store().workingDirectory = "RENNEN\\";
  test::writeEvent(s.t.dir, "RENNEN/ANDERS.ZRK", *eventOf({{9, "Müller", "Anna", 31, 1, "0:45:00"}}, "96"));
  std::string title;
  // Two keys remaining means that none has been read yet, so the file dialog is still open and its
  // title can be taken from row 4.
  s.t.backend.beforeRead = [&](std::size_t remaining) {
    if (remaining == 2) title = s.t.row(4);
  };
  s.t.backend.key(key::Enter).key(key::Enter);  // the directory as it stands, then the first file
  SeriesDialogAndScoring(s.t.program());
  EXPECT_TRUE(s.t.scriptUsedExactly());
  EXPECT_NE(title.find("  »Serienwertung«"), std::string::npos) << title;
  EXPECT_EQ(text(s.store().header.DATEI), "96SERIE");
  EXPECT_EQ(s.store().workingDirectory, "RENNEN\\");
  EXPECT_EQ(s.store().record(1).PLATZ, 1);
  EXPECT_EQ(s.store().record(2).PLATZ, 0);
  EXPECT_EQ(s.store().placed, 1);

  // A file that gives no series: the name and the directory stay.
  Series none({{1, "Müller", "Anna", 31, 2, "0:50:00"}});
  test::writeEvent(none.t.dir, "ANDERS.ZRK", *eventOf({{9, "Fremd", "Anna", 31, 1, "0:45:00"}}, "96"));
  none.t.backend.key(key::Enter).key(key::Enter).key(key::Enter);  // the last closes message 55
  // The third Enter is needed only because the failed scoring shows a message. Afterwards both the
  // header and the top line of the screen must show the old name.
  SeriesDialogAndScoring(none.t.program());
  EXPECT_EQ(none.t.messages(), std::vector<int>{55});
  EXPECT_EQ(text(none.store().header.DATEI), "95LAUF");
  EXPECT_EQ(none.t.text(35, 1, 10), " 95LAUF   ");
}

}  // namespace
}  // namespace zrk
