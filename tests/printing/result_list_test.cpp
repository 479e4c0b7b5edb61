// The printed result list: the start prompt, its checks, the pages, the
// lines and the bytes that reach the printer.
#include "printing/result_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_code.h"
#include "base/cp437.h"
#include "print_fixture.h"
#include "printing/printing.h"
#include "app/command_loop.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::marked;
using test::setListCommands;
using test::TestProgram;

// The double line of code page 437, 78 columns wide. Printed lines end with line feed and then
// carriage return, in that order.
const std::string kRule = std::string(78, '\xCD') + "\n\r";
const std::string kHeading = "     Name, Vorname            Verein               Zeit       Jg    Kl./Rang  \n\r";

// The page heading of the title "Volkslauf" with the fixture's commands.
std::string pageHeading() {
  return "<1B 43 00 48 1B 45>   Volkslauf\n\r<1B 46>\n\r" + kRule + kHeading + kRule + "\n\r";
}

// The start number comes from the count before the new record is added, so the first gets 100, the
// next 101, and none repeats. The record is returned for the test to fill in further fields.
ParticipantRecord& placed(TestProgram& t, int place, std::string_view name, std::string_view first = "") {
  ParticipantRecord& r = t.addRecord(100 + t->store.count, name, place);
  setText(r.VORNAME, cp437::fromUtf8(first));
  return r;
}

void fillPlaced(TestProgram& t, int places) {
  for (int p = 1; p <= places; ++p) placed(t, p, "L" + std::to_string(p));
}

// The title and the commands that pageHeading expects; a test comparing the heading must call this
// first.
void prepare(TestProgram& t) {
  setText(t->store.header.TITEL, "Volkslauf");
  setListCommands(t->printing.profile);
}

// The places on a page, read from its entry lines.
std::vector<int> placesOn(const platform::PrintJob& job) {
  // The page must carry the full heading, since the search below does not handle a missing one.
  // The first rule line cannot match, because the column heading follows it and not an empty line.
  const std::string s(job.bytes.begin(), job.bytes.end());
  std::vector<int> places;
  // The entry lines follow the second rule line and its blank line.
  std::size_t line = s.find(kRule + "\n\r") + kRule.size() + 2;
  // An entry has its place in three columns and a point after it, as in "  1.". After the last
  // entry only the form feed is left, so the length check ends the loop.
  while (line + 4 < s.size() && s[line + 3] == '.') {
    // stoi skips the leading blanks, so "  7" gives 7.
    places.push_back(std::stoi(s.substr(line, 3)));
    line = s.find("\n\r", line) + 2;
  }
  return places;
}

// Both ends are included.
std::vector<int> range(int from, int to) {
  std::vector<int> v;
  for (int p = from; p <= to; ++p) v.push_back(p);
  return v;
}

TEST(ResultList, LinesAndBytesOfOnePage) {
  TestProgram t;
  prepare(t);
  ParticipantRecord& a = placed(t, 1, "Maier", "Hans");
  setText(a.VEREIN, "LG Nord");
  setText(a.ZEIT, "0:35:12,4");
  a.JG = 1960;
  setText(a.KLASSE, "M35");
  a.KLPLATZ = 1;
  ParticipantRecord& b = placed(t, 2, "Müller-Lüdenscheidt", "Friedrich");  // 19 + 2 + 9 characters
  setText(b.VEREIN, cp437::fromUtf8("Sportfreunde Überall"));
  setText(b.ZEIT, "0:41:07,93");
  b.JG = 1975;
  setText(b.KLASSE, "MHK");
  b.KLPLATZ = 12;
  placed(t, 2, "Ohne");  // the same place: both lines, in store order
  t.backend.key(key::Enter);
  PrintResultList(t.program());

  ASSERT_EQ(t.fake.printer.jobs.size(), 1u);
  // Name and first name share 24 columns: 19 for the surname and 2 for the comma and blank leave 3
  // of Friedrich. The comma stays when there is no first name, and an unset year or class place
  // prints as 0.
  const std::string expected =
      pageHeading() +
      "  1. Maier, Hans              LG Nord              0:35:12,4  1960  M35     1\n\r" +
      cp437::fromUtf8("  2. Müller-Lüdenscheidt, Fri Sportfreunde Überall 0:41:07,93 1975  MHK    12\n\r") +
      "  2. Ohne,                    " + std::string(20, ' ') + " " + std::string(10, ' ') + "    0        " +
      "  0\n\r\f";
  EXPECT_EQ(marked(t.fake.printer.jobs[0]), expected);
  EXPECT_TRUE(t.questions().empty());
  EXPECT_TRUE(t.messages().empty());
  EXPECT_EQ(t.console.windowDepth(), 0);
}

