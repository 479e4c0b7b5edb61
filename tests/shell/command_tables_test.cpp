// The commands as the main screen offers them: every key binding with the
// store states that decide it, the conditions under which a command runs,
// and the clicks on the main screen that stand for commands.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "app/command_code.h"
#include "app/menu_table.h"
#include "app/program.h"
#include "shell/command_loop.h"
#include "shell/command_tables.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::TestProgram;

// A store state: records, and how many of them are placed.
struct State {
  int records;
  int placed;
};
constexpr State kEmpty{0, 0}, kOne{1, 0}, kTwo{2, 0}, kPlaced{2, 1}, kFull{900, 0};

void fill(TestProgram& t, State s) {
  for (int i = 1; i <= s.records; ++i) t.addRecord(i, "A", i <= s.placed ? i : 0);
}

TEST(KeyMap, EveryBindingOfTheMainScreenInTheStatesThatDecideIt) {
  constexpr std::optional<int> none;
  struct Case {
    int key;
    State state;
    std::optional<int> command;
  };
  const Case cases[] = {
      {key::CtrlC, kEmpty, cmd::Quit},
      {key::F(9), kEmpty, cmd::Open},
      {key::F(8), kEmpty, none},
      {key::F(8), kOne, cmd::Save},
      {key::alt('S'), kEmpty, none},
      {key::alt('S'), kOne, cmd::Save},
      {key::alt('L'), kEmpty, cmd::Save},
      {key::alt('L'), kOne, none},
      {key::ShiftF(9), kEmpty, cmd::Save},
      {key::ShiftF(9), kOne, none},
      {key::F(1), kEmpty, cmd::NewEntries},
      {key::alt('M'), kOne, cmd::NewEntries},
      {key::F(2), kEmpty, none},
      {key::F(2), kOne, cmd::EditEntry},
      {key::alt('E'), kEmpty, none},
      {key::alt('E'), kOne, cmd::EditEntry},
      {key::CtrlO, kEmpty, none},
      {key::CtrlO, kOne, cmd::DeleteEntry},
      {key::alt('O'), kEmpty, none},
      {key::alt('O'), kOne, cmd::DeleteEntry},
      {key::F(5), kOne, none},
      {key::F(5), kTwo, cmd::Find},
      {key::alt('G'), kOne, none},
      {key::alt('G'), kTwo, cmd::Find},
      {key::F(7), kEmpty, cmd::Title},
      {key::alt('T'), kEmpty, cmd::Title},
      {key::F(3), kEmpty, cmd::TimeList},
      {key::alt('Z'), kEmpty, cmd::TimeList},
      {key::F(4), kEmpty, cmd::Settings},
      {key::F(6), kTwo, none},
      {key::F(6), kPlaced, cmd::ResultList},
      {key::alt('K'), kEmpty, cmd::IndexCard},
      {key::CtrlD, kEmpty, cmd::DirectMerge},
      {key::CtrlX, kEmpty, cmd::Correction},
      {key::CtrlQ, kEmpty, cmd::PrinterSetup},
      {key::alt('Q'), kEmpty, cmd::PrinterSetup},
      {key::AltF(10), kEmpty, cmd::DosShell},
      {key::Tab, kEmpty, cmd::ClockDisplay},
      {key::CtrlF(1), kEmpty, cmd::ColourScheme1},
      {key::CtrlF(2), kEmpty, cmd::ColourScheme2},
      {key::CtrlF(3), kEmpty, cmd::ColourScheme3},
      {key::CtrlF(4), kEmpty, cmd::ColourScheme4},
      {key::CtrlF(5), kEmpty, cmd::ColourScheme5},
      // Keys that page or colour the menu part are no commands.
      {key::CtrlF(6), kEmpty, none},
      {key::PgDn, kPlaced, none},
      {key::Home, kTwo, none},
      {key::alt('D'), kEmpty, none},  // opens the Datei menu in the menu bar
  };
  for (const Case& c : cases) {
    TestProgram t;
    fill(t, c.state);
    EXPECT_EQ(CommandForKey(t.program(), c.key), c.command)
        << "key " << c.key << " with " << c.state.records << " records, " << c.state.placed << " placed";
  }
}

// No two rows claim the same code, and every menu item has its row, so that
// the menu states and the dispatch know every command.
TEST(CommandTables, OneRowPerCommandAndOneForEveryMenuItem) {
  const CommandTables tables = ProgramCommands();
  std::multiset<int> codes;
  tables.forEach([&](const CommandRow& row) { codes.insert(row.code); });
  for (const int code : codes) EXPECT_EQ(codes.count(code), 1u) << code;
  for (const MenuEntry& entry : menuEntries())
    if (!entry.isTitle() && !entry.isSeparator()) {
      EXPECT_NE(tables.find(entry.code), nullptr) << entry.code;
    }
}

