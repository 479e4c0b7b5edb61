#include "shell/age_class_dialog.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "app/dialog_kit.h"
#include "app/entry_screen.h"
#include "app/messages.h"
#include "app/program.h"
#include "app/slot_scroll.h"
#include "base/cp437.h"
#include "core/age_classes.h"
#include "printing/printing.h"
#include "shell/age_class_file.h"
#include "ui/glyphs.h"
#include "ui/keys.h"

namespace zrk {
namespace {

constexpr int kFirstSlot = 1;
constexpr int kLastSlot = kStoredAgeClasses;
constexpr int kPageSlots = 10;

constexpr ui::Rect kWindow{13, 5, 65, 15};
constexpr int kSlotNumberColumn = 25;
constexpr int kSlotNumberWidth = 3;  // "58."
constexpr int kClassRow = 7;
constexpr int kAgeRow = 10;
constexpr int kButtonRow = 14;

enum FieldId : int { kName, kMinimum, kMaximum, kFieldCount };
constexpr std::array<dialog::FieldSpec, kFieldCount> kFields = {{
    {{45, kClassRow, 5, kDialogColour, ui::InputKind::Text}, key::alt('A')},
    {{35, kAgeRow, 2, kDialogColour, ui::InputKind::Digits}, key::alt('N')},
    {{57, kAgeRow, 2, kDialogColour, ui::InputKind::Digits}, key::alt('X')},
}};
constexpr std::array<dialog::Text, 2> kTexts = {{
    {29, kClassRow, "Altersklasse : [     ]"},
    {19, kAgeRow, "Mindestalter : [  ]   Maximalalter : [  ]"},
}};
// "A" of Altersklasse, "n" of Mindestalter, "x" of Maximalalter; "D" of Drucken.
constexpr std::array<ui::Point, 4> kHotLetters = {{{29, kClassRow}, {21, kAgeRow}, {43, kAgeRow}, {39, kButtonRow}}};
constexpr std::array<int, 1> kDividers = {13};
constexpr std::array<dialog::FocusKey, 1> kFocusKeys = {{{key::Tab, dialog::Focus::Next}}};
// The button row: "< TAB >   < Drucken >   < Abbruch >".
enum ButtonId : int { kTabButton, kPrintButton };
constexpr std::array<dialog::Button, 3> kButtons = {{
    {27, kButtonRow, "< TAB >", dialog::Role::Own, kTabButton},
    {37, kButtonRow, "< Drucken >", dialog::Role::Own, kPrintButton},
    {51, kButtonRow, button::kCancel, dialog::Role::Cancel, 0},
}};
constexpr dialog::Layout kLayout{.window = kWindow,
                                 .frame = ui::FrameStyle::DoubleVertical,
                                 .texts = kTexts,
                                 .hotLetters = kHotLetters,
                                 .dividers = kDividers,
                                 .fields = kFields,
                                 .focusKeys = kFocusKeys,
                                 .buttons = kButtons};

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

enum OwnZone : int { kUpZone = dialog::kOwnZones, kDownZone, kBarZone };

ui::ZoneSet scrollBarZones() {
  ui::ZoneSet zones;
  zones.add(kUpZone, {kBarColumn, kUpArrowRow, kBarColumn, kUpArrowRow})
      .add(kDownZone, {kBarColumn, kDownArrowRow, kBarColumn, kDownArrowRow})
      .add(kBarZone, {kBarColumn, kBarTop, kBarColumn, kBarBottom});
  return zones;
}

int markerRow(int slot) { return slot <= 11 ? kBarTop : std::min(kBarTop + 1 + (slot - 12) / 12, kBarBottom); }

bool nameValid(const AgeClass& c) { return c.name[0] == 'M' || c.name[0] == 'W'; }
bool agesInOrder(const AgeClass& c) { return c.maxAge >= c.minAge; }

class Definitions : public dialog::Rules {
 public:
  explicit Definitions(Program& program) : program_(program), table_(program.ageClasses) {}

  void run() {
    dialog::Dialog d(program_.console, kLayout, scrollBarZones());
    d.bind(kMinimum, minimum_, true);
    d.bind(kMaximum, maximum_, true);
    d.open();
    d.screen().put(kBarColumn, kUpArrowRow, ui::glyph::kArrowUp, kDialogColour);
    d.screen().put(kBarColumn, kDownArrowRow, ui::glyph::kArrowDown, kDialogColour);
    showSlot(d);
    d.run(*this);
  }

