/*
 * Drives the team scoring dialog with scripted keys and clicks and checks the screen, the messages
 * and questions, and the printed pages. TeamDialog puts runners into the program's store; the
 * script must be queued before TeamScoringDialog is called, because the call returns only when the
 * dialog is left. Where a test checks scriptUsedExactly, a prompt too many or too few shows up as
 * a script that does not fit. After OK, question 12 precedes the men's table and question 13 the
 * women's.
 */
#include "scoring/team_scoring_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printing/print_fixture.h"
#include "scoring/team_fixture.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::Finisher;
using test::TestProgram;

struct TeamDialog {
  TestProgram t;

  TeamDialog() { test::setListCommands(t->printing.profile); }
  // Appends to what the store already holds and sets the title that heads the printed pages.
  void finishers(std::initializer_list<Finisher> list) {
    EventStore& store = t->store;
    for (const Finisher& f : list) test::appendFinisher(store, f);
    setText(store.header.TITEL, "Stadtlauf");
  }
  // `teams` men's teams 1, 2, ... of three, team n's runners 40:00 + n s.
  void mensTeams(int teams) {
    setText(t->store.header.TITEL, "Stadtlauf");
    int place = 0;
    for (int n = 1; n <= teams; ++n)
      for (int m = 0; m < 3; ++m) {
        // The seconds are padded to two digits, so the pattern holds for up to 59 teams. Higher
        // team numbers are slower, so team n also gets rank n: team 2 totals 3 × 40:02.
        const std::string time = "0:40:" + std::string(n < 10 ? "0" : "") + std::to_string(n);
        test::appendFinisher(t->store, {++place, n, "M", time});
        setText(t->store.record(t->store.count).ZEIT, time);
      }
  }
  std::vector<std::string> jobs() const {
    std::vector<std::string> out;
    // Control bytes become visible: marked() spells out printer commands such as <1B 45>, and the
    // CP437 glyphs ◙, ♪ and ♀ stand for LF, CR and form feed.
    for (const auto& job : t.fake.printer.jobs) out.push_back(cp437::toUtf8(test::marked(job)));
    return out;
  }
};

// Printed lines end in LF CR, the reverse of the CR LF in the list file.
std::string rule() {
  std::string out = " ";
  for (int i = 0; i < 75; ++i) out += "═";
  return out + "◙♪";
}

TEST(TeamScoringDialog, ShowsTimeScoringChosenAndLeavesTheScreenAsItWas) {
  TeamDialog d;
  d.mensTeams(1);
  // A copy taken before the dialog opens, to be compared with the screen after it closes.
  const ui::Screen before = d.t.console.screen();
  d.t.backend.keys({key::Esc});
  TeamScoringDialog(d.t.program());
  // The last frame drawn still shows the open dialog, while the console's screen has already been
  // restored.
  const ui::Screen& s = d.t.backend.lastFrame();
  const auto at = [&](int col, int row, int n) { return cp437::toUtf8(s.text(col, row, n)); };
  EXPECT_EQ(at(22, 8, 1), "╒");
  EXPECT_EQ(at(58, 16, 1), "╛");
  EXPECT_EQ(at(24, 10, 27), "Drucke Mannschaftenergebnis");
  EXPECT_EQ(at(24, 12, 31), "Zeit- [X] bzw. Punktwertung [ ]");
  // Columns 24 and 39 hold the Z and the P, the letters of Alt_Z and Alt_P. They stand out with
  // attribute 7 from the rest of the text in 112.
  EXPECT_EQ(s.attr(24, 12), 7);
  EXPECT_EQ(s.attr(39, 12), 7);
  EXPECT_EQ(s.attr(25, 12), 112);
  EXPECT_EQ(at(22, 14, 37), "├" + [] { std::string r; for (int i = 0; i < 35; ++i) r += "─"; return r; }() + "┤");
  EXPECT_EQ(at(33, 15, 22), "<  OK  >   < Abbruch >");
  EXPECT_EQ(d.t.console.screen().cells(), before.cells());
  EXPECT_TRUE(d.t.fake.printer.jobs.empty());
  EXPECT_TRUE(d.t.questions().empty());
}

