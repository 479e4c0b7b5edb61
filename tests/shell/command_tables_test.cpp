// The commands as the main screen offers them: every key binding with the
// store states that decide it, the conditions under which a command runs,
// and the clicks on the main screen that stand for commands.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <type_traits>

#include "app/command_code.h"
#include "app/menu_table.h"
#include "app/program.h"
#include "app/status_line.h"
#include "base/cp437.h"
#include "app/command_loop.h"
#include "shell/command_tables.h"
#include "support/test_program.h"
#include "ui/key_label.h"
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
      {key::CtrlF(6), kEmpty, cmd::MenuColours1},
      {key::CtrlF(10), kEmpty, cmd::MenuColours5},
      {key::Home, kTwo, cmd::FirstRecord},
      {key::End, kTwo, cmd::LastRecord},
      {key::Up, kTwo, cmd::PreviousRecord},
      {key::Down, kTwo, cmd::NextRecord},
      {key::PgUp, kPlaced, cmd::PreviousPlace},
      {key::PgDn, kPlaced, cmd::NextPlace},
      {key::CtrlHome, kPlaced, cmd::FirstPlace},
      {key::CtrlEnd, kPlaced, cmd::HighestPlace},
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
// Whether a command dispatched in a store state does anything at all: reads
// input, draws, prints, or shows a box.
bool commandRuns(int code, State state) {
  TestProgram t;
  t.expectScriptToRunOutInDialog();
  t.startUp();
  fill(t, state);
  DrawStatusLine(t.program());
  const std::string before = t.screenDump();
  bool read = false;
  t.backend.beforeRead = [&](std::size_t) { read = true; };
  Dispatch(t.program(), code);
  return read || t.screenDump() != before || !t.fake.printer.all().empty() || !t.messages().empty() ||
         !t.questions().empty();
}

TEST(CommandTables, EachCommandRunsOnlyWhenItsConditionHolds) {
  constexpr std::optional<State> always;
  struct Case {
    int code;
    std::optional<State> refused;  // a state in which the command does nothing
    State runs;                    // one in which it runs, once it is built
  };
  const Case cases[] = {
      {cmd::SaveAs, kEmpty, kOne},        {cmd::Link, kEmpty, kOne},          {cmd::Series, kEmpty, kOne},
      {cmd::EditEntry, kEmpty, kOne},     {cmd::EditFromField, kEmpty, kOne}, {cmd::DeleteEntry, kOne, kTwo},
      {cmd::Find, kEmpty, kOne},          {cmd::Correction, kTwo, kPlaced},   {cmd::IndexCard, kEmpty, kOne},
      {cmd::Report, kEmpty, kOne},        {cmd::ResultList, kTwo, kPlaced},   {cmd::ClassList, kTwo, kPlaced},
      {cmd::NumberList, kEmpty, kOne},    {cmd::AlphaList, kEmpty, kOne},     {cmd::TeamResult, kTwo, kPlaced},
      {cmd::MergeEditor, kEmpty, kOne},   {cmd::AutoPlacing, kEmpty, kOne},   {cmd::ManualPlacing, kEmpty, kOne},
      {cmd::ExportResults, kTwo, kPlaced}, {cmd::ExportClasses, kTwo, kPlaced}, {cmd::ExportNumbers, kEmpty, kOne},
      {cmd::ExportAlpha, kEmpty, kOne},   {cmd::ExportTeams, kTwo, kPlaced},  {cmd::ExportSdf, kEmpty, kOne},
      {cmd::ExportDbf, kEmpty, kOne},     {cmd::DirectMerge, kEmpty, kOne},
      // These run in any state, the empty store too.
      {cmd::NewEntries, always, kEmpty},  {cmd::Open, always, kEmpty},        {cmd::Title, always, kEmpty},
      {cmd::TimeList, always, kEmpty},    {cmd::StartStopwatch, always, kEmpty}, {cmd::SetTime, always, kEmpty},
      {cmd::SetDate, always, kEmpty},     {cmd::PrinterSetup, always, kEmpty}, {cmd::AgeClasses, always, kEmpty},
  };
  const CommandTables tables = ProgramCommands();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "command " << c.code);
    const CommandRow* row = tables.find(c.code);
    ASSERT_NE(row, nullptr);
    if (c.refused) {
      EXPECT_FALSE(commandRuns(c.code, *c.refused));
    }
    if (row->run) {
      EXPECT_TRUE(commandRuns(c.code, c.runs));
    }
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

