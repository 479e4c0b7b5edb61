// The entry form on the headless program: the start-number and year checks, copying from the previous record,
// the club and class keys, the placed-record rules, what an untouched field
// of a damaged record keeps, and the commands with their clicks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/entry_screen.h"
#include "app/menu_states.h"
#include "base/cp437.h"
#include "registration/entry_form.h"
#include "app/command_loop.h"
#include "support/input_script.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::C;
using test::Input;
using test::K;
using test::T;
using test::TestProgram;
using test::play;

// Started up with a named, empty event, so that new entries need no title.
void startNamed(TestProgram& t) {
  t.startUp();
  t.name("95LAUF");
}

// The form took every scripted input and asked for none beyond.
void expectScriptUsedExactly(const TestProgram& t) {
  EXPECT_TRUE(t.backend.exhausted());
  EXPECT_FALSE(t.backend.askedPastEnd());
}

std::string textOf(std::string_view cp) { return cp437::toUtf8(cp); }

TEST(EntryForm, StartNumberChecks) {
  struct Case {
    const char* name;
    std::vector<Input> script;
    int stored;
    std::vector<int> messages;
  };
  const Case cases[] = {
      {"29999 is accepted", {T("29999"), K(key::Esc)}, 29999, {}},
      {"3 is accepted", {T("3"), K(key::Esc)}, 3, {}},
      {"30000: message 33, cleared", {T("30000"), K(key::Enter), K(key::Enter), K(key::Esc)}, 0, {33}},
      {"99999: message 33, then 4", {T("99999"), K(key::Enter), K(key::Enter), T("4"), K(key::Esc)}, 4, {33}},
      {"a used number: message 13, cleared", {T("17"), K(key::Enter), K(key::Enter), K(key::Esc)}, 0, {13}},
      {"0 again beside another 0", {K(key::Del), K(key::Esc)}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram t;
    t.startUp();
    t.addRecord(17, "Erster");
    t.addRecord(0, "Zweiter");
    t.addRecord(5, "Dritter");
    t->store.current = 3;
    play(t.backend, c.script);
    EditEntryForm(t.program());
    EXPECT_EQ(t->store.record(3).STNR, c.stored);
    EXPECT_EQ(t.messages(), c.messages);
    EXPECT_EQ(t->store.record(1).STNR, 17);
    expectScriptUsedExactly(t);
  }
}

TEST(EntryForm, TabInTheFirstRecordCopiesTheEmptySlot) {
  TestProgram t;
  startNamed(t);
  play(t.backend, {T("17"), K(key::Enter), T("Abc"), K(key::Tab), K(key::Enter), K(key::Enter), K(key::Enter),
                   K(key::Enter), T("de"), K(key::Tab), K(key::PgDn), K(key::Up), T("7"), K(key::Tab),
                   K(key::Esc)});
  NewEntryForm(t.program());
  const ParticipantRecord& r = t->store.record(1);
  EXPECT_EQ(r.STNR, 17);
  EXPECT_EQ(text(r.NAME), "");
  EXPECT_EQ(text(r.LAND), "");
  EXPECT_EQ(r.MA, 0);
  EXPECT_EQ(t.text(35, 6, 20), std::string(20, ' '));
  EXPECT_EQ(t->store.count, 0);  // ESC dropped it
  EXPECT_EQ(t->store.current, 0);
  expectScriptUsedExactly(t);
}

// Types one whole entry: start number, surname, the year's last digits.
std::vector<Input> oneEntry(const char* stnr, const char* name, const char* yearDigits) {
  return {T(stnr),        K(key::Enter), T(name),       K(key::Enter), K(key::Enter), K(key::Enter),
          K(key::Enter), K(key::Enter), K(key::Enter), T(yearDigits),  K(key::Enter), K(key::Enter),
          K(key::Enter), K(key::Enter)};
}

// A new record starts on labels and blank fields: the defaults for sex and
// year of birth stand in the record, but show only once their field is edited.
TEST(EntryForm, ANewRecordShowsBlankFields) {
  TestProgram t;
  startNamed(t);
  ParticipantRecord& before = t.addRecord(17, "Vorher");
  setText(before.KLASSE, "M HK");
  before.KLPLATZ = 4;
  ShowRecord(t.program(), 1, true);
  std::vector<Input> script = oneEntry("5", "Eins", "70");
  script.push_back(T("6"));
  play(t.backend, script);
  NewEntryForm(t.program());
  EXPECT_EQ(t.endText(35, 4, 5), "6    ");
  for (const EntryFieldPlace& f : kEntryFields) {
    if (f.field == EntryField::STNR) continue;
    EXPECT_EQ(t.endText(f.col, f.row, f.width), std::string(static_cast<std::size_t>(f.width), ' ')) << f.row;
  }
  EXPECT_EQ(t.endText(35, 13, 5), "     ");
  EXPECT_EQ(t.endText(51, 13, 4), "    ");
  EXPECT_EQ(t.endText(18, 12, 16), "Jahrgang       :");
  EXPECT_EQ(t.endText(72, 24, 3), "3•3");
  EXPECT_EQ(t.endText(79, 21, 1), "█");
  // The record being typed held the defaults all along; the script's end dropped it.
  EXPECT_EQ(t->store.count, 2);
  EXPECT_EQ(text(t->store.record(3).GESCHLECHT), "M");
  EXPECT_EQ(t->store.record(3).JG, 1960);
}

TEST(EntryForm, EscRightAfterACompletedRecordDropsOnlyTheBlankOne) {
  TestProgram t;
  startNamed(t);
  std::vector<Input> script = oneEntry("5", "Eins", "70");
  script.push_back(K(key::Esc));
  play(t.backend, script);
  NewEntryForm(t.program());
  EXPECT_EQ(t->store.count, 1);
  EXPECT_EQ(t->store.current, 1);
  EXPECT_EQ(text(t->store.record(1).NAME), "Eins");
  EXPECT_EQ(t->store.record(1).JG, 1970);
  EXPECT_EQ(text(t->store.record(1).KLASSE), "M HK");
  expectScriptUsedExactly(t);
}

TEST(EntryForm, EnterOnKritWithoutAClassShowsMessage14) {
  TestProgram t;
  startNamed(t);
  // PgDn passes over the year of birth: no class yet.
  play(t.backend, {T("8"), K(key::PgDn), K(key::Enter), K(key::Enter), T("X"), K(key::Esc)});
  NewEntryForm(t.program());
  EXPECT_EQ(t.messages(), std::vector<int>{14});
  EXPECT_EQ(text(t->store.record(1).KRIT), "X");  // still in KRIT after the box
  EXPECT_EQ(t->store.count, 0);
  expectScriptUsedExactly(t);
}

TEST(EntryForm, TheNineHundredthRecordNeedsItsClassThenEndsTheModeWithMessage20) {
  TestProgram t;
  startNamed(t);
  for (int i = 1; i <= 899; ++i) t.addRecord(i, "Läufer");
  // Without a class even the last record is not kept: message 14 first.
  play(t.backend, {K(key::Down), T("Letzter"), K(key::PgDn), K(key::Enter), K(key::Enter), K(key::Up),
                   K(key::Up), K(key::Up), K(key::Enter), K(key::PgDn), K(key::Enter), K(key::Enter)});
  NewEntryForm(t.program());
  EXPECT_EQ(t.messages(), (std::vector<int>{14, 20}));
  EXPECT_EQ(t->store.count, 900);
  EXPECT_EQ(t->store.current, 900);
  EXPECT_EQ(text(t->store.record(900).NAME), "Letzter");
  EXPECT_EQ(text(t->store.record(900).KLASSE), "M 35");
  expectScriptUsedExactly(t);
}

TEST(EntryForm, BirthYearMustBeValidThenGivesTheClass) {
  TestProgram t;
  t.startUp();
  ParticipantRecord& r = t.addRecord(4, "Jung");
  r.JG = 1960;
  r.KLPLATZ = 3;
  setText(r.GESCHLECHT, "M");
  t->store.current = 1;
  // A click on the year's first column: the cursor stands there.
  play(t.backend, {T("1996"), K(key::Enter), K(key::Enter), T("75"), K(key::Enter), K(key::Esc)});
  EditEntryForm(t.program(), 8, 0);
  EXPECT_EQ(t.messages(), std::vector<int>{16});
  EXPECT_EQ(r.JG, 1975);
  EXPECT_EQ(r.KL_IDX, 16);  // aged 20: "M Jun"
  EXPECT_EQ(text(r.KLASSE), "M Jun");
  EXPECT_EQ(r.KLPLATZ, 0);
  EXPECT_EQ(t.text(35, 13, 5), "M Jun");
  EXPECT_EQ(t.text(51, 13, 4), "    ");
  expectScriptUsedExactly(t);
}

TEST(EntryForm, BirthYearCursorAndTheRaiseTo1900) {
  struct Case {
    const char* name;
    int cursorSetting;
    std::int16_t stored;
    const char* typed;
    int expected;
  };
  const Case cases[] = {
      {"default cursor 2 overtypes the last two digits", 2, 1960, "75", 1975},
      {"cursor 0 overtypes from the first", 0, 1960, "1982", 1982},
      {"a stored 0 is offered as 1900", 2, 0, "", 1900},
      {"a stored 1850 is offered as 1900", 3, 1850, "5", 1905},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram t;
    t.startUp();
    t->settings.birthYearCursor = static_cast<std::uint8_t>(c.cursorSetting);
    t.addRecord(4, "Jahr").JG = c.stored;
    // F2 and Down to the year: entered by key, not by a click.
    play(t.backend, {K(key::Up), K(key::Up), K(key::Up), K(key::Up), K(key::Up), K(key::Up), T(c.typed),
                     K(key::Esc)});
    EditEntryForm(t.program());
    EXPECT_EQ(t->store.record(1).JG, c.expected);
    EXPECT_EQ(t.messages(), std::vector<int>{});
    expectScriptUsedExactly(t);
  }
}

TEST(EntryForm, ClubKeysAndManualClasses) {
  TestProgram t;
  t.startUp();
  setText(t->settings.clubKeys[2], "SC Feldberg"_cp);
  t.addRecord(1, "Vorher");
  setText(t->store.record(1).VEREIN, "LAV Vorher"_cp);
  ParticipantRecord& r = t.addRecord(2, "Jetzt");
  setText(r.GESCHLECHT, "M");
  r.KL_IDX = 17;
  setText(r.KLASSE, "M HK");
  t->store.current = 2;
  struct Step {
    Input key;
    std::string verein;
    int klIdx;
  };
  const Step steps[] = {
      {K(key::F(3)), "SC Feldberg", 17},     {K(key::CtrlF(3)), "SC Feldberg", 3},
      {K(key::alt('H')), "SC Feldberg", 29},  {K(key::CtrlPgDn), "SC Feldberg", 30},
      {K(key::CtrlPgUp), "SC Feldberg", 29},  {K(key::Tab), "LAV Vorher", 29},
      {K(key::AltF(5)), "LAV Vorher", 29},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.verein + " " + std::to_string(s.klIdx));
    play(t.backend, {s.key, K(key::Esc)});
    EditEntryForm(t.program(), 9, 0);
    EXPECT_EQ(textOf(text(r.VEREIN)), s.verein);
    EXPECT_EQ(r.KL_IDX, s.klIdx);
    EXPECT_EQ(text(r.KLASSE), text(t->ageClasses.slots[static_cast<std::size_t>(s.klIdx)].name));
  }
  EXPECT_EQ(text(r.KLASSE), "M Hob");
  EXPECT_EQ(t.text(35, 13, 5), "M Hob");
  EXPECT_EQ(textOf(text(t->settings.clubKeys[4])), "LAV Vorher");
  EXPECT_EQ(t.backend.tones(), (std::vector<ui::HeadlessBackend::Tone>{{150, 75}}));

  // A woman's classes by Strg_F; no tone without beepOn.
  setText(r.GESCHLECHT, "W");
  t->settings.beepOn = false;
  play(t.backend, {K(key::CtrlF(10)), K(key::AltF(1)), K(key::Esc)});
  EditEntryForm(t.program(), 9, 0);
  EXPECT_EQ(r.KL_IDX, 40);
  EXPECT_EQ(text(r.KLASSE), "W SD");
  EXPECT_EQ(t.backend.tones().size(), 1u);
  expectScriptUsedExactly(t);
}

