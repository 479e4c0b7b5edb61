// The dialog kit: what a declaration draws and the zones it gives, and the
// one edit loop: focus keys, hot keys and clicks on fields, confirm and
// cancel by key and by button, the edit mode a field declares, a refused
// value keeping the focus, and the dialog's own keys and zones.
#include "app/dialog_kit.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/text_slot.h"
#include "ui/headless_backend.h"
#include "ui/keys.h"

namespace zrk {
namespace {

// The enumerators are also the indices into kFields and the zone numbers the fields get;
// kFieldCount sizes the array.
enum FieldId : int { kName, kNumber, kFieldCount };
constexpr std::array<dialog::FieldSpec, kFieldCount> kFields = {{
    {{12, 6, 10, kDialogColour, ui::InputKind::Text}, key::alt('N'), dialog::EditMode::Insert},
    {{12, 8, 4, kDialogColour, ui::InputKind::Digits}, key::alt('Z'), dialog::EditMode::Overwrite},
}};
constexpr std::array<dialog::Text, 2> kTexts = {{{5, 6, "Name:"}, {5, 8, "Zahl:"}}};
// Each point is one cell drawn in the hot colour. The button "<Mehr>" starts at column 32 with its
// bracket, so its M is at 33.
constexpr std::array<ui::Point, 3> kHotLetters = {{{5, 6}, {5, 8}, {33, 11}}};  // the last on "<Mehr>"
constexpr std::array<int, 1> kDividers = {10};
constexpr std::array<dialog::FocusKey, 3> kFocusKeys = {{
    {key::Tab, dialog::Focus::Next}, {key::Up, dialog::Focus::Previous}, {key::PgDn, dialog::Focus::To, kNumber}}};
// The last number is the id the rules' button() hears for a button of Role::Own. The zone of a
// button follows its place in this array instead, so "<Mehr>" has id 7 but zone kButtonZones + 2.
constexpr std::array<dialog::Button, 3> kButtons = {{
    {6, 11, button::kOk, dialog::Role::Ok, 0},
    {6 + button::kCancelOffset, 11, button::kCancel, dialog::Role::Cancel, 0},
    {32, 11, "<Mehr>", dialog::Role::Own, 7},
}};
constexpr dialog::Layout kLayout{.window = {3, 4, 40, 12},
                                 .frame = ui::FrameStyle::DoubleHorizontal,
                                 .texts = kTexts,
                                 .hotLetters = kHotLetters,
                                 .dividers = kDividers,
                                 .fields = kFields,
                                 .focusKeys = kFocusKeys,
                                 .buttons = kButtons};
// The rules hear the full zone number, not the offset: the "own zone" case below expects 103 for
// this one.
constexpr int kMarkZone = dialog::kOwnZones + 3;
constexpr ui::Rect kMark{36, 6, 38, 6};

// Records what the loop handed to the rules. A number above 999 is refused
// on every way out of its field (emptied, or kept on screen); confirm closes
// only when allowed.
struct Recorder : dialog::Rules {
  std::vector<std::string> log;
  bool allowConfirm = true;
  bool keepRefused = false;
  bool allowCancel = true;
  bool keepOutOfNumber = false;
  int number = 0;

  // Called before a field's edit starts, so moving the focus here means the number field is never
  // edited; the next keys go to the name.
  void beforeEdit(dialog::Dialog& d) override {
    if (keepOutOfNumber && d.focus() == kNumber) {
      log.push_back("turned aside");
      d.focusField(kName);
    }
  }

  // True holds the focus in the field. The limit is below what the four-digit field can take, so a
  // test can type a value such as 5000 and have it refused.
  bool refuseLeaving(dialog::Dialog& d, int field, const ui::Event&, dialog::Exit) override {
    if (field != kNumber || number <= 999) return false;
    log.push_back("refused");
    // Either the refused number stays and the next digit typed replaces it whole, or it is set to
    // 0 and the field redrawn, because the screen would otherwise still show the old digits.
    if (keepRefused) {
      d.replaceOnType(kNumber);
    } else {
      number = 0;
      d.showField(kNumber);
    }
    return true;
  }
  bool confirm(dialog::Dialog& d) override {
    log.push_back("confirm in " + std::to_string(d.focus()));
    return allowConfirm;
  }
  // Strg_C gets out even when allowCancel is false, which gives a script that tests a refused
  // cancel a way to end the dialog.
  bool cancel(dialog::Dialog& d) override {
    log.push_back(d.event().isKey(key::CtrlC) ? "cancel by Strg_C" : "cancel");
    return allowCancel || d.event().isKey(key::CtrlC);
  }
  void button(dialog::Dialog&, int id) override { log.push_back("button " + std::to_string(id)); }
  // Logs first and closes afterwards, so the F2 that ends a dialog is itself in the log.
  void other(dialog::Dialog& d, const ui::Event& e) override {
    if (e.type == ui::Event::Type::Zone) log.push_back("zone " + std::to_string(e.zone));
    if (e.type == ui::Event::Type::Click) log.push_back("click");
    if (e.type == ui::Event::Type::Key) log.push_back("key " + std::to_string(e.key));
    if (e.isKey(key::F(2))) d.close();
  }
};

// The backend is declared before the console because members are built in that order and the
// console is constructed from it. Keys and clicks are queued on the backend before run(), which
// then plays them to the end.
struct KitCase {
  ui::HeadlessBackend backend;
  ui::Console console{backend};
  TextSlot<11> name{};
  Recorder rules;