 private:
  AgeClass& current() { return table_.slots[static_cast<std::size_t>(slot_)]; }

  void showSlot(dialog::Dialog& d) {
    ui::Screen& screen = d.screen();
    std::string number = std::to_string(slot_) + ".";
    number.resize(kSlotNumberWidth, ' ');
    screen.write(kSlotNumberColumn, kClassRow, number, kDialogColour);
    d.bind(kName, current().name);
    minimum_ = current().minAge;
    maximum_ = current().maxAge;
    d.showFields();
    const ui::Attr bar = program_.colourDisplay() ? kBarColour : kMonoBarColour;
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

  // The field actually edited when the focus is about to be on it: the name
  // only with the ages in order, the ages only with a valid name. Each rule
  // turns aside at most once, so a slot that breaks both still gets edited.
  void beforeEdit(dialog::Dialog& d) override {
    if (d.focus() == kName && !agesInOrder(current())) {
      MessageBox(program_.messages(), msg::AgeRangeInvalid);
      d.focusField(kMinimum);
    }
    if (d.focus() != kName && !nameValid(current())) {
      MessageBox(program_.messages(), msg::AgeClassNameLetter);
      d.focusField(kName);
    }
  }

  // What was typed goes into the slot: a name's first letter in capitals,
  // the ages within 0..99.
  bool refuseLeaving(dialog::Dialog& d, int field, const ui::Event&, dialog::Exit) override {
    AgeClass& c = current();
    if (field == kName && (c.name[0] == 'm' || c.name[0] == 'w')) c.name[0] = static_cast<char>(c.name[0] - 'a' + 'A');
    if (field == kMinimum) c.minAge = static_cast<std::int16_t>(minimum_ = std::clamp(minimum_, 0, 99));
    if (field == kMaximum) c.maxAge = static_cast<std::int16_t>(maximum_ = std::clamp(maximum_, 0, 99));
    d.showField(field);
    return false;
  }

  // ENTER: the name (when the slot passes) to the minimum to the maximum,
  // and from there to the next slot's name.
  bool confirm(dialog::Dialog& d) override {
    switch (d.focus()) {
      case kName:
        if (slotCheck()) d.focusField(kMinimum);
        break;
      case kMinimum: d.focusField(kMaximum); break;
      default:
        if (slotCheck() && slot_ < kLastSlot) {
          ++slot_;
          d.focusField(kName);
          showSlot(d);
        }
        break;
    }
    return false;
  }

  // Strg_C leaves without writing after question 11. ESC or "< Abbruch >"
  // keep the definitions; a refused leave keeps the dialog open, unless the
  // input has ended for good: then nobody could correct the slot or retry
  // the save, and the dialog closes unwritten.
  bool cancel(dialog::Dialog& d) override {
    if (d.event().isKey(key::CtrlC)) return AskYesNo(program_.messages(), ask::EmergencyExit);
    return (slotCheck() && keepDefinitions()) || d.console().inputEnded();
  }

  void button(dialog::Dialog& d, int id) override {
    if (id == kTabButton) d.focusField((d.focus() + 1) % kFieldCount);
    if (id == kPrintButton) print();
  }

  void other(dialog::Dialog& d, const ui::Event& e) override {
    static constexpr SlotScroll kScroll{kFirstSlot, kLastSlot, kPageSlots, kUpZone, kDownZone,
                                        kBarZone,   kBarTop,   kBarJumps};
    if (const std::optional<int> wanted = SlotWanted(kScroll, e, slot_)) {
      if (slotCheck()) {
        slot_ = *wanted;
        showSlot(d);
      }
    } else if (e.isKey(key::alt('D'))) {
      print();
    }
  }

  void print() {
    if (slotCheck()) PrintAgeClassDefinitions(program_);
  }

  bool anyMaximum() const {
    return std::any_of(table_.slots.begin() + kFirstSlot, table_.slots.end(),
                       [](const AgeClass& c) { return c.maxAge != 0; });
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
  AgeClassTable& table_;
  int slot_ = kFirstSlot;
  int minimum_ = 0;
  int maximum_ = 0;
};

}  // namespace

void AgeClassDialog(Program& program) {
  Definitions(program).run();
  ShowRecord(program, program.store.current, false);
}

}  // namespace zrk
