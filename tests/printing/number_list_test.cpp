// The start-number list: the prompt's start value and its checks, the keys
// from the start value up, the bytes of a page and its paging by key.
#include "printing/number_list.h"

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

// Each test fills the store, queues its keys and only then runs PrintNumberList, because the
// prompt and any message box consume those keys while the command runs. The results are read back
// from the fake printer's jobs and from the recorded messages and questions. The numbers on a page
// are taken from the lines below kRule, so kRule and kHeading must match the printed heading
// exactly.
const std::string kRule = test::ruleOf(0);
const std::string kHeading = " Stnr   Name, Vorname                 Verein                Jg     Klasse     \n\r";

// Joins the first word of each line below the rule, job after job. Nothing is sorted or merged, so
// a number held by two records appears twice and the print order itself is compared.
std::vector<std::string> printedNumbers(const TestProgram& t) {
  std::vector<std::string> numbers;
  for (const auto& job : t.fake.printer.jobs)
    for (const std::string& n : firstWords(linesBelow(job, kRule))) numbers.push_back(n);
  return numbers;
}

// Replaces the field's start value by `typed` and chooses OK.
void typeStart(TestProgram& t, const char* typed) {
  // The field is five characters wide, so five deletions clear any preset number. With an empty
  // `typed` the field stays blank when OK is chosen.
  for (int i = 0; i < 5; ++i) t.backend.key(key::Del);
  t.backend.type(typed).key(key::Enter);
}

TEST(NumberList, From6Over5And7And9) {
  TestProgram t;
  test::prepareListEvent(t);
  ParticipantRecord& maier = t.addRecord(7, "Maier");
  setText(maier.VORNAME, "Hans");
  setText(maier.VEREIN, "LG Nord");
  maier.JG = 1960;
  setText(maier.KLASSE, "M 35");
  setText(maier.KRIT, "A");
  // Number 5 lies below the start value 6 and must be missing from the page. No record has 6
  // itself, so printing begins at the next key, 7.
  t.addRecord(5, "Fuenf");
  // Name and first name share a 28-character column: 19 for the surname, 2 for the comma and
  // space, which leaves 7, "Friedri".
  ParticipantRecord& m = t.addRecord(9, "Müller-Lüdenscheidt");
  setText(m.VORNAME, "Friedrich");
  setText(m.VEREIN, cp437::fromUtf8("Sportfreunde Überall"));
  m.JG = 1949;
  setText(m.KLASSE, "M 70");
  setText(m.KRIT, "KART");
  ParticipantRecord& mahler = t.addRecord(7, "Mahler");  // the same number: in store order
  setText(mahler.VORNAME, "Eva");
  mahler.JG = 1975;
  setText(mahler.KLASSE, "W 45");
  typeStart(t, "6");
  PrintNumberList(t.program());

  ASSERT_EQ(t.fake.printer.jobs.size(), 1u);
  EXPECT_EQ(marked(t.fake.printer.jobs[0]),
            test::markedPageHeading(kRule, kHeading) +
                "    7   Maier, Hans                   LG Nord               1960   AK-M 35  A   \n\r"
                "    7   Mahler, Eva                                         1975   AK-W 45      \n\r" +
                cp437::fromUtf8("    9   Müller-Lüdenscheidt, Friedri  Sportfreunde Überall  1949   AK-M 70  KART\n\r") +
                "\f");
  EXPECT_TRUE(t.messages().empty());
  EXPECT_TRUE(t.questions().empty());
}

TEST(NumberList, StartValues) {
  struct Case {
    std::vector<int> numbers;  // in store order
    const char* typed;
    std::vector<std::string> printed;
  };
  // A blank field starts at the lowest number even when that is 0, and both records numbered 3 are
  // printed. 29999 is the highest start value accepted here; 30000 is refused in a later test.
  const Case cases[] = {
      {{5, 7, 9}, "9", {"9"}},
      {{5, 7, 9}, "1", {"5", "7", "9"}},  // below the lowest: raised to it
      {{5, 3, 0, 3}, "", {"0", "3", "3", "5"}},
      {{12, 29999}, "29999", {"29999"}},
  };
  for (const Case& c : cases) {
    TestProgram t;
    test::prepareListEvent(t);
    for (const int n : c.numbers) t.addRecord(n, "N");
    typeStart(t, c.typed);
    PrintNumberList(t.program());
    EXPECT_EQ(printedNumbers(t), c.printed) << c.typed;
    EXPECT_TRUE(t.messages().empty()) << c.typed;
  }
}

