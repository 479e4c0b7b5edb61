// The alphabetical list: its prompt, the prefix order from the typed
// prefix, the bytes of a page and the pages of 53 lines.
#include "printing/alpha_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_code.h"
#include "list_fixture.h"
#include "app/command_loop.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::firstWords;
using test::linesBelow;
using test::marked;
using test::TestProgram;

// linesBelow searches the page for this exact string to find where the heading ends, so indent and
// width must match the printed rule.
const std::string kRule = test::ruleOf(1);
const std::string kHeading = "  Name, Vorname                 Stnr    Verein               Jg    Klasse      \n\r";

// Record fields hold CP437, so the first name is converted before it is stored. The surname goes
// to addRecord as written in the test.
ParticipantRecord& entrant(TestProgram& t, int stnr, std::string_view name, std::string_view first = "") {
  ParticipantRecord& r = t.addRecord(stnr, name);
  setText(r.VORNAME, cp437::fromUtf8(first));
  return r;
}

// Joins the pages in print order and keeps the first word of each line, so surnames compared
// through it must not contain blanks.
std::vector<std::string> printedNames(TestProgram& t) {
  std::vector<std::string> names;
  for (const auto& job : t.fake.printer.jobs)
    for (const std::string& name : firstWords(linesBelow(job, kRule))) names.push_back(name);
  return names;
}

// Maier and Mahler share the prefix ma and keep their store order, although h sorts before i. Lang
// lies before ma and is left out.
TEST(AlphaList, BytesOfAPageFromThePrefixMa) {
  TestProgram t;
  test::prepareListEvent(t);
  ParticipantRecord& maier = entrant(t, 12, "Maier", "Hans");
  setText(maier.VEREIN, "LG Nord");
  maier.JG = 1960;
  setText(maier.KLASSE, "M 35");
  setText(maier.KRIT, "A");
  entrant(t, 3, "Lang", "Udo");
  ParticipantRecord& m = entrant(t, 29999, "Müller-Lüdenscheidt", "Friedrich");
  setText(m.VEREIN, cp437::fromUtf8("Sportfreunde Überall"));
  m.JG = 1949;
  setText(m.KLASSE, "M 70");
  setText(m.KRIT, "KART");
  ParticipantRecord& mahler = entrant(t, 7, "Mahler", "Eva");
  setText(mahler.VEREIN, "TSV Sued");
  mahler.JG = 1975;
  setText(mahler.KLASSE, "W 45");
  // The field starts filled with AA, so two Del presses empty it before the letters are typed.
  t.backend.key(key::Del).key(key::Del).type("ma").key(key::Enter);
  PrintAlphaList(t.program());

  ASSERT_EQ(t.fake.printer.jobs.size(), 1u);
  // Surname and first name share 28 places: "Müller-Lüdenscheidt, " takes 21 of them, which leaves
  // 7 for "Friedri". The club name fills its 20 places exactly.
  const std::string expected =
      test::markedPageHeading(kRule, kHeading) +
      "  Maier, Hans                     12    LG Nord              1960  AK-M 35  A   \n\r"
      "  Mahler, Eva                      7    TSV Sued             1975  AK-W 45      \n\r" +
      cp437::fromUtf8("  Müller-Lüdenscheidt, Friedri 29999    Sportfreunde Überall 1949  AK-M 70  KART\n\r") + "\f";
  EXPECT_EQ(marked(t.fake.printer.jobs[0]), expected);
  EXPECT_TRUE(t.questions().empty());
  EXPECT_TRUE(t.messages().empty());
  // Depth 0 shows that the prompt's window was closed again.
  EXPECT_EQ(t.console.windowDepth(), 0);
}

TEST(AlphaList, TheOrderOfTheSurnamesEntered) {
  struct Case {
    std::vector<const char*> names;  // in store order
    const char* typed;
    std::vector<std::string> printed;
  };
  // Sorting looks at the first two letters and nothing further; names with the same prefix stay in
  // store order. A capital umlaut comes before its small one, so Ärmel precedes ärger, and both
  // follow Azur because Ä and ä stand between a and b. An empty field starts the list at aa.
  const Case cases[] = {
      {{"Maier", "Lang", "Mahler", "Müller", "Meyer"}, "ma", {"Maier", "Mahler", "Meyer", "Müller"}},
      {{"Maier", "Lang", "Mahler", "Müller", "Meyer"}, "", {"Lang", "Maier", "Mahler", "Meyer", "Müller"}},
      {{"Bauer", "ärger", "Ärmel", "Azur"}, "", {"Azur", "Ärmel", "ärger", "Bauer"}},
      {{"X", "Ab", "O'Neill", "B"}, "", {"Ab"}},  // single letters and O' belong to no prefix
      {{"Zander", "Zoll"}, "zp", {}},             // nothing from zp on: the heading page alone
  };
  for (const Case& c : cases) {
    TestProgram t;
    test::prepareListEvent(t);
    int stnr = 1;
    for (const char* name : c.names) entrant(t, stnr++, name, "V");
    t.backend.key(key::Del).key(key::Del).type(c.typed).key(key::Enter);
    PrintAlphaList(t.program());
    // A list without entries still prints its heading, so one job is expected in each case.
    ASSERT_EQ(t.fake.printer.jobs.size(), 1u) << c.typed;
    EXPECT_EQ(printedNames(t), c.printed) << c.typed;
  }
}

