// The report: its condensed-print bracket with the questions and messages
// of a profile that lacks its commands, the bytes of a page, the paging and
// the end of the printing however it ends.
#include "printing/report_list.h"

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
using test::setCommand;
using test::TestProgram;

const std::string kRule = test::ruleOf(0, 156);
const std::string kHeading =
    " Stnr   Name                 Vorname         Straße               PLZ-Ort              Land   JG   Kl./Rang     "
    "Verein               MA KR   Zeit       Pl. \n\r";

// BERICHT <1B 0F>, RESET <1B 40>, besides the list commands.
void condensedCommands(TestProgram& t) {
  setCommand(t->printing.profile, 4, "BERICHT", {27, 15});
  setCommand(t->printing.profile, 5, "RESET", {27, 64});
}

// All names share the prefix "Ab", so they form one group, and the group prints in store order:
// Ab2 comes before Ab10, which an order by text would reverse.
void fill(TestProgram& t, int n) {
  for (int i = 1; i <= n; ++i) t.addRecord(i, "Ab" + std::to_string(i));
}

TEST(Report, BytesOfThePagesInCondensedPrint) {
  TestProgram t;
  test::prepareListEvent(t);
  condensedCommands(t);
  ParticipantRecord& maier = t.addRecord(12, "Maier", 2);
  setText(maier.VORNAME, "Hans");
  setText(maier.STRASSE, "Hauptstr. 5");
  setText(maier.ORT, "12345 Nordheim");
  setText(maier.LAND, "D");
  maier.JG = 1960;
  setText(maier.KLASSE, "M 35");
  maier.KLPLATZ = 1;
  setText(maier.VEREIN, "LG Nord");
  maier.MA = 3;
  setText(maier.KRIT, "A");
  setText(maier.ZEIT, "0:35:12,4");
  // Mahler would come first by name and by start number, but the page expected below has Maier
  // first: within the prefix "Ma" the store order holds. The fields left unset print as blanks or
  // 0.
  t.addRecord(7, "Mahler");
  t.addRecord(3, "L");  // one letter: no prefix
  // One ENTER for the prompt is enough, as both condensed commands exist and nothing is asked.
  t.backend.key(key::Enter);
  PrintReport(t.program());

  const auto& jobs = t.fake.printer.jobs;
  ASSERT_EQ(jobs.size(), 2u) << "the page, then the reset as a job of its own";
  // In the marked text a run of command bytes stands in one pair of brackets. BERICHT goes out
  // directly before the heading's own commands, so the heading's "<" is cut off and the two runs
  // are joined.
  const std::string heading = test::markedPageHeading(kRule, kHeading, false);
  EXPECT_EQ(marked(jobs[0]),
            "<1B 0F " + heading.substr(1) +
                "   12;  Maier                Hans           ;Hauptstr. 5         ;12345 Nordheim      ;D     ;1960;"
                "AK-M 35    1;LG Nord             ;3 ;A   ;0:35:12,4 ;  2\n\r"
                "    7;  Mahler                              ;                    ;                    ;      ;   0;"
                "AK-        0;                    ;0 ;    ;          ;  0\n\r\f");
  EXPECT_EQ(marked(jobs[1]), "<1B 40>");
  EXPECT_TRUE(t.questions().empty());
  EXPECT_TRUE(t.messages().empty());
}

TEST(Report, WithoutBerichtQuestion9FirstAndWithoutResetMessage47) {
  TestProgram t({.keepFrames = true});
  test::prepareListEvent(t);
  fill(t, 3);
  // OK: question 9, No: back in the prompt; OK: question 9, yes: the page;
  // then message 47.
  t.backend.keys({key::Enter, key::Esc, key::Enter, key::Enter, key::Enter});
  PrintReport(t.program());
  // Asked twice because No only leads back to the prompt; the answer is not remembered for the
  // next OK.
  EXPECT_EQ(t.questions(), (std::vector<int>{ask::CondensedPrint, ask::CondensedPrint}));
  EXPECT_EQ(t.messages(), (std::vector<int>{msg::PrinterReset}));
  // Only the page: without RESET there are no bytes for a second job, and message 47 takes its
  // place.
  ASSERT_EQ(t.fake.printer.jobs.size(), 1u);
  EXPECT_EQ(firstWords(linesBelow(t.fake.printer.jobs[0], kRule)), (std::vector<std::string>{"1;", "2;", "3;"}));
  EXPECT_TRUE(t.backend.everShown(32, 12, "Drucke Bericht!"));
  EXPECT_EQ(t.console.windowDepth(), 0);
  EXPECT_TRUE(t.scriptUsedExactly());
}