TEST(NumberList, TheFieldStartsWithTheLowestNumber) {
  TestProgram t;
  t.expectScriptToRunOutInDialog();  // reads the prompt where the input ran out
  test::prepareListEvent(t);
  // The lowest number, 17, is neither first nor last in store order, so the preset has to come
  // from a comparison of all the records.
  for (const int n : {40, 17, 230}) t.addRecord(n, "N");
  PrintNumberList(t.program());
  EXPECT_EQ(t.endText(24, 10, 24), "Drucke Startnummernliste");
  EXPECT_EQ(t.endText(24, 12, 24), "ab Startnummer : [17   ]");
  // The text up to and including "[" is 18 characters long and starts in column 24, so the first
  // field position is column 42.
  EXPECT_EQ(t.backend.endCursor, (ui::Cursor{42, 12, true}));
}

TEST(NumberList, AFiveDigitNumberFrom30000ShowsMessage33AndTheFieldHolds1Again) {
  TestProgram t({.keepFrames = true});
  test::prepareListEvent(t);
  for (const int n : {5, 7}) t.addRecord(n, "N");
  typeStart(t, "30000");
  t.backend.key(key::Enter);  // closes message 33
  t.backend.key(key::Enter);  // OK on "1": raised to 5
  PrintNumberList(t.program());
  EXPECT_EQ(t.messages(), (std::vector<int>{msg::StartNumberTooHigh}));
  // The reset value is visible only until the next OK, so it is looked up in the kept frames and
  // not on the final screen.
  EXPECT_TRUE(t.backend.everShown(24, 12, "ab Startnummer : [1    ]"));
  EXPECT_EQ(printedNumbers(t), (std::vector<std::string>{"5", "7"}));
}

TEST(NumberList, AboveTheHighestShowsMessage45AndStays) {
  TestProgram t;
  test::prepareListEvent(t);
  for (const int n : {5, 7}) t.addRecord(n, "N");
  typeStart(t, "8");
  // Enter closes message 45. The prompt is still open after it, so Esc is needed to leave without
  // printing.
  t.backend.key(key::Enter).key(key::Esc);
  PrintNumberList(t.program());
  EXPECT_EQ(t.messages(), (std::vector<int>{msg::NoSuchPrintCriterion}));
  EXPECT_TRUE(t.fake.printer.all().empty());
  EXPECT_EQ(t.console.windowDepth(), 0);
}

TEST(NumberList, APageEndsAfterTheKeyThatReaches53) {
  TestProgram t;
  test::prepareListEvent(t);
  for (int n = 1; n <= 60; ++n) t.addRecord(n, "N");
  t.addRecord(53, "Zweiter");  // number 53 twice: page 1 carries 54 lines
  // The first Enter accepts the preset start value 1, the second answers the next-page question
  // between the two pages.
  t.backend.keys({key::Enter, key::Enter});
  PrintNumberList(t.program());
  const auto& jobs = t.fake.printer.jobs;
  ASSERT_EQ(jobs.size(), 2u);
  std::vector<std::string> first;
  for (int n = 1; n <= 53; ++n) first.push_back(std::to_string(n));
  // Fullness is tested only between keys, so the second record numbered 53 still goes on page 1.
  first.push_back("53");
  EXPECT_EQ(firstWords(linesBelow(jobs[0], kRule)), first);
  EXPECT_EQ(firstWords(linesBelow(jobs[1], kRule)).front(), "54");
  // Numbers 54 to 60 remain, which makes seven lines.
  EXPECT_EQ(linesBelow(jobs[1], kRule).size(), 7u);
  EXPECT_TRUE(marked(jobs[1]).starts_with(test::markedPageHeading(kRule, kHeading)));
  EXPECT_EQ(t.questions(), (std::vector<int>{ask::NextPage}));
}

}  // namespace
}  // namespace zrk