TEST(ResultList, PagesOf53LinesWithQuestion8BetweenThem) {
  TestProgram t;
  prepare(t);
  fillPlaced(t, 120);
  // OK on the prompt, then yes twice: 120 places make pages of 53, 53 and 14 lines.
  t.backend.keys({key::Enter, key::Enter, key::Enter});
  PrintResultList(t.program());

  const auto& jobs = t.fake.printer.jobs;
  ASSERT_EQ(jobs.size(), 3u) << "every page is a job of its own";
  EXPECT_EQ(placesOn(jobs[0]), range(1, 53));
  EXPECT_EQ(placesOn(jobs[1]), range(54, 106));
  EXPECT_EQ(placesOn(jobs[2]), range(107, 120));
  for (const auto& job : jobs) {
    EXPECT_TRUE(marked(job).starts_with(pageHeading()));
    // Code 12 is the form feed, which must be the last byte of each page.
    EXPECT_EQ(job.bytes.back(), 12);
  }
  EXPECT_EQ(t.questions(), (std::vector<int>{ask::NextPage, ask::NextPage}));
  // No bytes may wait outside a job: the last page is closed like the others.
  EXPECT_TRUE(t.fake.printer.pending().empty());
}

TEST(ResultList, TheRecordsOfOnePlaceStayOnOnePage) {
  TestProgram t;
  prepare(t);
  fillPlaced(t, 60);
  // Added last, so it stands far from the first 53 in the store; the list still has to bring both
  // together on page 1.
  placed(t, 53, "Zweiter");  // place 53 twice: page 1 carries 54 lines
  placed(t, 54, "Auch");     // place 54 twice, at the top of page 2
  t.backend.keys({key::Enter, key::Enter});
  PrintResultList(t.program());

  const auto& jobs = t.fake.printer.jobs;
  ASSERT_EQ(jobs.size(), 2u);
  std::vector<int> first = range(1, 53);
  first.push_back(53);
  EXPECT_EQ(placesOn(jobs[0]), first);
  // The loop adds 54 once more, so the list begins 54, 54, 55 and has eight lines.
  std::vector<int> second = {54};
  for (int p = 54; p <= 60; ++p) second.push_back(p);
  EXPECT_EQ(placesOn(jobs[1]), second);
}

TEST(ResultList, StartPlaceAndGapsInThePlaces) {
  struct Case {
    std::vector<int> places;
    const char* typed;  // replaces the field's "1"
    std::vector<int> printed;
  };
  // Printing starts at the typed place or, if nobody holds it, at the next one held: 3 in a list
  // of 1, 2, 4 begins with 4. Empty and 0 both mean from the start. The last case also shows that
  // the order is by place and not by store position.
  const Case cases[] = {
      {range(1, 120), "100", range(100, 120)},  // one page, no question
      {{1, 2, 4}, "", {1, 2, 4}},               // an empty field starts at 1
      {{1, 2, 4}, "0", {1, 2, 4}},
      {{1, 2, 4}, "3", {4}},
      {{3, 0, 1, 0, 2}, "1", {1, 2, 3}},  // unplaced records never print
  };
  for (const Case& c : cases) {
    TestProgram t;
    prepare(t);
    for (const int p : c.places) placed(t, p, "N");
    // Del takes away the preset 1 first; without it "100" would not be the whole content of the
    // field.
    t.backend.key(key::Del).type(c.typed).key(key::Enter);
    PrintResultList(t.program());
    ASSERT_EQ(t.fake.printer.jobs.size(), 1u) << c.typed;
    EXPECT_EQ(placesOn(t.fake.printer.jobs[0]), c.printed) << c.typed;
    EXPECT_TRUE(t.questions().empty());
  }
}

TEST(ResultList, NoAtQuestion8EndsAfterThePage) {
  TestProgram t;
  prepare(t);
  fillPlaced(t, 120);
  // ESC answers No, and places 54..120 stay unprinted.
  t.backend.keys({key::Enter, key::Esc});
  PrintResultList(t.program());
  ASSERT_EQ(t.fake.printer.jobs.size(), 1u);
  EXPECT_EQ(placesOn(t.fake.printer.jobs[0]), range(1, 53));
  EXPECT_EQ(t.questions(), (std::vector<int>{ask::NextPage}));
  EXPECT_EQ(t.console.windowDepth(), 0);
}