// The conditions on the store under which each command runs at all, from
// the menu as well as from a key.
TEST(CommandTables, EachCommandRunsOnlyWhenItsConditionHolds) {
  struct Case {
    int code;
    Need need;
  };
  const Case cases[] = {
      {cmd::SaveAs, Need::Records},          {cmd::Link, Need::RoomForLink},
      {cmd::Series, Need::Records},          {cmd::NewEntries, Need::Nothing},
      {cmd::EditEntry, Need::Current},       {cmd::DeleteEntry, Need::TwoRecords},
      {cmd::Find, Need::Records},            {cmd::Correction, Need::Placed},
      {cmd::IndexCard, Need::Records},       {cmd::Report, Need::Records},
      {cmd::ResultList, Need::Placed},       {cmd::ClassList, Need::Placed},
      {cmd::NumberList, Need::Records},      {cmd::AlphaList, Need::Records},
      {cmd::TeamResult, Need::Placed},       {cmd::MergeEditor, Need::Records},
      {cmd::AutoPlacing, Need::Records},     {cmd::ManualPlacing, Need::Records},
      {cmd::ExportResults, Need::Placed},    {cmd::ExportClasses, Need::Placed},
      {cmd::ExportNumbers, Need::Records},   {cmd::ExportAlpha, Need::Records},
      {cmd::ExportTeams, Need::Placed},      {cmd::ExportSdf, Need::Records},
      {cmd::ExportDbf, Need::Records},       {cmd::DirectMerge, Need::Records},
      {cmd::EditFromField, Need::Current},   {cmd::New, Need::Nothing},
      {cmd::Open, Need::Nothing},            {cmd::Save, Need::Nothing},
      {cmd::Quit, Need::Nothing},            {cmd::Title, Need::Nothing},
      {cmd::TimeList, Need::Nothing},        {cmd::StartStopwatch, Need::Nothing},
      {cmd::SetTime, Need::Nothing},         {cmd::SetDate, Need::Nothing},
      {cmd::PrinterSetup, Need::Nothing},    {cmd::AgeClasses, Need::Nothing},
  };
  const CommandTables tables = ProgramCommands();
  for (const Case& c : cases) {
    const CommandRow* row = tables.find(c.code);
    ASSERT_NE(row, nullptr) << c.code;
    EXPECT_EQ(row->need, c.need) << c.code;
  }
  struct StateCase {
    Need need;
    State unmet, met;
  };
  const StateCase states[] = {
      {Need::Records, kEmpty, kOne},     {Need::TwoRecords, kOne, kTwo},
      {Need::Placed, kTwo, kPlaced},     {Need::RoomForEntry, kFull, kOne},
      {Need::RoomForLink, kEmpty, kOne}, {Need::NoRecords, kOne, kEmpty},
  };
  for (const StateCase& s : states) {
    TestProgram unmet, met;
    fill(unmet, s.unmet);
    fill(met, s.met);
    EXPECT_FALSE(NeedMet(unmet->store, s.need)) << static_cast<int>(s.need);
    EXPECT_TRUE(NeedMet(met->store, s.need)) << static_cast<int>(s.need);
  }
  TestProgram t;
  fill(t, {890, 0});
  EXPECT_FALSE(NeedMet(t->store, Need::RoomForLink));
}

// A command whose condition fails does nothing: the Save-as dialog does not
// open on an empty store; with a record it does (and ESC leaves it).
TEST(CommandTables, AnUnmetConditionLeavesTheScreenAlone) {
  TestProgram empty;
  empty.startUp();
  const std::string before = empty.screenDump();
  Dispatch(empty.program(), cmd::SaveAs);
  EXPECT_EQ(empty.screenDump(), before);
  EXPECT_EQ(empty.console.windowDepth(), 0);

  TestProgram one;
  one.startUp();
  fill(one, kOne);
  bool dialogOpened = false;
  one.backend.beforeRead = [&](std::size_t) { dialogOpened = dialogOpened || one.console.windowDepth() > 0; };
  one.backend.key(key::Esc);
  Dispatch(one.program(), cmd::SaveAs);
  EXPECT_TRUE(dialogOpened);
  EXPECT_EQ(one.console.windowDepth(), 0);
}

// The file name in the title line saves the event; the halves of the status
// line stand for the index card and the direct merge print.
TEST(MainScreenClicks, TheTitleLineFileNameSaves) {
  TestProgram t;
  t.startUp();
  fill(t, kOne);
  t.name("LAUF");
  t.backend.click(40, 1);
  RunCommandLoop(t.program());
  EXPECT_TRUE(t.dir.readFile("LAUF.ZRK").has_value());
}

}  // namespace
}  // namespace zrk