// The 110 entries make pages of 53, 53 and 4. The first break falls inside the prefix ab: Ab54 to
// Ab60 open page two, followed by Ac1 to Ac46, and Ac47 to Ac50 are left for page three.
TEST(AlphaList, APageEndsAfter53LinesAndTheNextGoesOnInTheSamePrefix) {
  TestProgram t;
  test::prepareListEvent(t);
  for (int i = 1; i <= 60; ++i) entrant(t, i, "Ab" + std::to_string(i));
  for (int i = 1; i <= 50; ++i) entrant(t, 100 + i, "Ac" + std::to_string(i));
  // The first Enter accepts the prompt, the other two answer the question between the pages.
  t.backend.keys({key::Enter, key::Enter, key::Enter});
  PrintAlphaList(t.program());

  const auto& jobs = t.fake.printer.jobs;
  ASSERT_EQ(jobs.size(), 3u);
  std::vector<std::string> all;
  for (int i = 1; i <= 60; ++i) all.push_back("Ab" + std::to_string(i));
  for (int i = 1; i <= 50; ++i) all.push_back("Ac" + std::to_string(i));
  EXPECT_EQ(firstWords(linesBelow(jobs[0], kRule)), std::vector<std::string>(all.begin(), all.begin() + 53));
  EXPECT_EQ(firstWords(linesBelow(jobs[1], kRule)), std::vector<std::string>(all.begin() + 53, all.begin() + 106));
  EXPECT_EQ(firstWords(linesBelow(jobs[2], kRule)), std::vector<std::string>(all.begin() + 106, all.end()));
  for (const auto& job : jobs) {
    EXPECT_TRUE(marked(job).starts_with(test::markedPageHeading(kRule, kHeading)));
    EXPECT_EQ(job.bytes.back(), '\f');
  }
  // Three pages bring two questions: nothing is asked after the last page.
  EXPECT_EQ(t.questions(), (std::vector<int>{ask::NextPage, ask::NextPage}));
}

// Record 54 is still in the store when the page is full, but it will never be printed. The
// question must depend on a further printable entry, not on further records.
TEST(AlphaList, ExactlyOneFullPageAsksNothing) {
  TestProgram t;
  test::prepareListEvent(t);
  for (int i = 1; i <= 53; ++i) entrant(t, i, "Ab");
  entrant(t, 54, "-");  // belongs to no prefix
  t.backend.key(key::Enter);
  PrintAlphaList(t.program());
  ASSERT_EQ(t.fake.printer.jobs.size(), 1u);
  EXPECT_EQ(linesBelow(t.fake.printer.jobs[0], kRule).size(), 53u);
  EXPECT_TRUE(t.questions().empty());
}

TEST(AlphaList, ThePromptShowsTheLettersInUpperCase) {
  TestProgram t({.keepFrames = true});
  t.expectScriptToRunOutInDialog();  // reads the prompt where the input ran out
  test::prepareListEvent(t);
  entrant(t, 1, "Maier");
  t.backend.key(key::Del).key(key::Del).type("mü").key(key::Tab);  // ü is no letter of the field
  PrintAlphaList(t.program());
  EXPECT_TRUE(t.backend.everShown(24, 12, "ab Buchstaben : [AA]"));
  EXPECT_EQ(t.endText(24, 10, 26), "Drucke alphabetische Liste");
  // The refused ü leaves a single m; on leaving the field the missing second letter is filled with
  // A and both are shown as capitals.
  EXPECT_EQ(t.endText(24, 12, 20), "ab Buchstaben : [MA]");
  // "ab Buchstaben : [" is 17 characters long and starts at column 24, so column 41 is the first
  // letter of the field.
  EXPECT_EQ(t.backend.endCursor, (ui::Cursor{41, 12, true}));
  // The prompt was never confirmed, so nothing may reach the printer.
  EXPECT_TRUE(t.fake.printer.all().empty());
}

TEST(AlphaList, ThePromptFieldTakesLettersOnly) {
  // Digits, blanks, other signs and umlauts are refused as typed: "z" and
  // "q" land in the two places, so the list starts at zq.
  TestProgram t({.keepFrames = true});
  test::prepareListEvent(t);
  entrant(t, 1, "Zander");
  entrant(t, 2, "Zr");
  t.backend.key(key::Del).key(key::Del).type("1 -ü").type("z").type("7.").type("q").key(key::Enter);
  PrintAlphaList(t.program());
  // The letters stand as typed while the field is being edited, hence the small zq here.
  EXPECT_TRUE(t.backend.everShown(24, 12, "ab Buchstaben : [zq]"));
  // Zander has the prefix za, which lies before zq; zr follows it.
  EXPECT_EQ(printedNames(t), (std::vector<std::string>{"Zr"}));
}

TEST(AlphaList, ALetterTypedInTheSecondPlaceStaysThere) {
  TestProgram t;
  test::prepareListEvent(t);
  entrant(t, 1, "Zander");
  entrant(t, 2, "Az");
  // Right steps over the empty first place. If z slipped into that place the list would start at
  // za and Az would be missing.
  t.backend.key(key::Del).key(key::Del).key(key::Right).type("z").key(key::Enter);
  PrintAlphaList(t.program());
  EXPECT_EQ(printedNames(t), (std::vector<std::string>{"Az", "Zander"})) << "from az: the first place empty, so a";
}

}  // namespace
}  // namespace zrk