TEST(ResultList, ADeviceErrorEndsThePrintingAfterThePage) {
  for (const std::size_t failing : {1u, 2u}) {
    TestProgram t;
    // The same program on a printer that runs out of paper with page `failing`.
    test::PaperOutPrinter printer(t.fake.errors, failing);
    platform::Host host{t.clock, t.fake.errors, t.fake.disk, t.fake.files, printer, t.fake.shell};
    Program program(t.console, host);
    setText(program.store.header.TITEL, "Volkslauf");
    // The records are written straight into the store of the second program, so the count has to
    // be set by hand afterwards.
    for (int p = 1; p <= 120; ++p) {
      ParticipantRecord& r = program.store.record(p);
      setText(r.NAME, "N");
      r.PLATZ = static_cast<std::int16_t>(p);
    }
    program.store.count = 120;
    // Enough input for both rounds: with page 1 failing, OK and the message use two, with page 2
    // the question needs a third. The rest stays unread.
    t.backend.keys({key::Enter, key::Enter, key::Enter, key::Enter});
    PrintResultList(program);
    ASSERT_EQ(printer.jobs.size(), failing);
    EXPECT_EQ(printer.jobs.back().bytes.back(), 12) << "the page still ends with its form feed";
    EXPECT_EQ(t.messages(), (std::vector<int>{msg::PrinterOutOfPaper}));
    // With page 2 failing, question 8 came once, between the pages; with page 1 failing it never
    // came.
    EXPECT_EQ(t.questions().size(), failing - 1) << "no question after the failed page";
    EXPECT_EQ(t.console.windowDepth(), 0);
  }
}

TEST(ResultList, AnErrorLeftFromAnEarlierJobIsShownBeforeAndEndsNothing) {
  TestProgram t;
  prepare(t);
  fillPlaced(t, 60);
  // The spooler refused the previous job; the port reports it only now.
  t.fake.errors.record(msg::GeneralFailure);
  // One ENTER each for the prompt, the old error's message and question 8.
  t.backend.keys({key::Enter, key::Enter, key::Enter});
  PrintResultList(t.program());
  EXPECT_EQ(t.messages(), (std::vector<int>{msg::GeneralFailure}));
  // 60 places fill two pages, and both print although an error was pending at the start.
  EXPECT_EQ(t.fake.printer.jobs.size(), 2u);
  EXPECT_EQ(t.questions(), (std::vector<int>{ask::NextPage}));
}

TEST(ResultList, StartPlaceAboveTheHighestShowsMessage45AndKeepsThePrompt) {
  TestProgram t;
  prepare(t);
  fillPlaced(t, 120);
  // 121: message 45; OK again on the value kept: message 45 again; then
  // the prompt is left.
  t.backend.key(key::Del).type("121").key(key::Enter).key(key::Enter);
  // The first ENTER closes the message, the second presses OK with 121 still in the field, the
  // third closes the second message.
  t.backend.key(key::Enter).key(key::Enter).key(key::Esc);
  PrintResultList(t.program());
  EXPECT_EQ(t.messages(), (std::vector<int>{msg::NoSuchPrintCriterion, msg::NoSuchPrintCriterion}));
  EXPECT_TRUE(t.fake.printer.all().empty());
  EXPECT_EQ(t.console.windowDepth(), 0);
}

TEST(ResultList, PrinterNotReadyShowsMessage38ThenPrintsOnceReady) {
  TestProgram t;
  prepare(t);
  fillPlaced(t, 10);
  t.fake.printer.statusByte = 0xD0;
  // The printer comes on line while message 38 is shown.
  t.backend.beforeRead = [&](std::size_t remaining) {
    // Five inputs are queued. With two remaining, OK has been pressed and the dialog is about to
    // read the ENTER that closes message 38, so the status changes exactly then. The last ENTER is
    // a new OK, which finds the printer ready and the 7 still in the field.
    if (remaining == 2) t.fake.printer.statusByte = platform::kPrinterReady;
  };
  t.backend.key(key::Del).type("7").key(key::Enter).key(key::Enter).key(key::Enter);
  PrintResultList(t.program());
  EXPECT_EQ(t.messages(), (std::vector<int>{msg::PrinterNotReady}));
  ASSERT_EQ(t.fake.printer.jobs.size(), 1u);
  EXPECT_EQ(placesOn(t.fake.printer.jobs[0]), range(7, 10));
}

