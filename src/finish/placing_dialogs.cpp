#include "finish/placing_dialogs.h"

#include <array>
#include <span>
#include <string_view>

#include "app/dialog_kit.h"
#include "app/entry_screen.h"
#include "app/messages.h"
#include "app/program.h"
#include "app/status_line.h"
#include "base/cp437.h"
#include "finish/finish.h"
#include "finish/key_clock.h"
#include "finish/left_entry_screen.h"
#include "finish/stopwatch.h"
#include "ui/keys.h"

namespace zrk {
namespace {

// Both windows: the frame, a divider above the button and "< Abbruch >".
constexpr ui::Rect kWindow{45, 11, 75, 19};
constexpr ui::FrameStyle kFrame = ui::FrameStyle::DoubleHorizontal;
constexpr int kLabelColumn = 48;
constexpr std::array<int, 1> kDividers = {17};
constexpr std::array<dialog::Button, 1> kCancel = {{{61, 18, button::kCancel, dialog::Role::Cancel, 0}}};

// The automatic window: the start number only; a click on it is no input.
constexpr std::array<dialog::FieldSpec, 1> kAutoFields = {
    {{{67, 14, 5, kDialogColour, ui::InputKind::Digits}, 0, dialog::EditMode::Keep, false}}};
constexpr std::array<dialog::Text, 1> kAutoTexts = {{{kLabelColumn, 14, "Startnr. :        [     ]"}}};
constexpr dialog::Layout kAutoLayout{.window = kWindow,
                                     .frame = kFrame,
                                     .texts = kAutoTexts,
                                     .dividers = kDividers,
                                     .fields = kAutoFields,
                                     .buttons = kCancel};
constexpr int kStatusZone = dialog::kOwnZones;

// The manual window: start number and time.
enum ManualField : int { kNumber, kTime };
constexpr std::array<dialog::FieldSpec, 2> kManualFields = {{
    {{62, 13, 5, kDialogColour, ui::InputKind::Digits}, key::alt('S')},
    {{62, 15, 10, kDialogColour, ui::InputKind::Time}, key::alt('Z')},
}};
constexpr std::array<dialog::Text, 2> kManualTexts = {{
    {kLabelColumn, 13, "Startnr. :   [     ]"},
    {kLabelColumn, 15, "Zeit     :   [          ]"},
}};
constexpr std::array<ui::Point, 2> kManualHotLetters = {{{kLabelColumn, 13}, {kLabelColumn, 15}}};
constexpr std::array<dialog::FocusKey, 3> kManualFocusKeys = {
    {{key::Tab, dialog::Focus::Next}, {key::Down, dialog::Focus::Next}, {key::Up, dialog::Focus::Next}}};
constexpr dialog::Layout kManualLayout{.window = kWindow,
                                       .frame = kFrame,
                                       .texts = kManualTexts,
                                       .hotLetters = kManualHotLetters,
                                       .dividers = kDividers,
                                       .fields = kManualFields,
                                       .focusKeys = kManualFocusKeys,
                                       .buttons = kCancel};

// Start numbers of five digits from 30000 on are refused.
constexpr int kLowestTooHigh = 30000;
bool tooHigh(int number) { return number >= kLowestTooHigh; }

// Empties TimeText and moves the entry screen left with the current record;
// the window opens over it.
void beforePlacing(Program& program) {
  clearText(program.finish.timeText);
  ShowEntryScreenLeft(program, program.store.current);
}

// ENTER in the automatic window: the clock at the moment ENTER arrived is
// the time; a number above 0 is placed with it. TAB or a click on the
// status line shows the clock.
class AutoPlacing : public dialog::Rules {
 public:
  explicit AutoPlacing(Program& program) : program_(program) {}
  int number = 0;

 private:
  bool confirm(dialog::Dialog& d) override {
    if (tooHigh(number)) {
      MessageBox(program_.messages(), msg::StartNumberTooHigh);
    } else {
      ReadClockAtKey(program_, d.event());
      if (number > 0) PlaceStartNumber(program_, number, text(program_.finish.timeText));
    }
    number = 0;
    d.showField(0);
    return false;
  }
  void other(dialog::Dialog& d, const ui::Event& e) override {
    if (e.isKey(key::Tab)) ShowClock(program_);
    if (e.isZone(kStatusZone)) {
      ShowClock(program_);
      d.console().waitForRelease();
    }
  }

  Program& program_;
};

// ENTER in the number goes to the time; ENTER in the time places the typed
// pair. The typed time stays unless the number was placed with it.
class ManualPlacing : public dialog::Rules {
 public:
  explicit ManualPlacing(Program& program) : program_(program) {}
  int number = 0;

 private:
  bool confirm(dialog::Dialog& d) override {
    if (d.focus() == kNumber) {
      d.focusField(kTime);
      return false;
    }
    if (tooHigh(number))
      MessageBox(program_.messages(), msg::StartNumberTooHigh);
    else if (number > 0 && PlaceStartNumber(program_, number, text(program_.finish.timeText)) == 1)
      clearText(program_.finish.timeText);
    number = 0;
    // A time kept for a corrected number is typed over as a whole.
    if (!text(program_.finish.timeText).empty()) d.replaceOnType(kTime);
    d.showFields();
    d.focusField(kNumber);
    return false;
  }

  Program& program_;
};

}  // namespace

void AutoPlacingDialog(Program& program) {
  beforePlacing(program);
  AutoPlacing rules(program);
  {
    ui::ZoneSet statusLine;
    statusLine.add(kStatusZone, {0, kStatusRow, 79, kStatusRow});
    dialog::Dialog d(program.console, kAutoLayout, std::move(statusLine));
    d.bind(0, rules.number);
    d.run(rules);
  }
  ShowRecord(program, program.store.current, true);
}

void ManualPlacingDialog(Program& program) {
  beforePlacing(program);
  ManualPlacing rules(program);
  {
    dialog::Dialog d(program.console, kManualLayout);
    d.bind(kNumber, rules.number);
    d.bind(kTime, std::span<char>(program.finish.timeText.data(), program.finish.timeText.size()));
    d.run(rules);
  }
  ShowRecord(program, program.store.current, true);
}

}  // namespace zrk
