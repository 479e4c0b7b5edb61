// The age-class list: the start class by name, the order by class and rank,
// the class headings, the bytes of a page and the paging rules around the
// headings and the last class.
#include "printing/class_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_code.h"
#include "core/age_classes.h"
#include "list_fixture.h"
#include "app/command_loop.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::linesBelow;
using test::marked;
using test::TestProgram;

const std::string kRule = test::ruleOf(1);
const std::string kHeading = "      Name, Vorname                    Verein                Zeit        Jg    \n\r";

// A ranked participant of class `c` (its name from the table), counted in
// the class's rank counter.
ParticipantRecord& ranked(TestProgram& t, int c, int rank, std::string_view name) {
  ParticipantRecord& r = t.addRecord(t->store.count + 1, name, t->store.count + 1);
  r.KL_IDX = static_cast<std::int16_t>(c);
  setText(r.KLASSE, text(t->ageClasses.slots[static_cast<std::size_t>(c)].name));
  r.KLPLATZ = static_cast<std::int16_t>(rank);
  std::int16_t& counter = t->store.classRankCounters[static_cast<std::size_t>(c)];
  counter = std::max<std::int16_t>(counter, static_cast<std::int16_t>(rank));
  return r;
}

// Ranks 1..n of class c, named "E<c>-<rank>".
void classOf(TestProgram& t, int c, int n) {
  for (int rank = 1; rank <= n; ++rank) ranked(t, c, rank, "E" + std::to_string(c) + "-" + std::to_string(rank));
}

// A page's lines below its heading in short: "" for a blank line, a class
// heading as its text ("AK-M 8:"), an entry as its surname.
std::vector<std::string> shortLines(const platform::PrintJob& job) {
  std::vector<std::string> out;
  for (const std::string& line : linesBelow(job, kRule, false)) {
    const std::size_t from = line.find_first_not_of(' ');
    if (from == std::string::npos) {
      out.emplace_back();
    } else if (line.starts_with("      AK-")) {
      out.push_back(line.substr(from));
    } else {
      const std::size_t name = line.find(". ") + 2;
      out.push_back(line.substr(name, line.find(',') - name));
    }
  }
  return out;
}

// The short lines of ranks from..to of class c: the blank line and the
// class heading, or the blank line that opens a page.
std::vector<std::string> block(int c, int from, int to, bool heading) {
  std::vector<std::string> lines{""};
  const AgeClassTable table = startupAgeClasses();
  if (heading) lines.push_back("AK-" + std::string(text(table.slots[static_cast<std::size_t>(c)].name)) + ":");
  for (int rank = from; rank <= to; ++rank) lines.push_back("E" + std::to_string(c) + "-" + std::to_string(rank));
  return lines;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(ClassList, BytesOfAPage) {
  TestProgram t;
  test::prepareListEvent(t);
  ParticipantRecord& maier = ranked(t, 1, 1, "Maier");
  setText(maier.VORNAME, "Hans");
  setText(maier.VEREIN, "LG Nord");
  setText(maier.ZEIT, "0:35:12,4");
  maier.JG = 2015;
  ranked(t, 3, 2, "Zweiter");  // class 3 without a rank 1: no heading
  ranked(t, 1, 3, "Dritter");
  t->store.classRankCounters[1] = 2;  // rank 3 lies above class 1's counter: left out
  ParticipantRecord& m = ranked(t, 1, 2, "Müller-Lüdenscheidt");
  setText(m.VORNAME, "Friedrich");
  setText(m.VEREIN, cp437::fromUtf8("Sportfreunde Überall"));
  setText(m.ZEIT, "0:41:07,93");
  m.JG = 2016;
  ranked(t, 2, 0, "Ohne");  // no rank in its class
  ranked(t, 2, 1, "Kurz");
  t.backend.key(key::Enter);
  PrintClassList(t.program());

  ASSERT_EQ(t.fake.printer.jobs.size(), 1u);
  EXPECT_EQ(marked(t.fake.printer.jobs[0]),
            test::markedPageHeading(kRule, kHeading, true, false) +
                "<1B 45>\n\r      AK-M 8:<1B 46>\n\r"
                "   1. Maier, Hans                      LG Nord               0:35:12,4   2015\n\r" +
                cp437::fromUtf8("   2. Müller-Lüdenscheidt, Friedrich   Sportfreunde Überall  0:41:07,93  2016\n\r") +
                "<1B 45>\n\r      AK-M 9:<1B 46>\n\r"
                "   1. Kurz,                                                                 0\n\r"
                "   2. Zweiter,                                                              0\n\r\f");
  EXPECT_TRUE(t.questions().empty());
}

TEST(ClassList, PagingAroundTheHeadings) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> classes;  // class, number of ranks
    std::vector<std::vector<std::string>> pages;
  };
  const Case cases[] = {
      {"a class resumed on the next page: after the rank written at 53, a blank line opens the page",
       {{1, 60}},
       {block(1, 1, 52, true), block(1, 53, 60, false)}},
      {"a heading that would bring the counter past 53 starts the next page",
       {{1, 50}, {2, 3}},
       {block(1, 1, 50, true), block(2, 1, 3, true)}},
      {"a heading that reaches 53 still fits",
       {{1, 49}, {2, 3}},
       {block(1, 1, 49, true) + block(2, 1, 1, true), block(2, 2, 3, false)}},
      {"class 58 is never split after an entry",
       {{57, 10}, {58, 60}},
       {block(57, 1, 10, true) + block(58, 1, 60, true)}},
      {"class 58's heading still moves to the next page",
       {{57, 51}, {58, 60}},
       {block(57, 1, 51, true), block(58, 1, 60, true)}},
  };
  for (const Case& c : cases) {
    TestProgram t;
    test::prepareListEvent(t);
    for (const auto& [ageClass, ranks] : c.classes) classOf(t, ageClass, ranks);
    for (std::size_t i = 0; i < c.pages.size(); ++i) t.backend.key(key::Enter);
    PrintClassList(t.program());
    ASSERT_EQ(t.fake.printer.jobs.size(), c.pages.size()) << c.what;
    for (std::size_t p = 0; p < c.pages.size(); ++p)
      EXPECT_EQ(shortLines(t.fake.printer.jobs[p]), c.pages[p]) << c.what << ", page " << p + 1;
    EXPECT_EQ(t.questions().size(), c.pages.size() - 1) << c.what;
    EXPECT_TRUE(t.scriptUsedExactly()) << c.what;
  }
}

