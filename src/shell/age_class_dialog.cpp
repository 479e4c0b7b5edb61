#include "shell/age_class_dialog.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "core/age_classes.h"
#include "shell/age_class_file.h"
#include "app/entry_screen.h"
#include "app/messages.h"
#include "app/slot_scroll.h"
#include "app/program.h"
#include "base/cp437.h"
#include "printing/printing.h"
#include "ui/glyphs.h"
#include "ui/keys.h"
#include "ui/line_editor.h"
#include "ui/window.h"

namespace zrk {
namespace {

constexpr int kFirstSlot = 1;
constexpr int kLastSlot = kStoredAgeClasses;
constexpr int kPageSlots = 10;

constexpr ui::Rect kWindow{13, 5, 65, 15};
constexpr ui::FrameStyle kFrame = ui::FrameStyle::DoubleVertical;

constexpr int kSlotNumberColumn = 25;
constexpr int kSlotNumberWidth = 3;  // "58."
constexpr int kClassRow = 7;
constexpr int kAgeRow = 10;
constexpr int kDividerRow = 13;
constexpr int kButtonRow = 14;

struct Label {
  int col;
  int row;
  std::string_view text;
};
constexpr Label kClassLabel{29, kClassRow, "Altersklasse : [     ]"_cp};
constexpr Label kAgeLabels{19, kAgeRow, "Mindestalter : [  ]   Maximalalter : [  ]"_cp};
// The button row: "< TAB >   < Drucken >   < Abbruch >".
constexpr Label kTabButton{27, kButtonRow, "< TAB >"_cp};
constexpr Label kPrintButton{37, kButtonRow, "< Drucken >"_cp};
constexpr Label kCancelButton{51, kButtonRow, button::kCancel};
constexpr std::array<Label, 3> kButtons = {kTabButton, kPrintButton, kCancelButton};
// "A" of Altersklasse, "n" of Mindestalter, "x" of Maximalalter; "D" of Drucken.
constexpr std::array<ui::Point, 3> kLabelHotLetters = {{{29, kClassRow}, {21, kAgeRow}, {43, kAgeRow}}};
constexpr ui::Point kPrintHotLetter{39, kButtonRow};

enum class Focus { Name, Minimum, Maximum };

constexpr ui::Field kNameField{45, kClassRow, 5, kDialogColour, ui::InputKind::Text};
constexpr ui::Field kMinimumField{35, kAgeRow, 2, kDialogColour, ui::InputKind::Digits};
constexpr ui::Field kMaximumField{57, kAgeRow, 2, kDialogColour, ui::InputKind::Digits};

// The scroll bar in the right frame column: arrows above and below, the bar
// between them, and a mark that shows roughly where the slot lies.
constexpr int kBarColumn = kWindow.right;
constexpr int kUpArrowRow = 6;
constexpr int kDownArrowRow = 12;
constexpr int kBarTop = 7;
constexpr int kBarBottom = 11;
constexpr ui::Attr kBarColour = 15;     // bright white on black
constexpr ui::Attr kMonoBarColour = 112;
// The slot a click on each bar row jumps to.
constexpr std::array<int, kBarBottom - kBarTop + 1> kBarJumps = {1, 15, 30, 45, 58};

enum Zone { kNameZone, kMinimumZone, kMaximumZone, kTabZone, kPrintZone, kCancelZone, kUpZone, kDownZone, kBarZone };

constexpr ui::Rect rectOf(const ui::Field& f) { return {f.col, f.row, f.col + f.width - 1, f.row}; }
constexpr ui::Rect rectOf(const Label& button) { return ButtonArea(button.col, button.row, button.text); }

ui::ZoneSet dialogZones() {
  ui::ZoneSet zones;
  zones.add(kNameZone, rectOf(kNameField))
      .add(kMinimumZone, rectOf(kMinimumField))
      .add(kMaximumZone, rectOf(kMaximumField))
      .add(kTabZone, rectOf(kTabButton))
      .add(kPrintZone, rectOf(kPrintButton))
      .add(kCancelZone, rectOf(kCancelButton))
      .add(kUpZone, {kBarColumn, kUpArrowRow, kBarColumn, kUpArrowRow})
      .add(kDownZone, {kBarColumn, kDownArrowRow, kBarColumn, kDownArrowRow})
      .add(kBarZone, {kBarColumn, kBarTop, kBarColumn, kBarBottom});
  return zones;
}

int markerRow(int slot) { return slot <= 11 ? kBarTop : std::min(kBarTop + 1 + (slot - 12) / 12, kBarBottom); }

const ui::Field& fieldOf(Focus focus) {
  switch (focus) {
    case Focus::Name: return kNameField;
    case Focus::Minimum: return kMinimumField;
    case Focus::Maximum: return kMaximumField;
  }
  return kNameField;
}

Focus nextFocus(Focus focus) {
  switch (focus) {
    case Focus::Name: return Focus::Minimum;
    case Focus::Minimum: return Focus::Maximum;
    case Focus::Maximum: return Focus::Name;
  }
  return Focus::Name;
}

bool nameValid(const AgeClass& c) { return c.name[0] == 'M' || c.name[0] == 'W'; }
bool agesInOrder(const AgeClass& c) { return c.maxAge >= c.minAge; }

class Dialog {
 public:
  explicit Dialog(Program& program)
      : program_(program), console_(program.console), table_(program.ageClasses) {}