// Typed, copied with TAB or left as it stood (lower case from an older file):
// LAND is upper-cased whenever its field is left.
TEST(EntryForm, CountryIsUpperCasedInEveryCase) {
  struct Case {
    const char* name;
    const char* stored;
    Input key;
    const char* expected;
  };
  const Case cases[] = {
      {"typed", "", T("dä"), "DÄ"},
      {"copied from the record before", "x", K(key::Tab), "FRÖ"},
      {"left as it stood", "ch", K(key::Enter), "CH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram t;
    t.startUp();
    setText(t.addRecord(1, "Vorher").LAND, cp437::fromUtf8("frö"));
    setText(t.addRecord(2, "Land").LAND, cp437::fromUtf8(c.stored));
    t->store.current = 2;
    play(t.backend, {c.key, K(key::Esc)});
    EditEntryForm(t.program(), 6, 0);
    EXPECT_EQ(textOf(text(t->store.record(2).LAND)), c.expected);
    EXPECT_EQ(t.text(56, 9, 6).substr(0, std::strlen(c.expected)), c.expected);
    expectScriptUsedExactly(t);
  }
}

TEST(EntryForm, PlacedRecordKeepsSexYearAndClass) {
  TestProgram t;
  t.startUp();
  ParticipantRecord& r = t.addRecord(9, "Platziert", 5);
  setText(r.GESCHLECHT, "W");
  r.JG = 1970;
  r.KL_IDX = 47;
  setText(r.KLASSE, "W HK");
  // Started on the sex: message 19, then the club; Up goes to LAND, Down
  // back to the club; the manual class keys do nothing; F1 in the first
  // name gives message 57.
  play(t.backend, {K(key::Enter), T("X"), K(key::Up), T("ch"), K(key::Down), K(key::CtrlF(2)), K(key::PgUp),
                   K(key::Enter), K(key::Enter), K(key::F(1)), K(key::Enter), K(key::Esc)});
  EditEntryForm(t.program(), 7, 0);
  EXPECT_EQ(t.messages(), (std::vector<int>{19, 57}));
  EXPECT_EQ(text(r.VEREIN), "X");
  EXPECT_EQ(text(r.LAND), "CH");
  EXPECT_EQ(text(r.GESCHLECHT), "W");
  EXPECT_EQ(r.JG, 1970);
  EXPECT_EQ(r.KL_IDX, 47);
  expectScriptUsedExactly(t);
}

// A record as a damaged file brings it: a lower-case sex letter, a name with
// trailing blanks and characters the keyboard refuses, a club one character
// too long for its field, a team number too wide for its field.
ParticipantRecord& damagedRecord(TestProgram& t) {
  ParticipantRecord& r = t.addRecord(-5, "");
  const char name[] = "M<\xFE\x07r  ";
  std::memcpy(r.NAME.data(), name, sizeof name);
  setText(r.GESCHLECHT, "x");
  setText(r.VEREIN, "ABCDEFGHIJKLMNOPQRSTU");
  r.MA = 123;
  r.JG = 1960;
  return r;
}

TEST(EntryForm, UntouchedFieldsOfADamagedRecordKeepTheirBytes) {
  TestProgram t;
  t.startUp();
  ParticipantRecord& r = damagedRecord(t);
  const ParticipantRecord before = r;
  std::vector<Input> script(13, K(key::Enter));
  play(t.backend, script);
  EditEntryForm(t.program());
  EXPECT_EQ(r.STNR, -5);
  EXPECT_EQ(r.NAME, before.NAME);
  EXPECT_EQ(r.GESCHLECHT, before.GESCHLECHT);
  EXPECT_EQ(r.VEREIN, before.VEREIN);
  EXPECT_EQ(r.MA, 123);
  // The year was left, so the class follows: a sex letter other than M or W
  // gives the men's hobby class.
  EXPECT_EQ(r.KL_IDX, 29);
  EXPECT_EQ(t.text(35, 11, 1), "x");
  expectScriptUsedExactly(t);
}

TEST(EntryForm, EditedFieldsOfADamagedRecordTakeTheirKindsForm) {
  TestProgram t;
  t.startUp();
  ParticipantRecord& r = damagedRecord(t);
  // NAME retyped, the sex letter typed, the club's last character deleted,
  // the team number's first digit typed over.
  play(t.backend, {K(key::Down), T("Maier  "), K(key::Del), K(key::Del), K(key::Down), K(key::Down),
                   K(key::Down), K(key::Down), K(key::Down), T("w"), K(key::Down), K(key::Down), K(key::End),
                   K(key::Del), K(key::Down), T("4"), K(key::Esc)});
  EditEntryForm(t.program());
  EXPECT_EQ(text(r.NAME), "Maier");
  EXPECT_EQ(text(r.GESCHLECHT), "W");
  EXPECT_EQ(text(r.VEREIN), "ABCDEFGHIJKLMNOPQRS");
  EXPECT_EQ(r.MA, 42);
  expectScriptUsedExactly(t);
}

TEST(EntryCommands, ClickOnAFieldOfAnEmptyStoreStartsThereAtTheColumn) {
  TestProgram t;
  startNamed(t);
  // The year's first column: the cursor stands there, not at birthYearCursor.
  play(t.backend, {C(35, 12), T("1975"), K(key::Enter), K(key::PgDn), K(key::Enter), K(key::Esc)});
  RunCommandLoop(t.program());
  ASSERT_EQ(t->store.count, 1);
  EXPECT_EQ(t->store.record(1).JG, 1975);
  EXPECT_EQ(text(t->store.record(1).KLASSE), "M Jun");
  EXPECT_TRUE(t->menu.enabled(cmd::EditEntry));
  EXPECT_FALSE(t->menu.enabled(cmd::DeleteEntry));
  EXPECT_EQ(t.text(72, 24, 3), "1•1");
}

// Only a click on the year's first column puts the cursor there; a click on
// any other of its columns starts at birthYearCursor like a key does.
TEST(EntryCommands, ClickOnTheYearBesideItsFirstColumnStartsAtBirthYearCursor) {
  struct Case {
    const char* name;
    bool newEntry;
    int col;
    const char* typed;
    int expected;
  };
  const Case cases[] = {
      {"edit, second column", false, 36, "5", 1965},
      {"edit, last column", false, 38, "5", 1965},
      {"edit, first column", false, 35, "1985", 1985},
      {"new entry, third column", true, 37, "5", 1965},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram t;
    startNamed(t);
    t->settings.birthYearCursor = 3;
    if (!c.newEntry) {
      t.addRecord(3, "Jahr").JG = 1960;
      ShowRecord(t.program(), 1, true);
    }
    std::vector<Input> script;
    if (c.newEntry) script.push_back(K(key::F(1)));
    for (const Input& in : {C(c.col, 12), T(c.typed), K(key::Esc)}) script.push_back(in);
    if (c.newEntry) script.push_back(K(key::Esc));
    play(t.backend, script);
    RunCommandLoop(t.program());
    EXPECT_EQ(t->store.record(1).JG, c.expected);
    EXPECT_EQ(t.messages(), std::vector<int>{});
  }
}

TEST(EntryCommands, ClickOnPlatzInNewEntryModeDoesNothing) {
  TestProgram t;
  startNamed(t);
  play(t.backend, {K(key::F(1)), T("1"), C(36, 20), T("2"), K(key::Esc)});
  RunCommandLoop(t.program());
  EXPECT_EQ(t->store.count, 0);
  EXPECT_EQ(t->store.record(1).STNR, 2);  // STNR again, from its start
  EXPECT_EQ(t->store.record(1).PLATZ, 0);
}

TEST(EntryCommands, ClickOnPlatzOfAnEmptyStoreStartsAtTheStartNumbersStart) {
  TestProgram t;
  startNamed(t);
  play(t.backend, {C(37, 20), T("12345"), K(key::Esc)});
  RunCommandLoop(t.program());
  EXPECT_EQ(t->store.count, 0);
  EXPECT_EQ(t->store.record(1).STNR, 12345);
}

TEST(EntryCommands, ClickOnTheStatusLineLeavesNewEntries) {
  TestProgram t;
  startNamed(t);
  std::vector<Input> script = {K(key::F(1))};
  for (const Input& in : oneEntry("1", "Eins", "")) script.push_back(in);
  script.push_back(T("2"));
  script.push_back(C(10, 24));
  play(t.backend, script);
  RunCommandLoop(t.program());
  EXPECT_EQ(t->store.count, 1);
  EXPECT_EQ(t.text(35, 6, 4), "Eins");
}

TEST(EntryCommands, EditFromAClickedFieldAndAnotherClickMovesThere) {
  TestProgram t;
  t.startUp();
  t.addRecord(3, "Meier");
  ShowRecord(t.program(), 1, true);
  play(t.backend, {C(37, 6), T("x"), C(36, 17), T("AB"), K(key::Esc), K(key::F(2)), T("4"), K(key::Esc)});
  RunCommandLoop(t.program());
  const ParticipantRecord& r = t->store.record(1);
  EXPECT_EQ(text(r.NAME), "Mexer");
  EXPECT_EQ(text(r.KRIT), " AB");
  EXPECT_EQ(r.STNR, 4);  // F2 starts at the start number
  EXPECT_EQ(t->store.count, 1);
}

// A click beside the fields ends edit mode, keeping what was typed, and the
// main screen then takes the click as its own: the down arrow shows the next
// record, a menu title opens its menu, a click on no zone does nothing.
TEST(EntryCommands, AClickBesideTheFieldsEndsEditModeAndActsOnTheMainScreen) {
  struct Case {
    const char* name;
    std::vector<Input> afterClick;
    int col, row;
    int current;
  };
  const Case cases[] = {
      {"the down arrow", {}, kScrollBarColumn, kScrollDownRow, 2},
      {"the scroll bar's last row", {}, kScrollBarColumn, kScrollBarBottom, 3},
      {"the Datei menu", {K(key::Down), K(key::Esc)}, 1, 0, 1},
      {"no zone", {}, 5, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram t({.keepFrames = true});
    t.startUp();
    t.addRecord(3, "Meier");
    t.addRecord(4, "Huber");
    t.addRecord(5, "Kunz");
    t->store.current = 1;
    RefreshMenuStates(t.program());
    ShowRecord(t.program(), 1, true);
    std::vector<Input> script = {K(key::F(2)), T("9"), C(c.col, c.row)};
    for (const Input& in : c.afterClick) script.push_back(in);
    play(t.backend, script);
    RunCommandLoop(t.program());
    EXPECT_EQ(t->store.record(1).STNR, 9);
    EXPECT_EQ(t->store.current, c.current);
    EXPECT_EQ(t.text(35, 6, 4), textOf(text(t->store.record(c.current).NAME)).substr(0, 4));
    if (!c.afterClick.empty()) {
      EXPECT_TRUE(t.backend.everShown(3, 2, "Neu"_cp));
    }
    EXPECT_EQ(t.console.windowDepth(), 0);
  }
}

TEST(EntryCommands, TheFormStartsInOverwriteModeAndInsCarriesOverFromFieldToField) {
  TestProgram t;
  t.startUp();
  t.addRecord(3, "Meier");
  play(t.backend, {K(key::Down), T("X"), K(key::Down), K(key::Ins), T("Y"), K(key::Up), K(key::Home), T("Z"),
                   K(key::Esc)});
  EditEntryForm(t.program());
  EXPECT_EQ(text(t->store.record(1).NAME), "ZXeier");  // overwrite, then insert carried over
  EXPECT_EQ(text(t->store.record(1).VORNAME), "Y");
  expectScriptUsedExactly(t);
}

}  // namespace
}  // namespace zrk
