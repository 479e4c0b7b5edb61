#include "finish/stopwatch.h"

#include <array>
#include <string>
#include <string_view>

#include "core/race_time.h"
#include "app/messages.h"
#include "app/program.h"
#include "app/status_line.h"
#include "base/cp437.h"
#include "ui/keys.h"
#include "ui/line_editor.h"
#include "ui/window.h"

namespace zrk {
namespace {

constexpr int kClockColumn = 58;

// Both clock dialogs share one window: three numeric fields, a divider and
// the two buttons.
constexpr ui::Rect kWindow{22, 7, 58, 17};
constexpr ui::FrameStyle kFrame = ui::FrameStyle::DoubleHorizontal;
constexpr int kLabelColumn = 29;
constexpr int kDividerRow = 15;
constexpr int kButtonRow = 16;
constexpr int kOkColumn = 33;
constexpr int kCancelColumn = kOkColumn + button::kCancelOffset;
constexpr int kFieldCount = 3;
constexpr int kOkZone = kFieldCount;
constexpr int kCancelZone = kFieldCount + 1;

struct ClockField {
  std::string_view label;
  int hotOffset;   // the highlighted letter within the label
  char altLetter;  // Alt + this letter selects the field
  int row;
  int width;
};

using ClockValues = std::array<int, kFieldCount>;

struct ClockDialogLayout {
  std::array<ClockField, kFieldCount> fields;
  int fieldColumn;
  int refusedMessage;  // shown when the clock refuses the values
  platform::ClockChange (*apply)(platform::RaceClock& clock, const ClockValues& values);
};

platform::ClockChange applyTime(platform::RaceClock& clock, const ClockValues& v) {
  return clock.changeTime(v[0], v[1], v[2], 0);
}
platform::ClockChange applyDate(platform::RaceClock& clock, const ClockValues& v) {
  return clock.changeDate(v[0], v[1], v[2]);
}

// The clock runs on for this session; only a restart would lose it.
void warnIfNotSaved(Program& program, platform::ClockChange change) {
  if (change == platform::ClockChange::NotSaved) MessageBox(program.messages(), msg::ClockNotSaved);
}

constexpr ClockDialogLayout kTimeLayout = {{{
                                               {"Stunden  :       [  ]"_cp, 0, 'S', 9, 2},
                                               {"Minuten  :       [  ]"_cp, 0, 'M', 11, 2},
                                               {"Sekunden :       [  ]"_cp, 2, 'K', 13, 2},
                                           }},
                                           47,
                                           msg::TimeInvalid,
                                           applyTime};

constexpr ClockDialogLayout kDateLayout = {{{
                                               {"Tag      :     [  ]"_cp, 0, 'T', 9, 2},
                                               {"Monat    :     [  ]"_cp, 0, 'M', 11, 2},
                                               {"Jahr     :     [    ]"_cp, 0, 'J', 13, 4},
                                           }},
                                           45,
                                           msg::DateInvalid,
                                           applyDate};

ui::Field inputField(const ClockDialogLayout& layout, int index) {
  const ClockField& f = layout.fields[static_cast<std::size_t>(index)];
  return {layout.fieldColumn, f.row, f.width, kDialogColour, ui::InputKind::Digits};
}

void drawButtons(ui::Console& console) {
  console.write(kOkColumn, kButtonRow, button::kOkCancel, kDialogColour);
}

void drawClockDialog(ui::Console& console, const ClockDialogLayout& layout) {
  console.openWindow(kWindow, kFrame, kDialogColour, kDialogColour);
  for (const ClockField& f : layout.fields) {
    console.write(kLabelColumn, f.row, f.label, kDialogColour);
    console.screen().setAttr(kLabelColumn + f.hotOffset, f.row, kDialogHotColour);
  }
  ui::drawDivider(console.screen(), kDividerRow, kWindow.left, kWindow.right, kFrame, kDialogColour);
  drawButtons(console);
}

ui::ZoneSet clockDialogZones(const ClockDialogLayout& layout) {
  ui::ZoneSet zones;
  for (int i = 0; i < kFieldCount; ++i) {
    const ui::Field f = inputField(layout, i);
    zones.add(i, {f.col, f.row, f.col + f.width - 1, f.row});
  }
  zones.add(kOkZone, ButtonArea(kOkColumn, kButtonRow, button::kOk));
  zones.add(kCancelZone, ButtonArea(kCancelColumn, kButtonRow, button::kCancel));
  return zones;
}

// A clicked button shows pressed until released; then the row is drawn afresh.
void pressButton(ui::Console& console, int col, std::string_view label) {
  ShowPressedButton(console, col, kButtonRow, label, kDialogHotColour);
  drawButtons(console);
}

// What the input that ended a field asks for.
struct Step {
  enum class Kind { Stay, Move, Confirm, Cancel };
  Kind kind = Kind::Stay;
  int field = 0;
  int startColumn = 0;
};

Step stepAfter(ui::Console& console, const ClockDialogLayout& layout, int field, const ui::Event& e) {
  using Kind = Step::Kind;
  if (e.isKey(key::Esc) || e.isKey(key::CtrlC)) return {Kind::Cancel};
  if (e.isZone(kCancelZone)) {
    pressButton(console, kCancelColumn, button::kCancel);
    return {Kind::Cancel};
  }
  if (e.isZone(kOkZone)) {
    pressButton(console, kOkColumn, button::kOk);
    return {Kind::Confirm};
  }
  if (e.type == ui::Event::Type::Zone && e.zone >= 0 && e.zone < kFieldCount)
    return {Kind::Move, e.zone, e.col - layout.fieldColumn};
  if (e.type != ui::Event::Type::Key) return {Kind::Stay, field};
  if (e.isKey(key::Enter)) return field == kFieldCount - 1 ? Step{Kind::Confirm} : Step{Kind::Move, field + 1};
  if (e.isKey(key::Tab) || e.isKey(key::Down)) return {Kind::Move, (field + 1) % kFieldCount};
  if (e.isKey(key::Up)) return {Kind::Move, (field + kFieldCount - 1) % kFieldCount};
  for (int i = 0; i < kFieldCount; ++i)
    if (e.key == key::alt(layout.fields[static_cast<std::size_t>(i)].altLetter)) return {Kind::Move, i};
  return {Kind::Stay, field};
}

// Edits the three fields until the clock takes the values (1) or the dialog
// is left (0). The fields start empty, which reads as 0.
int runClockDialog(Program& program, const ClockDialogLayout& layout) {
  ui::Console& console = program.console;
  drawClockDialog(console, layout);
  console.pushZones(clockDialogZones(layout));
  ClockValues values{};
  Step at{Step::Kind::Move, 0, 0};
  int result = -1;
  platform::ClockChange change = platform::ClockChange::Refused;
  while (result < 0) {
    const ui::Event e = ui::editNumber(console, inputField(layout, at.field),
                                       values[static_cast<std::size_t>(at.field)], at.startColumn);
    const Step step = stepAfter(console, layout, at.field, e);
    switch (step.kind) {
      case Step::Kind::Stay: at = {Step::Kind::Move, at.field, 0}; break;
      case Step::Kind::Move: at = step; break;
      case Step::Kind::Cancel: result = 0; break;
      case Step::Kind::Confirm:
        change = layout.apply(program.host.clock, values);
        if (change != platform::ClockChange::Refused) {
          result = 1;
        } else {
          // The typed values stay, so the operator corrects only what is wrong.
          MessageBox(program.messages(), layout.refusedMessage);
          at = {Step::Kind::Move, 0, 0};
        }
        break;
    }
  }
  console.popZones();
  console.closeWindow();
  if (result == 1) warnIfNotSaved(program, change);
  return result;
}

}  // namespace

void StartStopwatch(Program& program) {
  if (!AskYesNo(program.messages(), ask::StartStopwatch)) return;
  // Race time 0 is the moment the ENTER of the start shot arrived.
  const platform::ClockChange change = program.host.clock.startStopwatch(program.console.lastEventArrival());
  program.stopwatchRunning = true;
  ShowClock(program);
  warnIfNotSaved(program, change);
}

void ShowClock(Program& program) {
  ReadClock(program.host.clock, program.settings.stopwatchMode, program.timeText);
  std::string shown(1, '[');
  shown.append(text(program.timeText));
  shown.push_back(']');
  program.console.write(kClockColumn, kStatusRow, shown, program.statusColour());
}

int TimeDialog(Program& program) { return runClockDialog(program, kTimeLayout); }

int DateDialog(Program& program) { return runClockDialog(program, kDateLayout); }

}  // namespace zrk