  void run() {
    draw();
    console_.pushZones(dialogZones());
    showSlot();
    while (!done_) {
      focus_ = guardedFocus(focus_);
      handle(edit());
    }
    console_.popZones();
    console_.closeWindow();
  }

 private:
  AgeClass& current() { return table_.slots[static_cast<std::size_t>(slot_)]; }

  void draw() {
    console_.openWindow(kWindow, kFrame, kDialogColour, kDialogColour);
    for (const Label& l : {kClassLabel, kAgeLabels}) console_.write(l.col, l.row, l.text, kDialogColour);
    for (const ui::Point p : kLabelHotLetters) console_.screen().setAttr(p.col, p.row, kDialogHotColour);
    drawButtons();
    ui::drawDivider(console_.screen(), kDividerRow, kWindow.left, kWindow.right, kFrame, kDialogColour);
    console_.screen().put(kBarColumn, kUpArrowRow, ui::glyph::kArrowUp, kDialogColour);
    console_.screen().put(kBarColumn, kDownArrowRow, ui::glyph::kArrowDown, kDialogColour);
  }

  void showAge(const ui::Field& field, int age) { ui::showText(console_.screen(), field, std::to_string(age)); }

  void showSlot() {
    ui::Screen& screen = console_.screen();
    std::string number = std::to_string(slot_) + ".";
    number.resize(kSlotNumberWidth, ' ');
    screen.write(kSlotNumberColumn, kClassRow, number, kDialogColour);
    ui::showText(screen, kNameField, text(current().name));
    showAge(kMinimumField, current().minAge);
    showAge(kMaximumField, current().maxAge);
    const ui::Attr bar = console_.colourDisplay() ? kBarColour : kMonoBarColour;
    for (int row = kBarTop; row <= kBarBottom; ++row) screen.put(kBarColumn, row, ui::glyph::kShade, bar);
    screen.put(kBarColumn, markerRow(slot_), ui::glyph::kBlock, bar);
  }

  // The slot check: the slot may be left, or the dialog closed, only when it
  // passes. Shows the message of the first fault.
  bool slotCheck() {
    if (!nameValid(current())) {
      MessageBox(program_.messages(), msg::AgeClassNameLetter);
      return false;
    }
    if (!agesInOrder(current())) {
      MessageBox(program_.messages(), msg::AgeRangeInvalid);
      return false;
    }
    return true;
  }

  // The field actually edited when `wanted` is about to be: the name only
  // with the ages in order, the ages only with a valid name. Each rule turns
  // aside at most once, so a slot that breaks both still gets edited.
  Focus guardedFocus(Focus wanted) {
    if (wanted == Focus::Name && !agesInOrder(current())) {
      MessageBox(program_.messages(), msg::AgeRangeInvalid);
      wanted = Focus::Minimum;
      startColumn_ = 0;
    }
    if (wanted != Focus::Name && !nameValid(current())) {
      MessageBox(program_.messages(), msg::AgeClassNameLetter);
      wanted = Focus::Name;
      startColumn_ = 0;
    }
    return wanted;
  }