TEST(Report, No9AtTheFirstPromptPrintsNothing) {
  TestProgram t;
  test::prepareListEvent(t);
  fill(t, 3);
  // OK, No at question 9, then ESC to leave the prompt that comes back.
  t.backend.keys({key::Enter, key::Esc, key::Esc});
  PrintReport(t.program());
  EXPECT_EQ(t.questions(), (std::vector<int>{ask::CondensedPrint}));
  EXPECT_TRUE(t.messages().empty()) << "nothing printed, nothing to reset";
  EXPECT_TRUE(t.fake.printer.all().empty());
}

TEST(Report, PagesOf53AndTheResetAfterNoAtQuestion8) {
  TestProgram t;
  test::prepareListEvent(t);
  condensedCommands(t);
  fill(t, 120);
  // OK prints 1..53, yes prints 54..106, and No leaves 107..120 unprinted. The condensed print is
  // on by then, so the reset must still follow as the third job.
  t.backend.keys({key::Enter, key::Enter, key::Esc});
  PrintReport(t.program());
  const auto& jobs = t.fake.printer.jobs;
  ASSERT_EQ(jobs.size(), 3u);
  EXPECT_EQ(linesBelow(jobs[0], kRule).size(), 53u);
  EXPECT_EQ(firstWords(linesBelow(jobs[1], kRule)).front(), "54;") << "the same prefix goes on";
  EXPECT_EQ(linesBelow(jobs[1], kRule).size(), 53u);
  EXPECT_TRUE(marked(jobs[1]).starts_with("<1B 45>   Volkslauf")) << "no SEITE, no second BERICHT";
  EXPECT_EQ(marked(jobs[2]), "<1B 40>");
  EXPECT_EQ(t.questions(), (std::vector<int>{ask::NextPage, ask::NextPage}));
}

TEST(Report, TheResetFollowsADeviceError) {
  TestProgram t;
  // This printer runs out of paper with its first job.
  test::PaperOutPrinter printer(t.fake.errors, 1);
  // The host takes the fakes of the test program except for the printer. The second program runs
  // on the same console, so the script and the recorded messages are still those of t.
  platform::Host host{t.clock, t.fake.errors, t.fake.disk, t.fake.files, printer, t.fake.shell};
  Program program(t.console, host);
  condensedCommands(t);
  // The commands were set in the profile of t, but the report runs in the second program and reads
  // that one's own profile.
  program.printing.profile = t->printing.profile;
  // 60 records need a second page, so the missing question 8 shows that the error ended the
  // printing and not a lack of records.
  for (int i = 1; i <= 60; ++i) {
    setText(program.store.record(i).NAME, "Ab");
    program.store.count = static_cast<std::int16_t>(i);
  }
  // One ENTER for the prompt and one for the paper message.
  t.backend.keys({key::Enter, key::Enter});
  PrintReport(program);
  // The failed page and the reset, which is sent although the printer has just reported an error.
  ASSERT_EQ(printer.jobs.size(), 2u);
  EXPECT_EQ(marked(printer.jobs[1]), "<1B 40>");
  EXPECT_EQ(t.messages(), (std::vector<int>{msg::PrinterOutOfPaper}));
  EXPECT_TRUE(t.questions().empty());
}

// A printer with a driver prints the report landscape at a pitch that fits
// it and never gets the condensed commands: nothing is asked, nothing reset.
TEST(Report, OnAPrinterWithADriverNeitherQuestion9NorMessage47AndEveryPageIsWide) {
  // Run with and without BERICHT and RESET in the profile: the outcome must be the same, so the
  // printer decides and not the profile.
  for (const bool withCommands : {false, true}) {
    TestProgram t;
    test::prepareListEvent(t);
    // The event name reappears in the title of every job, followed by the page number from 1.
    t.name("26STADT");
    if (withCommands) condensedCommands(t);
    fill(t, 60);
    // Marks the printer as one that takes no command bytes.
    t.fake.printer.commandsTaken = false;
    t.backend.keys({key::Enter, key::Enter});  // OK on the prompt, yes at question 8
    PrintReport(t.program());
    EXPECT_EQ(t.questions(), (std::vector<int>{ask::NextPage})) << withCommands;
    EXPECT_TRUE(t.messages().empty()) << withCommands;
    const auto& jobs = t.fake.printer.jobs;
    ASSERT_EQ(jobs.size(), 2u) << "the two pages, no reset job";
    for (std::size_t page = 0; page < jobs.size(); ++page) {
      EXPECT_EQ(jobs[page].ticket.width, platform::LineWidth::Columns160);
      EXPECT_EQ(jobs[page].ticket.title, "26STADT Bericht " + std::to_string(page + 1));
    }
    EXPECT_TRUE(t.scriptUsedExactly());
  }
}

}  // namespace
}  // namespace zrk