TEST(ResultList, ThePromptOnScreen) {
  TestProgram t({.keepFrames = true});
  t.expectScriptToRunOutInDialog();  // reads the screen where the input ran out
  prepare(t);
  fillPlaced(t, 3);
  t.console.screen().fill({0, 0, 79, 24}, 'x', 7);
  PrintResultList(t.program());  // no input: left with ESC
  const ui::Screen& f = t.backend.endFrame;
  EXPECT_EQ(t.endText(22, 8, 37), "╒" + std::string() + [] {
    // The line character takes several bytes in UTF-8, so it is appended 35 times instead of using
    // the fill constructor for a single char. With the two corners that makes the 37 columns from
    // 22 to 58.
    std::string s;
    for (int i = 0; i < 35; ++i) s += "═";
    return s;
  }() + "╕");
  EXPECT_EQ(t.endText(22, 16, 1), "╘");
  EXPECT_EQ(t.endText(58, 16, 1), "╛");
  EXPECT_EQ(t.endText(22, 12, 1), "│");
  EXPECT_EQ(t.endText(24, 10, 20), "Drucke Ergebnisliste");
  EXPECT_EQ(t.endText(24, 12, 26), "ab Gesamtplatz Nr. : [1  ]");
  EXPECT_EQ(t.endText(22, 14, 2), "├─");
  EXPECT_EQ(t.endText(57, 14, 2), "─┤");
  EXPECT_EQ(t.endText(33, 15, 22), "<  OK  >   < Abbruch >");
  EXPECT_EQ(f.attr(40, 12), 112);
  // "ab Gesamtplatz Nr. : [" is 22 characters from column 24, so the three-place field starts at
  // 46.
  EXPECT_EQ(t.backend.endCursor, (ui::Cursor{46, 12, true}));
  EXPECT_EQ(t.console.windowDepth(), 0);
  EXPECT_EQ(t.text(22, 8, 1), "x") << "the screen beneath comes back";
  EXPECT_TRUE(t.fake.printer.all().empty());
}

TEST(ResultList, ClicksOnTheButtonsAndTheField) {
  {
    // A click in the field, typing there, then "<  OK  >".
    TestProgram t({.keepFrames = true});
    prepare(t);
    fillPlaced(t, 20);
    // The field starts at column 46 with its 1; the click at 47 puts the cursor behind it, and the
    // 5 makes 15.
    t.backend.click(47, 12).type("5").click(36, 15);
    PrintResultList(t.program());
    ASSERT_EQ(t.fake.printer.jobs.size(), 1u);
    EXPECT_EQ(placesOn(t.fake.printer.jobs[0]), range(15, 20));
    EXPECT_TRUE(t.backend.everShown(33, 15, "<  OK  >", 7)) << "the button is shown pressed";
  }
  {
    TestProgram t({.keepFrames = true});
    prepare(t);
    fillPlaced(t, 20);
    t.backend.click(50, 15);
    PrintResultList(t.program());
    EXPECT_TRUE(t.fake.printer.all().empty());
    // The pressed look is gone again when the prompt closes, so it can only be found in the kept
    // frames.
    EXPECT_TRUE(t.backend.everShown(44, 15, "< Abbruch >", 7));
    EXPECT_EQ(t.console.windowDepth(), 0);
  }
  {
    TestProgram t;
    prepare(t);
    fillPlaced(t, 20);
    t.backend.key(key::CtrlC);
    PrintResultList(t.program());
    EXPECT_TRUE(t.fake.printer.all().empty());
  }
}

TEST(ResultList, WithoutTheCommandsTheSameTextGoesOut) {
  std::vector<std::uint8_t> withCommands;
  // The run with commands must come first, as it supplies the text for the second one.
  for (const bool commands : {true, false}) {
    TestProgram t;
    setText(t->store.header.TITEL, "Volkslauf");
    if (commands) setListCommands(t->printing.profile);
    fillPlaced(t, 5);
    t.backend.key(key::Enter);
    PrintResultList(t.program());
    ASSERT_EQ(t.fake.printer.jobs.size(), 1u);
    const auto& job = t.fake.printer.jobs[0];
    if (commands) {
      // text() gives the job without its command bytes, which is what the other run must send as
      // its whole content.
      withCommands = job.text();
    } else {
      EXPECT_EQ(job.bytes, withCommands);
      EXPECT_EQ(std::count(job.command.begin(), job.command.end(), true), 0);
    }
  }
}

TEST(ResultList, F6RunsItOnlyWithSomebodyPlaced) {
  TestProgram t;
  prepare(t);
  t.addRecord(1, "Unplatziert");
  // Nobody is placed yet, so the command must do nothing; no input is queued for a prompt either.
  Dispatch(t.program(), cmd::ResultList);
  EXPECT_TRUE(t.fake.printer.all().empty());
  placed(t, 1, "Erster");
  t.backend.key(key::Enter);
  // Checked after the placing, as the key belongs to the command that somebody placed makes
  // available.
  ASSERT_EQ(CommandForKey(t.program(), key::F(6)), cmd::ResultList);
  Dispatch(t.program(), cmd::ResultList);
  EXPECT_EQ(t.fake.printer.jobs.size(), 1u);
}

}  // namespace
}  // namespace zrk