// The keys of the main screen as the README's table lists them: the first
// column of each row after "### Keys of the main screen", "A, B" for two
// keys and "Strg_F1 … Strg_F5" for a run of them.
std::set<std::string> readmeMainScreenKeys() {
  std::ifstream readme(std::string(ZRK_SOURCE_DIR) + "/README.md");
  std::set<std::string> keys;
  std::string line;
  bool inSection = false;
  while (std::getline(readme, line)) {
    if (line.rfind("### ", 0) == 0) inSection = line == "### Keys of the main screen";
    if (!inSection || line.rfind("| ", 0) != 0 || line.rfind("| Key |", 0) == 0) continue;
    const std::string cell = line.substr(2, line.find(" |", 2) - 2);
    std::size_t start = 0;
    while (start <= cell.size()) {
      const std::size_t comma = std::min(cell.find(", ", start), cell.size());
      const std::string key = cell.substr(start, comma - start);
      const std::size_t run = key.find(" … ");
      if (run == std::string::npos) {
        keys.insert(key);
      } else {
        const std::string first = key.substr(0, run), last = key.substr(run + std::string(" … ").size());
        const std::size_t digits = first.find_last_not_of("0123456789") + 1;
        const std::string prefix = first.substr(0, digits);
        for (int n = std::stoi(first.substr(digits)); n <= std::stoi(last.substr(digits)); ++n)
          keys.insert(prefix + std::to_string(n));
      }
      start = comma + 2;
    }
  }
  return keys;
}

TEST(MainScreenKeys, TheReadmeTableNamesExactlyTheKeysOfTheRows) {
  std::set<std::string> rowKeys;
  ProgramCommands().forEach([&](const CommandRow& row) {
    for (const KeyBinding& binding : row.keys)
      if (binding.key != 0) rowKeys.insert(ui::KeyLabel(binding.key));
  });
  const std::set<std::string> readme = readmeMainScreenKeys();
  ASSERT_FALSE(readme.empty()) << "no table under \"### Keys of the main screen\" in README.md";
  for (const std::string& key : rowKeys) EXPECT_TRUE(readme.count(key)) << key << " is bound but not in the README";
  for (const std::string& key : readme) EXPECT_TRUE(rowKeys.count(key)) << key << " is in the README but bound by no row";
}

// A menu item's key is the first key of its command's row, right-aligned at
// the menu's width; the mail merge names the direct merge's key in brackets.
TEST(MenuKeys, AnItemShowsTheKeyOfItsRow) {
  const auto entry = [](int code) {
    for (const MenuEntry& e : menuEntries())
      if (e.code == code) return e;
    return MenuEntry{};
  };
  constexpr CommandRow kMoved[] = {
      {.code = cmd::Open, .keys = {{{key::ShiftF(2)}, {key::F(9)}}}},
      {.code = cmd::DirectMerge, .keys = {{{key::alt('W')}}}},
  };
  const CommandTables moved{std::span<const CommandRow>(kMoved)};
  EXPECT_EQ(menuItemText(entry(cmd::Open), moved), "^Vorhandene Datei öffnen Shift_F2"_cp);
  EXPECT_EQ(menuItemText(entry(cmd::MergeEditor), moved), "Serien^druck ...  (Alt_W)");
  const CommandTables program = ProgramCommands();
  EXPECT_EQ(menuItemText(entry(cmd::Open), program), "^Vorhandene Datei öffnen  F9"_cp);
  EXPECT_EQ(menuItemText(entry(cmd::MergeEditor), program), "Serien^druck ... (Strg_D)");
  EXPECT_EQ(menuItemText(entry(cmd::IndexCard), program), "^Karteikarte        Alt_K");
  EXPECT_EQ(menuItemText(entry(cmd::Report), program), "^Bericht");
}

// Up to eight tables, one for each subsystem; a ninth is not dropped at run
// time but refused when the program is built.
using Table = std::span<const CommandRow>;
static_assert(std::is_constructible_v<CommandTables, Table, Table, Table, Table, Table, Table, Table, Table>);
static_assert(!std::is_constructible_v<CommandTables, Table, Table, Table, Table, Table, Table, Table, Table, Table>);

}  // namespace
}  // namespace zrk
