/*
 * Plays scripted keys and clicks into a headless backend and checks what the menu bar makes of
 * them: the event returned, the help codes reported and the cells on the screen. Input is queued
 * first; one nextEvent call then reads it, handling highlight moves and menu changes itself, until
 * there is an event for the caller. The pull-down is closed again by then, so its looks are
 * checked on screen copies taken inside the help callback.
 */
#include "ui/menu_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp437.h"
#include "ui/headless_backend.h"
#include "ui/keys.h"

namespace zrk::ui {
namespace {

// All different, so every look can be told apart.
constexpr MenuAttributes kAttrs = {0x1E, 0x1F, 0x4E, 0x4F, 0x13, 0x30, 0x3E, 0x5F, 0x5E, 0x37, 0x3F};

Attr look(MenuAttr which) { return kAttrs[which]; }

// The members are declared in the order they depend on each other: the console refers to the
// backend and the bar to the console. helps and shots grow together, so shots[i] is the screen at
// the moment helps[i] was reported.
struct MenuBarTest : ::testing::Test {
  HeadlessBackend backend;
  Console console{backend};
  MenuBar bar{console};
  std::vector<int> helps;
  std::vector<Screen> shots;  // the screen as each help call found it

  MenuBarTest() {
    // The ^ marks the next letter as the hot key and is not drawn. Items and separators go into
    // the menu added last.
    bar.addMenu("^Datei"_cp, 0);
    bar.addItem("^Neu"_cp, 1);
    bar.addItem("Ö^ffnen"_cp, 2);
    bar.addSeparator(3);
    bar.addItem("^Beenden"_cp, 4);
    bar.addMenu("^Bearbeiten"_cp, 20);
    bar.addItem("Neue ^Meldungen"_cp, 21);
    bar.addItem("Meldung ^editieren"_cp, 22);
    bar.addSeparator(23);
    bar.addItem("^Gehe zu"_cp, 24);
    bar.addMenu("E^xport"_cp, 40);
    bar.addItem("^Ergebnisliste"_cp, 41);
    bar.addItem("^Startliste"_cp, 42);
    bar.addMenu("^Einstellungen"_cp, 60);
    bar.addItem("^Zeit"_cp, 61);
    bar.setAttributes(kAttrs);
    // Alt+E would otherwise open Einstellungen, whose hot key is E; reserved, it reaches the
    // caller as a key event.
    bar.reserveKey(key::alt('E'));
    bar.setHelpCallback([this](int code) {
      helps.push_back(code);
      shots.push_back(console.screen());
    });
  }

