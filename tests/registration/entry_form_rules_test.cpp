// The entry form's rules without a screen: start numbers, years, manual
// classes, the movement tables of both modes and what an unchanged field keeps.
#include <gtest/gtest.h>

#include <memory>

#include "base/cp437.h"
#include "registration/entry_form_rules.h"
#include "ui/keys.h"

namespace zrk {
namespace {

// Only the key is set; the event's type keeps its default, which the step functions treat as a key
// press.
ui::Event keyEvent(int code) {
  ui::Event e;
  e.key = code;
  return e;
}

// Zones count from 0 and fields from 1, so zone 8 means field 9. The screen position goes along
// because the step works out the column inside the field from it.
ui::Event zoneEvent(int zone, int col, int row) {
  ui::Event e;
  e.type = ui::Event::Type::Zone;
  e.zone = zone;
  e.col = col;
  e.row = row;
  return e;
}

// A click that met no zone, so only the position is set.
ui::Event clickEvent(int col, int row) {
  ui::Event e;
  e.type = ui::Event::Type::Click;
  e.col = col;
  e.row = row;
  return e;
}

// The number is compared with the other records up to count, leaving out record k itself.
// Otherwise a record could not keep its own number when its field is left.
TEST(StartNumberRule, TooHighTakenAndFree) {
  auto store = std::make_unique<EventStore>();
  store->count = 3;
  store->record(1).STNR = 17;
  // Two records share 0, the number of an entry that has none yet, so several of them must be able
  // to stand side by side.
  store->record(2).STNR = 0;
  store->record(3).STNR = 0;
  struct Case {
    int k, number;
    StartNumberCheck expected;
  };
  const Case cases[] = {
      {3, 29999, StartNumberCheck::Ok},     {3, 30000, StartNumberCheck::TooHigh},
      {3, 99999, StartNumberCheck::TooHigh}, {3, 3, StartNumberCheck::Ok},
      {3, 0, StartNumberCheck::Ok},          // 0 is never taken, though record 2 holds it
      {3, 17, StartNumberCheck::Taken},      {1, 17, StartNumberCheck::Ok},  // its own number
      {2, 18, StartNumberCheck::Ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "record " << c.k << " number " << c.number);
    EXPECT_EQ(CheckStartNumber(*store, c.k, c.number), c.expected);
  }
  // Edit mode: the last record counts like any other.
  store->record(3).STNR = 21;
  EXPECT_EQ(CheckStartNumber(*store, 1, 21), StartNumberCheck::Taken);
  EXPECT_EQ(CheckStartNumber(*store, 3, 21), StartNumberCheck::Ok);
  // Records past count do not count.
  store->record(4).STNR = 55;
  EXPECT_EQ(CheckStartNumber(*store, 3, 55), StartNumberCheck::Ok);
}

// Both ends of the range belong to it: 1900 and the current year are valid, 1899 and 1996 are not.
// The offered year only has to lift values below 1900 to a usable start for typing.
TEST(BirthYearRule, RangeAndOfferedYear) {
  EXPECT_TRUE(BirthYearValid(1900, 1995));
  EXPECT_TRUE(BirthYearValid(1995, 1995));
  EXPECT_FALSE(BirthYearValid(1899, 1995));
  EXPECT_FALSE(BirthYearValid(1996, 1995));
  EXPECT_FALSE(BirthYearValid(0, 1995));
  EXPECT_EQ(BirthYearOffered(0), 1900);
  EXPECT_EQ(BirthYearOffered(-5), 1900);
  EXPECT_EQ(BirthYearOffered(1961), 1961);
}

// Ctrl with F1 to F10 gives 1 to 10 for M and 30 more for W, so F10 gives 40. Alt-H gives 29 or
// 30. With another sex letter these keys give 0, as does a key that chooses no class.
TEST(ManualClassRule, KeysBySexAndSteps) {
  struct Case {
    int key;
    char sex;
    int index, expected;
  };
  // The two steps end differently from a plain wrap: going down from 58 leads to 0, while going up
  // from 0 stays at 0.
  const Case cases[] = {
      {key::CtrlF(1), 'M', 17, 1},  {key::CtrlF(10), 'M', 0, 10}, {key::CtrlF(1), 'W', 0, 31},
      {key::CtrlF(10), 'W', 5, 40}, {key::CtrlF(3), 'X', 5, 0},   {key::alt('H'), 'M', 3, 29},
      {key::alt('H'), 'W', 3, 30},  {key::alt('H'), '\0', 3, 0},
      {key::CtrlPgDn, 'M', 29, 30},  // the steps do not look at the sex
      {key::CtrlPgDn, 'M', 0, 1},   {key::CtrlPgDn, 'W', 57, 58}, {key::CtrlPgDn, 'W', 58, 0},
      {key::CtrlPgUp, 'M', 2, 1},   {key::CtrlPgUp, 'M', 1, 0},   {key::CtrlPgUp, 'M', 0, 0},
      {key::F(1), 'M', 5, 0},       {key::Tab, 'M', 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << " sex " << c.sex << " index " << c.index);
    EXPECT_EQ(ManualClassIndex(c.key, c.sex, c.index), c.expected);
  }
  EXPECT_EQ(FunctionKeyNumber(key::F(1)), 1);
  EXPECT_EQ(FunctionKeyNumber(key::F(10)), 10);
  // 0 means that the key is not of the asked kind; F1 with Shift must not pass for F1.
  EXPECT_EQ(FunctionKeyNumber(key::ShiftF(1)), 0);
  EXPECT_EQ(AltFunctionKeyNumber(key::AltF(4)), 4);
  EXPECT_EQ(AltFunctionKeyNumber(key::F(4)), 0);
}

TEST(FormFields, KindsWidthsAndPlaces) {
  struct Case {
    int field;
    ui::InputKind kind;
    int col, row, width;
  };
  using K = ui::InputKind;
  // Fields 5 and 6 share row 9: field 5 covers columns 35 to 54 and field 6 starts at 56, so
  // widening the first by more than one column would make them overlap.
  const Case cases[] = {
      {1, K::Digits, 35, 4, 5},  {2, K::Text, 35, 6, 20},  {3, K::Text, 35, 7, 15}, {4, K::Text, 35, 8, 20},
      {5, K::Text, 35, 9, 20},   {6, K::Text, 56, 9, 6},   {7, K::Sex, 35, 11, 1},  {8, K::Digits, 35, 12, 4},
      {9, K::Text, 35, 15, 20},  {10, K::Digits, 35, 16, 2}, {11, K::Text, 35, 17, 4},
      {12, K::Time, 35, 19, 10}, {13, K::Digits, 35, 20, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // The second argument has no part in what is checked here; only kind, place and width are
    // compared.
    const ui::Field f = ScreenField(c.field, 47);
    EXPECT_EQ(f.kind, c.kind);
    EXPECT_EQ(f.col, c.col);
    EXPECT_EQ(f.row, c.row);
    EXPECT_EQ(f.width, c.width);
  }
}

// The points lie on the edges: LAND covers 56 to 61 and PLATZ 35 to 37, while 55 is the first
// column behind NAME.
TEST(FormZones, NewEntryModeAndEditMode) {
  const ui::ZoneSet n = NewEntryZones();
  EXPECT_EQ(n.find(35, 4), 0);
  EXPECT_EQ(n.find(61, 9), 5);   // LAND
  EXPECT_EQ(n.find(37, 20), 12); // PLATZ
  EXPECT_EQ(n.find(79, 3), form::kScrollBarZone);
  EXPECT_EQ(n.find(79, 21), form::kScrollBarZone);
  EXPECT_EQ(n.find(40, 1), form::kFileNameZone);
  EXPECT_EQ(n.find(0, 24), form::kStatusLineZone);
  EXPECT_EQ(n.find(79, 0), form::kMenuRowZone);
  EXPECT_EQ(n.find(55, 6), std::nullopt);  // beside NAME
  const ui::ZoneSet e = EditZones();
  EXPECT_EQ(e.find(38, 12), 7);
  // The status line is no zone in edit mode, so a click there arrives as a plain click, which ends
  // the mode.
  EXPECT_EQ(e.find(0, 24), std::nullopt);
}

using Kind = FormStep::Kind;

// One line of a movement table: the field being left, the event that ended it and the step that
// must follow.
struct StepCase {
  const char* name;
  int field;
  ui::Event ended;
  FormStep expected;
};

// New entries use fields 1 to 11 and stop at both ends. Of the keys here only ENTER on 11
// completes the record; Down stays there. A click on VEREIN at column 38 gives 38 - 35 = 3 as the
// column inside the field.
TEST(NewEntryMovement, FollowsItsTable) {
  const StepCase cases[] = {
      {"ENTER on 1", 1, keyEvent(key::Enter), {Kind::GoTo, 2}},
      {"ENTER on 10", 10, keyEvent(key::Enter), {Kind::GoTo, 11}},
      {"ENTER on 11 completes", 11, keyEvent(key::Enter), {Kind::Complete}},
      {"Down", 4, keyEvent(key::Down), {Kind::GoTo, 5}},
      {"Down stops at 11", 11, keyEvent(key::Down), {Kind::GoTo, 11}},
      {"Up", 4, keyEvent(key::Up), {Kind::GoTo, 3}},
      {"Up stops at 1", 1, keyEvent(key::Up), {Kind::GoTo, 1}},
      {"PgUp", 7, keyEvent(key::PgUp), {Kind::GoTo, 1}},
      {"PgDn", 2, keyEvent(key::PgDn), {Kind::GoTo, 11}},
      {"ESC", 5, keyEvent(key::Esc), {Kind::Leave}},
      {"Strg_C", 5, keyEvent(key::CtrlC), {Kind::Leave}},
      {"TAB", 2, keyEvent(key::Tab), {Kind::Again}},
      {"F1", 3, keyEvent(key::F(1)), {Kind::Again}},
      {"click on VEREIN, column 3", 2, zoneEvent(8, 38, 15), {Kind::GoTo, 9, 3, true}},
      {"click on KRIT", 2, zoneEvent(10, 35, 17), {Kind::GoTo, 11, 0, true}},
      {"click on ZEIT does nothing", 2, zoneEvent(11, 36, 19), {Kind::Again}},
      {"click on PLATZ does nothing", 2, zoneEvent(12, 36, 20), {Kind::Again}},
      {"click on the scroll bar", 2, zoneEvent(form::kScrollBarZone, 79, 8), {Kind::Again}},
      {"click on the file name", 2, zoneEvent(form::kFileNameZone, 38, 1), {Kind::Again}},
      {"click on the status line", 2, zoneEvent(form::kStatusLineZone, 3, 24), {Kind::Leave}},
      {"click on the menu row", 2, zoneEvent(form::kMenuRowZone, 3, 0), {Kind::Leave}},
      {"click elsewhere", 2, clickEvent(5, 5), {Kind::Again}},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole step is compared, so the column and the click mark that a line leaves out must
    // have their default values.
    EXPECT_EQ(NewEntryStep(c.field, c.ended), c.expected);
  }
}

// Edit mode has 13 fields and wraps at both ends, unlike new entries. For a placed record sex and
// year, fields 7 and 8, are skipped in both directions, so 6 and 9 become neighbours.
TEST(EditMovement, FollowsItsTableAndPassesOverSexAndYearWhenPlaced) {
  struct Case {
    const char* name;
    int field;
    ui::Event ended;
    bool placed;
    FormStep expected;
  };
  const Case cases[] = {
      {"ENTER on 12", 12, keyEvent(key::Enter), false, {Kind::GoTo, 13}},
      {"ENTER on 13 ends", 13, keyEvent(key::Enter), false, {Kind::Leave}},
      {"Down wraps 13 to 1", 13, keyEvent(key::Down), false, {Kind::GoTo, 1}},
      {"Up wraps 1 to 13", 1, keyEvent(key::Up), false, {Kind::GoTo, 13}},
      {"PgUp", 9, keyEvent(key::PgUp), false, {Kind::GoTo, 1}},
      {"PgDn", 2, keyEvent(key::PgDn), false, {Kind::GoTo, 13}},
      {"ESC", 4, keyEvent(key::Esc), false, {Kind::Leave}},
      {"Strg_C", 4, keyEvent(key::CtrlC), false, {Kind::Leave}},
      {"TAB", 4, keyEvent(key::Tab), false, {Kind::Again}},
      {"unplaced: ENTER on 6 goes to 7", 6, keyEvent(key::Enter), false, {Kind::GoTo, 7}},
      {"unplaced: Up from 9 goes to 8", 9, keyEvent(key::Up), false, {Kind::GoTo, 8}},
      {"placed: ENTER on 6 goes to 9", 6, keyEvent(key::Enter), true, {Kind::GoTo, 9}},
      {"placed: Down on 6 goes to 9", 6, keyEvent(key::Down), true, {Kind::GoTo, 9}},
      {"placed: Up from 9 goes to 6", 9, keyEvent(key::Up), true, {Kind::GoTo, 6}},
      {"placed: Up from 1 to 13", 1, keyEvent(key::Up), true, {Kind::GoTo, 13}},
      {"click on a field starts anew there", 3, zoneEvent(7, 37, 12), false, {Kind::Restart, 8, 2, true}},
      {"click elsewhere ends", 3, clickEvent(10, 2), false, {Kind::Leave}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EditStep(c.field, c.ended, c.placed), c.expected);
  }
}

// The comparison is between the stored text as its field would show it and the text the editor
// returns. If they agree, the form can keep the stored bytes, even those the field could not show.
TEST(UnchangedField, WhatTheFieldShowedInItsStoredForm) {
  using K = ui::InputKind;
  EXPECT_TRUE(TextLeftAsShown(K::Text, 20, "Meier", "Meier"));
  EXPECT_FALSE(TextLeftAsShown(K::Text, 20, "Meier", "Maier"));
  // Trailing blanks a damaged file brought: the editor drops them.
  EXPECT_TRUE(TextLeftAsShown(K::Text, 20, "Meier  ", "Meier"));
  // Longer than the field: shown cut.
  EXPECT_TRUE(TextLeftAsShown(K::Text, 20, "ABCDEFGHIJKLMNOPQRSTU", "ABCDEFGHIJKLMNOPQRST"));
  // The sex field shows its letter in upper case, so "X" coming back for a stored "x" is no
  // change.
  EXPECT_TRUE(TextLeftAsShown(K::Sex, 1, "x", "X"));
  EXPECT_FALSE(TextLeftAsShown(K::Sex, 1, "x", "W"));
  EXPECT_TRUE(TextLeftAsShown(K::Time, 10, "1:02 ,5", "1:02,5"));

  EXPECT_EQ(NumberAsShown(0, 2), 0);
  EXPECT_EQ(NumberAsShown(7, 2), 7);
  // A number too wide for its field is cut to its first digits, so 123 in two columns shows 12. A
  // minus sign is not shown either, which turns -5 into 5.
  EXPECT_EQ(NumberAsShown(123, 2), 12);
  EXPECT_EQ(NumberAsShown(-5, 5), 5);
  EXPECT_EQ(NumberAsShown(29999, 5), 29999);
}

// Valid columns run from 0 to one less than the width. Column 4 of a field four wide already lies
// behind it and falls back to 0, as a negative one does.
TEST(StartColumn, InsideTheFieldElseItsStart) {
  EXPECT_EQ(StartColumn(3, 4), 3);
  EXPECT_EQ(StartColumn(4, 4), 0);
  EXPECT_EQ(StartColumn(-1, 4), 0);
  EXPECT_EQ(StartColumn(0, 1), 0);
}

}  // namespace
}  // namespace zrk