TEST(ClassList, TiedRanksStayTogetherUnderOneHeading) {
  TestProgram t;
  test::prepareListEvent(t);
  classOf(t, 1, 52);
  ranked(t, 4, 1, "A");
  ranked(t, 4, 1, "B");  // heading at 52 + 2 = 54: the class starts page 2
  ranked(t, 5, 1, "C");
  t.backend.keys({key::Enter, key::Enter});
  PrintClassList(t.program());
  ASSERT_EQ(t.fake.printer.jobs.size(), 2u);
  EXPECT_EQ(shortLines(t.fake.printer.jobs[1]),
            (std::vector<std::string>{"", "AK-M 11:", "A", "B", "", "AK-M 12:", "C"}));
}

TEST(ClassList, TheStartClassByItsName) {
  struct Case {
    const char* typed;
    int duplicate;  // a second class carrying "M 10", 0: none
    std::vector<int> messages;
    std::vector<std::string> printed;  // the class headings
  };
  const Case cases[] = {
      {"M 10", 0, {}, {"AK-M 10:", "AK-W 8:"}},
      {"", 0, {}, {"AK-M 8:", "AK-M 10:", "AK-W 8:"}},
      {"W 8", 0, {}, {"AK-W 8:"}},
      {"M 10", 31, {}, {"AK-M 10:"}},  // the highest class of that name: 31, itself renamed
      {"m 10", 0, {msg::NoSuchPrintCriterion}, {}},
      {"X", 0, {msg::NoSuchPrintCriterion}, {}},
  };
  for (const Case& c : cases) {
    TestProgram t;
    test::prepareListEvent(t);
    if (c.duplicate) setText(t->ageClasses.slots[static_cast<std::size_t>(c.duplicate)].name, "M 10");
    ranked(t, 1, 1, "A");
    ranked(t, 3, 1, "B");
    ranked(t, 31, 1, "C");
    for (int i = 0; i < 5; ++i) t.backend.key(key::Del);
    t.backend.type(c.typed).key(key::Enter);
    if (!c.messages.empty()) t.backend.key(key::Enter).key(key::Esc);
    PrintClassList(t.program());
    EXPECT_EQ(t.messages(), c.messages) << c.typed;
    std::vector<std::string> headings;
    for (const auto& job : t.fake.printer.jobs)
      for (const std::string& line : shortLines(job))
        if (line.starts_with("AK-")) headings.push_back(line);
    EXPECT_EQ(headings, c.printed) << c.typed;
    EXPECT_TRUE(t.scriptUsedExactly()) << c.typed;
  }
}

TEST(ClassList, ThePromptStartsWithTheNameOfClass1) {
  TestProgram t;
  t.expectScriptToRunOutInDialog();  // reads the prompt where the input ran out
  test::prepareListEvent(t);
  ranked(t, 1, 1, "A");
  PrintClassList(t.program());
  EXPECT_EQ(t.endText(24, 10, 25), "Drucke Altersklassenliste");
  EXPECT_EQ(t.endText(24, 12, 25), "ab Altersklasse : [M 8  ]");
  EXPECT_EQ(t.backend.endCursor, (ui::Cursor{43, 12, true}));
}

TEST(ClassList, RunsOnlyWithSomebodyPlaced) {
  TestProgram t;
  test::prepareListEvent(t);
  t.addRecord(1, "Unplatziert");
  Dispatch(t.program(), cmd::ClassList);
  EXPECT_TRUE(t.fake.printer.all().empty());
  ranked(t, 1, 1, "A");
  t.backend.key(key::Enter);
  Dispatch(t.program(), cmd::ClassList);
  EXPECT_EQ(t.fake.printer.jobs.size(), 1u);
}

}  // namespace
}  // namespace zrk