  KitCase() { setText(name, "Anna"); }
  void run() {
    // The dialog is made anew for each run, and both fields are bound before the loop starts.
    // Edits land in `name` and `rules.number`, where the tests read them afterwards.
    dialog::Dialog d(console, kLayout, ui::ZoneSet().add(kMarkZone, kMark));
    d.bind(kName, name);
    d.bind(kNumber, rules.number);
    d.run(rules);
  }
};

TEST(DialogKit, DrawsTheDeclarationAndPutsTheScreenBack) {
  KitCase k;
  // Row 5 lies inside the window's rows 4 to 12, so the x's are covered while it is open and the
  // final comparison would show a cell that was not put back.
  k.console.write(0, 5, std::string(80, 'x'), 7);
  // A copy of the screen as it was; `s` below is a reference and follows every later change.
  const ui::Screen before = k.console.screen();
  k.rules.number = 42;
  k.backend.key(key::F(2));
  dialog::Dialog d(k.console, kLayout);
  d.bind(kName, k.name);
  d.bind(kNumber, k.rules.number);
  d.open();
  const ui::Screen& s = k.console.screen();
  EXPECT_EQ(s.text(3, 4, 2), "\xD5\xCD");
  // Five characters of label, two blanks in columns 10 and 11, then the ten cells of the field
  // from column 12: 17 in all.
  EXPECT_EQ(s.text(5, 6, 17), "Name:  Anna      ");
  EXPECT_EQ(s.text(12, 8, 4), "42  ");
  EXPECT_EQ(s.attr(5, 6), kDialogHotColour);
  EXPECT_EQ(s.attr(6, 6), kDialogColour);
  // The divider is a single line although the frame's horizontal edges are double.
  EXPECT_EQ(s.text(3, 10, 2), "\xC3\xC4");
  EXPECT_EQ(s.text(6, 11, 22), "<  OK  >   < Abbruch >");
  EXPECT_EQ(s.text(32, 11, 6), "<Mehr>");
  d.run(k.rules);
  EXPECT_EQ(k.console.zones().zones().size(), 0u);
  for (int row = 0; row < ui::kRows; ++row) EXPECT_EQ(s.text(0, row, 80), before.text(0, row, 80)) << row;
}

// A field ten cells wide at column 12 holds columns 12 to 21, so 22 is already outside. The
// buttons are counted on from kButtonZones in the order declared.
TEST(DialogKit, ZonesFollowFieldsThenButtons) {
  const ui::ZoneSet zones = dialog::ZonesOf(kLayout);
  EXPECT_EQ(zones.find(12, 6), kName);
  EXPECT_EQ(zones.find(21, 6), kName);
  EXPECT_EQ(zones.find(22, 6), std::nullopt);
  EXPECT_EQ(zones.find(15, 8), kNumber);
  EXPECT_EQ(zones.find(6, 11), dialog::kButtonZones);
  EXPECT_EQ(zones.find(17, 11), dialog::kButtonZones + 1);
  EXPECT_EQ(zones.find(37, 11), dialog::kButtonZones + 2);
}

// How each way out is understood: what the rules hear, and whether the loop goes on.
struct ExitCase {
  const char* what;
  std::function<void(ui::HeadlessBackend&)> script;
  std::vector<std::string> log;
};

TEST(DialogKit, KeysAndClicksBecomeTheDialogsActions) {
  // A script whose first action does not close the dialog goes on to a key that does, or the loop
  // would run out of input. In the refused case Tab moves to the number, 5000 is over the limit,
  // the first ESC is refused and sets it to 0, and the second ESC then cancels.
  const std::vector<ExitCase> cases = {
      {"ENTER confirms", [](auto& b) { b.key(key::Enter); }, {"confirm in 0"}},
      {"ESC cancels", [](auto& b) { b.key(key::Esc); }, {"cancel"}},
      {"Strg_C cancels", [](auto& b) { b.key(key::CtrlC); }, {"cancel by Strg_C"}},
      {"OK clicked", [](auto& b) { b.click(7, 11); }, {"confirm in 0"}},
      {"Abbruch clicked", [](auto& b) { b.click(20, 11); }, {"cancel"}},
      {"own button", [](auto& b) { b.click(33, 11).key(key::Esc); }, {"button 7", "cancel"}},
      {"own zone", [](auto& b) { b.click(37, 6).key(key::Esc); }, {"zone 103", "cancel"}},
      {"beside every zone", [](auto& b) { b.click(30, 9).key(key::Esc); }, {"click", "cancel"}},
      {"own key", [](auto& b) { b.key(key::alt('Q')).key(key::Esc); }, {"key " + std::to_string(key::alt('Q')), "cancel"}},
      {"Tab then ENTER", [](auto& b) { b.keys({key::Tab, key::Enter}); }, {"confirm in 1"}},
      {"Up wraps to the last field", [](auto& b) { b.keys({key::Up, key::Enter}); }, {"confirm in 1"}},
      {"focus key to a field", [](auto& b) { b.keys({key::PgDn, key::Enter}); }, {"confirm in 1"}},
      {"hot key", [](auto& b) { b.keys({key::alt('Z'), key::alt('N'), key::Enter}); }, {"confirm in 0"}},
      {"click on a field", [](auto& b) { b.click(13, 8).key(key::Enter); }, {"confirm in 1"}},
      {"a refused value stays", [](auto& b) { b.keys({key::Tab}).type("5000").keys({key::Esc, key::Esc}); },
       {"refused", "cancel"}},
      {"the rules close", [](auto& b) { b.key(key::F(2)); }, {"key " + std::to_string(key::F(2))}},
  };
  for (const ExitCase& c : cases) {
    // A fresh case each time, so that the focus, the log and the number start over.
    KitCase k;
    c.script(k.backend);
    k.run();
    EXPECT_EQ(k.rules.log, c.log) << c.what;
    EXPECT_FALSE(k.backend.askedPastEnd()) << c.what;
  }
}

TEST(DialogKit, ConfirmThatFailsKeepsTheDialogOpen) {
  KitCase k;
  k.rules.allowConfirm = false;
  // Each refused ENTER is logged and leaves the focus where it was; only the ESC ends the loop.
  k.backend.keys({key::Enter, key::Enter, key::Esc});
  k.run();
  EXPECT_EQ(k.rules.log, (std::vector<std::string>{"confirm in 0", "confirm in 0", "cancel"}));
}

TEST(DialogKit, TheRulesMayRefuseACancelAndTurnTheFocusAside) {
  KitCase k;
  k.rules.allowCancel = false;
  k.rules.keepOutOfNumber = true;
  // The ESC is refused, Tab reaches the number and is sent back to the name, and the X goes in
  // before "Anna" because the edit starts again at the front.
  k.backend.keys({key::Esc, key::Tab}).type("X").keys({key::CtrlC});
  k.run();
  EXPECT_EQ(k.rules.log, (std::vector<std::string>{"cancel", "turned aside", "cancel by Strg_C"}));
  EXPECT_EQ(text(k.name), "XAnna");
  EXPECT_EQ(k.rules.number, 0);
}

TEST(DialogKit, APressedButtonComesBackWithItsHotLetter) {
  KitCase k;
  k.backend.click(34, 11).key(key::Esc);
  dialog::Dialog d(k.console, kLayout);
  d.bind(kName, k.name);
  d.bind(kNumber, k.rules.number);
  d.open();
  EXPECT_EQ(k.console.screen().attr(33, 11), kDialogHotColour);
  // Reads the colours inside the callback, while the window is still open; after run() the cells
  // beneath it are back. Column 33 is the hot letter, 34 a plain one.
  struct AfterPress : Recorder {
    ui::Attr hot = 0, plain = 0;
    void button(dialog::Dialog& dd, int) override {
      hot = dd.screen().attr(33, 11);
      plain = dd.screen().attr(34, 11);
    }
  } rules;
  d.run(rules);
  EXPECT_EQ(rules.hot, kDialogHotColour);
  EXPECT_EQ(rules.plain, kDialogColour);
}

TEST(DialogKit, AFieldDeclaredWithoutAZoneTakesNoClick) {
  static constexpr std::array<dialog::FieldSpec, 2> kFieldsOneClickable = {{
      {{12, 6, 10, kDialogColour, ui::InputKind::Text}, 0, dialog::EditMode::Keep, false},
      {{12, 8, 4, kDialogColour, ui::InputKind::Digits}},
  }};
  static constexpr dialog::Layout kOne{.window = {3, 4, 40, 12}, .fields = kFieldsOneClickable};
  const ui::ZoneSet zones = dialog::ZonesOf(kOne);
  EXPECT_EQ(zones.find(14, 6), std::nullopt);
  // The clickable field keeps its index, 1, as its zone number even though the field before it has
  // no zone.
  EXPECT_EQ(zones.find(13, 8), 1);
}

TEST(DialogKit, ANumberShowsItsZeroOnlyWhenBoundSo) {
  for (const bool zeroShown : {false, true}) {
    ui::HeadlessBackend backend;
    ui::Console console(backend);
    TextSlot<11> name{};
    int number = 0;
    dialog::Dialog d(console, kLayout);
    d.bind(kName, name);
    d.bind(kNumber, number, zeroShown);
    d.open();
    // Numbers stand at the left of their four cells, and an unshown zero leaves all four blank.
    EXPECT_EQ(console.screen().text(12, 8, 4), zeroShown ? "0   " : "    ");
  }
}

TEST(DialogKit, EachFieldStartsInItsOwnEditMode) {
  KitCase k;
  k.rules.number = 123;
  // Name inserts at its start; the number is typed over.
  k.backend.type("X").key(key::Tab).type("9").key(key::Esc);
  k.run();
  EXPECT_EQ(text(k.name), "XAnna");
  // The 9 replaces only the first digit of 123. The result stays under 1000, so the ESC is not
  // refused.
  EXPECT_EQ(k.rules.number, 923);
}

// A refused value kept on screen gives way to the next number typed, in
// overwrite and insert alike; moving into it first edits it as it stands.
TEST(DialogKit, ARefusedValueKeptOnScreenGivesWayToWhatIsTypedNext) {
  struct Case {
    const char* name;
    std::vector<int> keys;  // after the refusal
    int number;
  };
  // Each case starts from a refused 1234. In the first two the 5 replaces all of it and the 6
  // follows. In the last, 1234 fills the field and End stands on the 4: Backspace removes the 3,
  // leaving 124, and the 5 overwrites the 4, giving 125.
  const Case cases[] = {
      {"typed over", {'5', '6'}, 56},
      {"inserting", {key::Ins, '5', '6'}, 56},
      {"moved into first", {key::End, key::Backspace, '5'}, 125},
  };
  for (const Case& c : cases) {
    KitCase k;
    k.rules.keepRefused = true;
    k.backend.key(key::PgDn).type("1234").key(key::Tab);
    for (const int key : c.keys) k.backend.key(key);
    // The new number is within the limit, so this Tab leaves the field and the log holds a single
    // refusal.
    k.backend.key(key::Tab).key(key::Esc);
    k.run();
    EXPECT_EQ(k.rules.number, c.number) << c.name;
    EXPECT_EQ(k.rules.log, (std::vector<std::string>{"refused", "cancel"})) << c.name;
  }
}

TEST(DialogKit, AClickOnAFieldStartsTheEditWhereItWasClicked) {
  KitCase k;
  // The field starts at column 12, so a click at 14 puts the cursor before the third letter.
  k.backend.click(14, 6).type("-").key(key::Esc);
  k.run();
  EXPECT_EQ(text(k.name), "An-na");
}

TEST(DialogKit, ADialogWithoutFieldsReadsEveryInputItself) {
  static constexpr auto kOnlyButtons = dialog::OkCancel(6, 11);
  static constexpr dialog::Layout kBare{.window = {3, 4, 40, 12}, .buttons = kOnlyButtons};
  ui::HeadlessBackend backend;
  ui::Console console(backend);
  Recorder rules;
  backend.keys({key::Tab, key::Enter});
  dialog::Dialog d(console, kBare);
  d.run(rules);
  // With no focus keys declared, Tab reaches other() as key 9, while ENTER still confirms. The
  // focus reads 0 although there is no field.
  EXPECT_EQ(rules.log, (std::vector<std::string>{"key 9", "confirm in 0"}));
}

}  // namespace
}  // namespace zrk