  ui::Event edit() {
    const int start = std::exchange(startColumn_, 0);
    AgeClass& c = current();
    if (focus_ == Focus::Name) {
      const ui::Event e = ui::editText(console_, kNameField, std::span<char>(c.name), start);
      if (c.name[0] == 'm' || c.name[0] == 'w') c.name[0] = static_cast<char>(c.name[0] - 'a' + 'A');
      ui::showText(console_.screen(), kNameField, text(c.name));
      return e;
    }
    const ui::Field& field = fieldOf(focus_);
    std::int16_t& age = focus_ == Focus::Minimum ? c.minAge : c.maxAge;
    int value = age;
    const ui::Event e = ui::editNumber(console_, field, value, start);
    age = static_cast<std::int16_t>(std::clamp(value, 0, 99));
    showAge(field, age);
    return e;
  }

  void drawButtons() {
    for (const Label& b : kButtons) console_.write(b.col, b.row, b.text, kDialogColour);
    console_.screen().setAttr(kPrintHotLetter.col, kPrintHotLetter.row, kDialogHotColour);
  }

  void press(const Label& button) {
    ShowPressedButton(console_, button.col, button.row, button.text, kDialogHotColour);
    drawButtons();
  }

  // The slot a paging key or a scroll-bar click asks for.
  std::optional<int> slotWanted(const ui::Event& e) const {
    static constexpr SlotScroll kScroll{kFirstSlot, kLastSlot, kPageSlots, kUpZone, kDownZone,
                                        kBarZone,   kBarTop,   kBarJumps};
    return SlotWanted(kScroll, e, slot_);
  }

  void handle(const ui::Event& e) {
    if (e.isKey(key::Tab) || e.isZone(kTabZone)) {
      if (e.isZone(kTabZone)) press(kTabButton);
      focus_ = nextFocus(focus_);
    } else if (e.isKey(key::CtrlC)) {
      if (AskYesNo(program_.messages(), ask::EmergencyExit)) done_ = true;
    } else if (e.isKey(key::alt('A')) || e.isZone(kNameZone)) {
      goTo(Focus::Name, e);
    } else if (e.isKey(key::alt('N')) || e.isZone(kMinimumZone)) {
      goTo(Focus::Minimum, e);
    } else if (e.isKey(key::alt('X')) || e.isZone(kMaximumZone)) {
      goTo(Focus::Maximum, e);
    } else if (e.isKey(key::Enter)) {
      enter();
    } else if (const std::optional<int> slot = slotWanted(e)) {
      if (slotCheck()) {
        slot_ = *slot;
        showSlot();
      }
    } else if (e.isKey(key::alt('D')) || e.isZone(kPrintZone)) {
      if (e.isZone(kPrintZone)) press(kPrintButton);
      if (slotCheck()) PrintAgeClassDefinitions(program_);
    } else if (e.isKey(key::Esc) || e.isZone(kCancelZone)) {
      if (e.isZone(kCancelZone)) press(kCancelButton);
      leave();
    }
  }

  void goTo(Focus focus, const ui::Event& e) {
    focus_ = focus;
    if (e.type == ui::Event::Type::Zone) startColumn_ = e.col - fieldOf(focus).col;
  }

  void enter() {
    switch (focus_) {
      case Focus::Name:
        if (slotCheck()) focus_ = Focus::Minimum;
        break;
      case Focus::Minimum: focus_ = Focus::Maximum; break;
      case Focus::Maximum:
        if (slotCheck() && slot_ < kLastSlot) {
          ++slot_;
          focus_ = Focus::Name;
          showSlot();
        }
        break;
    }
  }

  bool anyMaximum() const {
    return std::any_of(table_.slots.begin() + kFirstSlot, table_.slots.end(),
                       [](const AgeClass& c) { return c.maxAge != 0; });
  }

  // ESC or "< Abbruch >": keeps the definitions. A refused leave keeps the
  // dialog open, unless the input has ended for good: then nobody could
  // correct the slot or retry the save, and the dialog closes unwritten.
  void leave() {
    const bool left = slotCheck() && keepDefinitions();
    done_ = left || console_.inputEnded();
  }

  bool keepDefinitions() {
    if (!anyMaximum()) {
      // An existing ZRK.$$$ stays as it is and is read again at the next start.
      table_.customClasses = false;
      return true;
    }
    if (!SaveAgeClasses(table_, program_.messages(), program_.host)) return false;
    table_.customClasses = true;
    return true;
  }

  Program& program_;
  ui::Console& console_;
  AgeClassTable& table_;
  int slot_ = kFirstSlot;
  Focus focus_ = Focus::Name;
  int startColumn_ = 0;
  bool done_ = false;
};

}  // namespace

void AgeClassDialog(Program& program) {
  Dialog(program).run();
  ShowRecord(program, program.store.current, false);
}

}  // namespace zrk