// TAB switches between the two modes, so pressing it twice returns to time scoring. The points box
// covers columns 52 to 54, but a click on its closing bracket at 54 does not choose it.
TEST(TeamScoringDialog, ChoosesTheModeByKeysAndClicks) {
  struct Case {
    std::string_view name;
    void (*script)(ui::HeadlessBackend&);
    std::string_view boxes;  // at columns 30 and 52
  };
  const Case cases[] = {
      {"Alt_P", [](ui::HeadlessBackend& b) { b.key(key::alt('P')); }, "[ ][X]"},
      {"Alt_P, Alt_Z", [](ui::HeadlessBackend& b) { b.keys({key::alt('P'), key::alt('Z')}); }, "[X][ ]"},
      {"TAB", [](ui::HeadlessBackend& b) { b.key(key::Tab); }, "[ ][X]"},
      {"TAB TAB", [](ui::HeadlessBackend& b) { b.keys({key::Tab, key::Tab}); }, "[X][ ]"},
      {"a click into the points box", [](ui::HeadlessBackend& b) { b.click(53, 12); }, "[ ][X]"},
      {"points, then a click into the time box", [](ui::HeadlessBackend& b) { b.key(key::Tab).click(31, 12); },
       "[X][ ]"},
      {"a click beside the box", [](ui::HeadlessBackend& b) { b.click(54, 12); }, "[X][ ]"},
  };
  for (const Case& c : cases) {
    TeamDialog d;
    d.mensTeams(1);
    c.script(d.t.backend);
    // These scripts never close the dialog. They run out while it is open, and endText reads the
    // boxes as they stood at that moment.
    d.t.expectScriptToRunOutInDialog();
    TeamScoringDialog(d.t.program());
    EXPECT_EQ(d.t.endText(30, 12, 3) + d.t.endText(52, 12, 3), c.boxes) << c.name;
    EXPECT_TRUE(d.t.fake.printer.jobs.empty()) << c.name;
  }
}

TEST(TeamScoringDialog, WithoutTeamsShowsMessage52AndCloses) {
  TeamDialog d;
  // One runner has a place but no team, the other a team but no place; neither counts for a team.
  d.finishers({{1, 0, "M", "0:40:00"}, {0, 5, "M", ""}});
  d.t.backend.keys({key::Enter, key::Enter});  // OK, then closes message 52
  TeamScoringDialog(d.t.program());
  EXPECT_TRUE(d.t.scriptUsedExactly());
  EXPECT_EQ(d.t.messages(), std::vector<int>{52});
  EXPECT_TRUE(d.t.fake.printer.jobs.empty());
}

TEST(TeamScoringDialog, APrinterThatIsNotReadyKeepsTheDialogOpen) {
  TeamDialog d;
  d.mensTeams(1);
  d.t.fake.printer.statusByte = 0x10;
  // The final Esc is used only if the dialog is still open after the message; otherwise it would
  // be left over in the script.
  d.t.backend.keys({key::Enter, key::Enter, key::Esc});  // OK, closes message 38, leaves
  TeamScoringDialog(d.t.program());
  EXPECT_TRUE(d.t.scriptUsedExactly());
  EXPECT_EQ(d.t.messages(), std::vector<int>{38});
  EXPECT_TRUE(d.t.questions().empty());
  EXPECT_TRUE(d.t.fake.printer.jobs.empty());
}