  // Returns the first event only; keys behind it stay queued for the next call. A sequence that
  // just closes a menu therefore ends in 'q', to give nextEvent something to return.
  AppEvent run(const std::vector<int>& keys) {
    for (const int k : keys) backend.key(k);
    return bar.nextEvent();
  }
};

TEST_F(MenuBarTest, TitlesStandLeftToRightOnTheBar) {
  bar.setEnabled(40, false);
  bar.draw();
  EXPECT_EQ(bar.menuCount(), 4);
  EXPECT_EQ(bar.titleColumn(0), 2);
  // Three blanks separate the titles: Datei fills columns 2 to 6, so Bearbeiten starts at 7 + 3 =
  // 10 and Export at 10 + 10 + 3 = 23.
  EXPECT_EQ(bar.titleColumn(1), 10);
  EXPECT_EQ(bar.titleColumn(2), 23);
  EXPECT_EQ(bar.titleColumn(3), 32);
  EXPECT_EQ(bar.titleColumn(4), -1);
  const Screen& s = console.screen();
  EXPECT_EQ(s.rowText(0), "  Datei   Bearbeiten   Export   Einstellungen" + std::string(35, ' '));
  for (int col = 0; col < kColumns; ++col) {
    Attr expected = look(kBarText);
    if (col == 2 || col == 10 || col == 32) expected = look(kBarHotKey);
    // A greyed title loses its hot key colour too: the x at column 24 looks like the rest.
    if (col >= 23 && col <= 28) expected = look(kGreyedTitle);
    EXPECT_EQ(s.attr(col, 0), expected) << col;
  }
}

// All cases run on the same bar, so they also show that no highlight carries over from the menus
// opened before.
TEST_F(MenuBarTest, KeyboardPaths) {
  using Kind = AppEvent::Kind;
  struct Case {
    const char* name;
    std::vector<int> greyed;
    std::vector<int> keys;
    Kind kind;
    int code;
  };
  const int F10 = key::F(10), Enter = key::Enter, Esc = key::Esc;
  const int Up = key::Up, Down = key::Down, Left = key::Left, Right = key::Right;
  // Enter on a title opens its menu at the first enabled item, and a second Enter chooses that
  // item; a letter or Down opens at once and needs one Enter less. F10, Left, Right, Right goes
  // from Datei round to Einstellungen, back to Datei and on to Bearbeiten, where two Enters give
  // 21.
  const Case cases[] = {
      {"F10 then ENTER opens the first menu", {}, {F10, Enter, Enter}, Kind::Command, 1},
      {"F10 then Down opens it too", {}, {F10, Down, Enter}, Kind::Command, 1},
      {"Right moves along the titles", {}, {F10, Right, Enter, Enter}, Kind::Command, 21},
      {"Left wraps to the last title", {}, {F10, Left, Enter, Enter}, Kind::Command, 61},
      {"Right wraps to the first title", {}, {F10, Left, Right, Right, Enter, Enter}, Kind::Command, 21},
      {"a title's letter without Alt", {}, {F10, 'x', Enter}, Kind::Command, 41},
      {"title letters ignore case", {}, {F10, 'B', Enter}, Kind::Command, 21},
      {"ESC leaves the bar", {}, {F10, Esc, 'q'}, Kind::Key, 'q'},
      {"other keys on the bar are ignored", {}, {F10, 'q', key::F(3), Enter, Enter}, Kind::Command, 1},
      {"Alt and a title's letter", {}, {key::alt('D'), Enter}, Kind::Command, 1},
      {"Alt and an inner letter", {}, {key::alt('X'), Enter}, Kind::Command, 41},
      {"a reserved Alt key passes", {}, {key::alt('E')}, Kind::Key, key::alt('E')},
      {"Alt without a title passes", {}, {key::alt('Q')}, Kind::Key, key::alt('Q')},
      {"plain keys pass", {}, {'q'}, Kind::Key, 'q'},
      {"function keys pass", {}, {key::F(3)}, Kind::Key, key::F(3)},
      {"Down skips separators", {}, {key::alt('D'), Down, Down, Enter}, Kind::Command, 4},
      {"Up wraps to the last item", {}, {key::alt('D'), Up, Enter}, Kind::Command, 4},
      {"Down wraps to the first item", {}, {key::alt('D'), Down, Down, Down, Enter}, Kind::Command, 1},
      {"an item's letter chooses it", {}, {key::alt('D'), 'b'}, Kind::Command, 4},
      {"item letters ignore case", {}, {key::alt('D'), 'F'}, Kind::Command, 2},
      {"Right opens the next menu", {}, {key::alt('D'), Right, Enter}, Kind::Command, 21},
      {"Left wraps to the last menu", {}, {key::alt('D'), Left, Enter}, Kind::Command, 61},
      {"Alt and a title's letter switches menus", {}, {key::alt('D'), key::alt('X'), Enter}, Kind::Command, 41},
      {"ESC closes and waits on", {}, {key::alt('D'), Esc, 'q'}, Kind::Key, 'q'},
      {"other keys in a menu are ignored", {}, {key::alt('D'), 'q', key::F(3), Enter}, Kind::Command, 1},
      {"a greyed first item is passed over", {1}, {key::alt('D'), Enter}, Kind::Command, 2},
      {"Down passes greyed items", {2}, {key::alt('D'), Down, Enter}, Kind::Command, 4},
      {"Up passes greyed items", {2}, {key::alt('D'), Down, Up, Enter}, Kind::Command, 1},
      {"a greyed item's letter does nothing", {1}, {key::alt('D'), 'n', 'b'}, Kind::Command, 4},
      {"a greyed title is not opened", {20}, {key::alt('B')}, Kind::Key, key::alt('B')},
      {"Right passes a greyed title", {20}, {F10, Right, Enter, Enter}, Kind::Command, 41},
      {"a greyed title is passed in menus", {20}, {key::alt('D'), Right, Enter}, Kind::Command, 41},
      {"F10 starts at the first enabled title", {0}, {F10, Enter, Enter}, Kind::Command, 21},
      {"nothing to choose in a greyed menu", {41, 42}, {key::alt('X'), Enter, Esc, 'q'}, Kind::Key, 'q'},
      {"F10 with every title greyed passes", {0, 20, 40, 60}, {F10}, Kind::Key, F10},
  };
  for (const Case& c : cases) {
    for (const int code : {0, 1, 2, 4, 20, 21, 22, 24, 40, 41, 42, 60, 61}) bar.setEnabled(code, true);
    for (const int code : c.greyed) bar.setEnabled(code, false);
    const AppEvent e = run(c.keys);
    EXPECT_EQ(e.kind, c.kind) << c.name;
    EXPECT_EQ(e.code, c.code) << c.name;
    // A key left over would mean the event came too early, and the next case would read it.
    EXPECT_TRUE(backend.exhausted()) << c.name << ": keys left over";
  }
}

TEST_F(MenuBarTest, EnabledFollowsSetEnabled) {
  EXPECT_TRUE(bar.enabled(22));
  bar.setEnabled(22, false);
  EXPECT_FALSE(bar.enabled(22));
  bar.setEnabled(20, false);
  EXPECT_FALSE(bar.enabled(20));
  EXPECT_FALSE(bar.enabled(3));   // a separator is never chosen
  EXPECT_FALSE(bar.enabled(99));  // nor is a code the bar does not know
}

TEST_F(MenuBarTest, HelpFollowsTheHighlight) {
  // Opening reports the first item, 1; Down gives 2, the next Down skips separator 3 and gives 4,
  // and Esc reports -1, for no highlight.
  run({key::alt('D'), key::Down, key::Down, key::Esc, 'q'});
  EXPECT_EQ(helps, (std::vector<int>{1, 2, 4, -1}));
  helps.clear();
  run({key::F(10), key::Right, key::Esc, 'q'});
  EXPECT_EQ(helps, (std::vector<int>{0, 20, -1}));  // titles have help lines too
  helps.clear();
  run({key::alt('X'), key::Enter});
  EXPECT_EQ(helps, (std::vector<int>{41, -1}));  // closed before the command runs
  helps.clear();
  bar.setEnabled(42, false);
  // With 42 greyed, 41 is the only item left, so Down and Up both come back to it and report
  // nothing.
  run({key::alt('X'), key::Down, key::Up, key::Esc, 'q'});
  EXPECT_EQ(helps, (std::vector<int>{41, -1}));  // told only when the highlight changes
  helps.clear();
  run({'q'});
  EXPECT_TRUE(helps.empty());
}

TEST_F(MenuBarTest, AnOpenMenuLooksTheWayItsItemsStand) {
  bar.setEnabled(2, false);
  bar.setEnabled(40, false);
  run({key::alt('D'), key::Down, key::Esc, 'q'});
  // With item 2 greyed, Down goes from 1 straight to 4, so the calls are 1, 4 and -1. The
  // assertion stops the test before shots is indexed.
  ASSERT_EQ(shots.size(), 3u);
  const Screen& s = shots[0];
  const std::vector<std::string> rows = {"┌─────────┐", "│ Neu     │", "│ Öffnen  │", "├─────────┤",
                                         "│ Beenden │", "└─────────┘"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(cp437::toUtf8(s.text(1, 1 + i, 11)), rows[static_cast<std::size_t>(i)]);

  EXPECT_EQ(s.attr(1, 1), look(kPullDown));
  EXPECT_EQ(s.attr(11, 4), look(kPullDown));
  EXPECT_EQ(s.attr(6, 4), look(kPullDown));
  // The selection covers the whole width inside the frame, blanks included. The greyed Öffnen
  // shows no hot key colour on its f at column 4.
  for (int col = 2; col <= 10; ++col) {
    EXPECT_EQ(s.attr(col, 2), col == 3 ? look(kSelectedItemHotKey) : look(kSelectedItem)) << col;
    EXPECT_EQ(s.attr(col, 3), look(kGreyedItem)) << col;
    EXPECT_EQ(s.attr(col, 5), col == 3 ? look(kItemHotKey) : look(kItemText)) << col;
  }
  // The drop shadow.
  EXPECT_EQ(s.attr(12, 2), kShadowAttr);
  EXPECT_EQ(s.attr(13, 7), kShadowAttr);
  EXPECT_EQ(s.attr(3, 7), kShadowAttr);
  // The open title, highlighted with a blank on either side; a greyed title.
  for (int col = 1; col <= 7; ++col)
    EXPECT_EQ(s.attr(col, 0), col == 2 ? look(kSelectedTitleHotKey) : look(kSelectedTitle)) << col;
  EXPECT_EQ(s.attr(8, 0), look(kBarText));
  EXPECT_EQ(s.attr(24, 0), look(kGreyedTitle));

  // Down moved the highlight to "Beenden".
  const Screen& moved = shots[1];
  EXPECT_EQ(moved.attr(5, 2), look(kItemText));
  EXPECT_EQ(moved.attr(3, 2), look(kItemHotKey));
  EXPECT_EQ(moved.attr(5, 5), look(kSelectedItem));
  EXPECT_EQ(moved.attr(3, 5), look(kSelectedItemHotKey));
}

TEST_F(MenuBarTest, ClosingAMenuBringsBackTheScreen) {
  // Each row gets its own letter and attribute, so a cell restored from the wrong row or not at
  // all shows up in the comparison.
  for (int row = 1; row < kRows; ++row) console.write(0, row, std::string(kColumns, static_cast<char>('a' + row)), row);
  bar.draw();
  const Screen before = console.screen();
  run({key::alt('D'), key::Right, key::Right, key::Esc, 'q'});
  EXPECT_EQ(console.screen().cells(), before.cells());
  run({key::alt('B'), key::Enter});
  EXPECT_EQ(console.screen().cells(), before.cells());
  EXPECT_EQ(console.windowDepth(), 0);
}

TEST_F(MenuBarTest, APullDownAtTheRightEdgeKeepsItsShadowOnTheScreen) {
  MenuBar wide(console);
  wide.setAttributes(kAttrs);
  wide.setHelpCallback([this](int code) {
    helps.push_back(code);
    shots.push_back(console.screen());
  });
  for (int m = 0; m < 3; ++m) {
    wide.addMenu(std::string("^") + std::string(20, static_cast<char>('A' + m)), 20 * m);
    wide.addItem(std::string(30, 'x'), 20 * m + 1);
  }
  // Two titles of 20 letters, each followed by 3 blanks: 2 + 2 * 23 = 48.
  EXPECT_EQ(wide.titleColumn(2), 48);
  backend.keys({key::alt('C'), key::Esc, 'q'});
  wide.nextEvent();
  ASSERT_FALSE(shots.empty());
  // 30 letters plus 4 columns for blanks and frame make 34. Started at column 47, like the title's
  // highlight, the box would end at 80, off the screen; it moves left to 44..77, which leaves 78
  // and 79 for the shadow.
  EXPECT_EQ(cp437::toUtf8(shots[0].text(44, 1, 1)), "┌");
  EXPECT_EQ(cp437::toUtf8(shots[0].text(77, 1, 1)), "┐");
  EXPECT_EQ(shots[0].attr(79, 3), kShadowAttr);
}

TEST_F(MenuBarTest, AMenuWithoutItemsStandsForItsTitle) {
  MenuBar single(console);
  single.addItem("^Lost"_cp, 5);  // before any menu: nowhere to go
  single.addMenu("^Info"_cp, 120);
  EXPECT_FALSE(single.enabled(5));
  backend.keys({key::alt('I'), key::Enter});
  const AppEvent e = single.nextEvent();
  EXPECT_EQ(e.kind, AppEvent::Kind::Command);
  // With no item to choose, the title's own code comes back as the command.
  EXPECT_EQ(e.code, 120);
  EXPECT_EQ(console.windowDepth(), 0);
}

TEST_F(MenuBarTest, MouseOnTitlesAndItems) {
  // "Bearbeiten" spans columns 9..20 with its highlight; its pull-down runs
  // from column 9 to 29, items on rows 2, 3, (separator 4), 5.
  backend.click(15, 0).click(12, 3);
  AppEvent e = bar.nextEvent();
  EXPECT_EQ(e.kind, AppEvent::Kind::Command);
  EXPECT_EQ(e.code, 22);
  EXPECT_TRUE(backend.exhausted());  // the release was waited for
  EXPECT_FALSE(console.buttonDown());

  // The highlight's blank before the title counts as the title. Separator,
  // frame and the title already open do nothing.
  backend.click(9, 0).click(12, 4).click(9, 2).key(key::Down).click(15, 0).key(key::Enter);
  // Down moves the highlight from 21 to 22. Had the press on the open title opened the menu
  // afresh, the highlight would be back on 21 and Enter would return that.
  e = bar.nextEvent();
  EXPECT_EQ(e.kind, AppEvent::Kind::Command);
  EXPECT_EQ(e.code, 22);

  // A press on another title switches menus.
  backend.key(key::alt('D')).click(25, 0).key(key::Enter);
  EXPECT_EQ(bar.nextEvent().code, 41);

  // A greyed item is not chosen.
  bar.setEnabled(22, false);
  backend.click(15, 0).click(12, 3).key(key::Esc).key('q');
  // The press leaves the menu open, so Esc is used up closing it. Had the menu closed already, Esc
  // itself would be the event returned.
  EXPECT_EQ(bar.nextEvent().code, 'q');
}

TEST_F(MenuBarTest, MouseElsewhere) {
  // The later presses at 45, 12 hit this zone on purpose: an open menu or an active bar must take
  // them without a Zone event.
  console.pushZones(ZoneSet().add(5, Rect{40, 12, 50, 12}));

  // On the main screen: a zone gives its number, other places nothing, and
  // the gap between two titles is no title.
  backend.click(60, 20).click(8, 0).click(45, 12);
  // The first two presses yield no event, so one call reads all three. Column 8 lies between the
  // highlights of Datei, 1 to 7, and Bearbeiten, from 9.
  AppEvent e = bar.nextEvent();
  EXPECT_EQ(e.kind, AppEvent::Kind::Zone);
  EXPECT_EQ(e.code, 5);
  EXPECT_EQ(e.col, 45);
  EXPECT_EQ(e.row, 12);

  // A press outside an open menu only closes it.
  backend.key(key::alt('B')).click(45, 12).key('q');
  e = bar.nextEvent();
  EXPECT_EQ(e.kind, AppEvent::Kind::Key);
  EXPECT_EQ(e.code, 'q');
  EXPECT_EQ(console.windowDepth(), 0);

  // On the bar activated by F10: a press elsewhere leaves it, one on a title opens it.
  backend.key(key::F(10)).click(45, 12).key('q');
  EXPECT_EQ(bar.nextEvent().code, 'q');
  backend.key(key::F(10)).click(33, 0).key(key::Enter);
  EXPECT_EQ(bar.nextEvent().code, 61);

  // A greyed title does not open.
  bar.setEnabled(20, false);
  backend.click(15, 0).key('q');
  EXPECT_EQ(bar.nextEvent().code, 'q');
}

TEST_F(MenuBarTest, TheEndOfInputClosesTheMenu) {
  backend.key(key::alt('D'));
  const AppEvent e = bar.nextEvent();
  EXPECT_EQ(e.kind, AppEvent::Kind::Key);
  // The end of input arrives as Esc. Unlike a typed Esc, which only closes the menu, it is also
  // returned, so the caller's wait ends.
  EXPECT_EQ(e.code, key::Esc);
  EXPECT_TRUE(console.inputEnded());
  EXPECT_EQ(console.windowDepth(), 0);
  EXPECT_EQ(helps.back(), -1);
}

}  // namespace
}  // namespace zrk::ui