TEST(TeamScoringDialog, PrintsThePointsTablesWithTheBoldLineForNoTeam) {
  TeamDialog d;
  // Only Ast has TV Süd; the others keep the default LG Nord. The printed team takes the club of
  // its first finisher, and its points are 1 + 4 + 2 = 7.
  d.finishers({{1, 5, "M", "0:30:00", 1, "Ast", "TV Süd"}, {2, 5, "M", "0:31:00", 4, "Bein"},
               {3, 5, "M", "0:32:00", 2, "Cord"}});
  // Alt_P, OK; question 12 OK, question 13 OK.
  d.t.backend.keys({key::alt('P'), key::Enter, key::Enter, key::Enter});
  TeamScoringDialog(d.t.program());
  EXPECT_TRUE(d.t.scriptUsedExactly());
  EXPECT_EQ(d.t.questions(), (std::vector<int>{12, 13}));
  const std::string head = "<1B 43 00 48 1B 45>   Stadtlauf◙♪<1B 46>◙♪" + rule() +
                           "  Platz  Verein" + std::string(47, ' ') + "Gesamtpunkte  ◙♪" + rule() + "<1B 45>◙♪";
  std::string men = head + "  Mannschaftenwertung Herren:◙♪<1B 46>◙♪";
  men += "   1. TV Süd" + std::string(50, ' ') + "   7 Pkt.◙♪";
  men += "      Ast 1; Bein 4; Cord 2◙♪◙♪♀";
  const std::string women = head + "  Mannschaftenwertung Damen:◙♪<1B 46>◙♪" +
                            "<1B 45>  Es konnte keine Damen-Mannschaft zugeordnet werden!◙♪<1B 46>♀";
  EXPECT_EQ(d.jobs(), (std::vector<std::string>{men, women}));
}

// A page holds 17 teams, and question 8 comes before the next one. Refusing it ends the men's
// table only: question 13 for the women's table still follows. The first page ends with a form
// feed in both cases.
TEST(TeamScoringDialog, EighteenTeamsPrintSeventeenThenAskForTheNextPage) {
  for (const bool nextPage : {true, false}) {
    TeamDialog d;
    d.mensTeams(18);
    // OK; question 12 OK; question 8 OK or Abbruch; question 13 Abbruch.
    d.t.backend.keys({key::Enter, key::Enter, nextPage ? key::Enter : key::Esc, key::Esc});
    TeamScoringDialog(d.t.program());
    EXPECT_TRUE(d.t.scriptUsedExactly());
    EXPECT_EQ(d.t.questions(), (std::vector<int>{12, 8, 13}));
    const std::vector<std::string> jobs = d.jobs();
    ASSERT_EQ(jobs.size(), nextPage ? 2u : 1u);
    EXPECT_NE(jobs[0].find("  17. LG Nord"), std::string::npos);
    EXPECT_EQ(jobs[0].find("  18. "), std::string::npos);
    EXPECT_TRUE(jobs[0].ends_with("♀"));
    if (!nextPage) continue;
    // The second page repeats the heading and goes on with rank 18.
    EXPECT_TRUE(jobs[1].starts_with("<1B 43 00 48 1B 45>   Stadtlauf")) << jobs[1];
    EXPECT_NE(jobs[1].find("  18. LG Nord"), std::string::npos);
    EXPECT_EQ(jobs[1].find("  17. "), std::string::npos);
  }
}

// Messages and questions are numbered separately, so message 12 here is not question 12. Both
// pages of the men's table report the fault, and neither stops the run.
TEST(TeamScoringDialog, APrinterFaultOnAPageIsShownAndThePrintGoesOn) {
  TeamDialog d;
  d.mensTeams(18);
  d.t.fake.printer.failEnd = true;
  // OK; question 12 OK; message 12 closed; question 8 OK; message 12 closed; question 13 Abbruch.
  d.t.backend.keys({key::Enter, key::Enter, key::Enter, key::Enter, key::Enter, key::Esc});
  TeamScoringDialog(d.t.program());
  EXPECT_TRUE(d.t.scriptUsedExactly());
  EXPECT_EQ(d.t.messages(), (std::vector<int>{12, 12}));
  EXPECT_EQ(d.t.questions(), (std::vector<int>{12, 8, 13}));
}

TEST(TeamScoringDialog, ClickingAbbruchOrStrgCLeaves) {
  for (const bool click : {true, false}) {
    TeamDialog d;
    d.mensTeams(1);
    if (click)
      d.t.backend.click(44, 15);
    else
      d.t.backend.key(key::CtrlC);
    TeamScoringDialog(d.t.program());
    EXPECT_TRUE(d.t.scriptUsedExactly()) << click;
    EXPECT_TRUE(d.t.questions().empty()) << click;
  }
}

}  // namespace
}  // namespace zrk
