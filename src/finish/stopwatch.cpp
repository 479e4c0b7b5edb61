#include "finish/stopwatch.h"

#include <array>
#include <string>
#include <string_view>

#include "core/race_time.h"
#include "app/dialog_kit.h"
#include "app/menu_states.h"
#include "app/messages.h"
#include "app/program.h"
#include "app/status_line.h"
#include "base/cp437.h"
#include "finish/finish.h"
#include "ui/keys.h"

namespace zrk {
namespace {

constexpr int kClockColumn = 58;

// Both clock dialogs share one window: three numeric fields, a divider and
// the two buttons.
constexpr ui::Rect kWindow{22, 7, 58, 17};
constexpr int kLabelColumn = 29;
constexpr int kFieldCount = 3;
constexpr std::array<int, 1> kDividers = {15};
constexpr auto kButtons = dialog::OkCancel(33, 16);
constexpr std::array<dialog::FocusKey, 3> kFocusKeys = {
    {{key::Tab, dialog::Focus::Next}, {key::Down, dialog::Focus::Next}, {key::Up, dialog::Focus::Previous}}};

using ClockValues = std::array<int, kFieldCount>;
using ClockChangeFunction = platform::ClockChange (*)(platform::RaceClock& clock, const ClockValues& values);

platform::ClockChange applyTime(platform::RaceClock& clock, const ClockValues& v) {
  return clock.changeTime(v[0], v[1], v[2], 0);
}
platform::ClockChange applyDate(platform::RaceClock& clock, const ClockValues& v) {
  return clock.changeDate(v[0], v[1], v[2]);
}

constexpr dialog::FieldSpec clockField(int col, int row, int width, char altLetter) {
  return {{col, row, width, kDialogColour, ui::InputKind::Digits}, key::alt(altLetter)};
}

struct ClockDialogLayout {
  std::array<dialog::Text, kFieldCount> labels;
  std::array<ui::Point, kFieldCount> hotLetters;
  std::array<dialog::FieldSpec, kFieldCount> fields;
  int refusedMessage;  // shown when the clock refuses the values
  ClockChangeFunction apply;

  constexpr dialog::Layout layout() const {
    return {.window = kWindow,
            .frame = ui::FrameStyle::DoubleHorizontal,
            .texts = labels,
            .hotLetters = hotLetters,
            .dividers = kDividers,
            .fields = fields,
            .focusKeys = kFocusKeys,
            .buttons = kButtons};
  }
};

constexpr ClockDialogLayout kTimeLayout = {
    {{{kLabelColumn, 9, "Stunden  :       [  ]"}, {kLabelColumn, 11, "Minuten  :       [  ]"},
      {kLabelColumn, 13, "Sekunden :       [  ]"}}},
    {{{kLabelColumn, 9}, {kLabelColumn, 11}, {kLabelColumn + 2, 13}}},
    {clockField(47, 9, 2, 'S'), clockField(47, 11, 2, 'M'), clockField(47, 13, 2, 'K')},
    msg::TimeInvalid,
    applyTime};

constexpr ClockDialogLayout kDateLayout = {
    {{{kLabelColumn, 9, "Tag      :     [  ]"}, {kLabelColumn, 11, "Monat    :     [  ]"},
      {kLabelColumn, 13, "Jahr     :     [    ]"}}},
    {{{kLabelColumn, 9}, {kLabelColumn, 11}, {kLabelColumn, 13}}},
    {clockField(45, 9, 2, 'T'), clockField(45, 11, 2, 'M'), clockField(45, 13, 4, 'J')},
    msg::DateInvalid,
    applyDate};

// The clock runs on for this session; only a restart would lose it.
void warnIfNotSaved(Program& program, platform::ClockChange change) {
  if (change == platform::ClockChange::NotSaved) MessageBox(program.messages(), msg::ClockNotSaved);
}

// ENTER goes to the next field, and in the last one gives the values to the
// clock. The fields start empty, which reads as 0.
class ClockSetting : public dialog::Rules {
 public:
  ClockSetting(Program& program, const ClockDialogLayout& layout) : program_(program), layout_(layout) {}
  ClockValues values{};
  platform::ClockChange change = platform::ClockChange::Refused;
  bool set = false;

 private:
  bool confirm(dialog::Dialog& d) override {
    const bool byEnter = d.event().isKey(key::Enter);
    if (byEnter && d.focus() < kFieldCount - 1) {
      d.focusField(d.focus() + 1);
      return false;
    }
    change = layout_.apply(program_.host.clock, values);
    if (change != platform::ClockChange::Refused) return set = true;
    // The typed values stay, so the operator corrects only what is wrong:
    // a value typed anew replaces the one shown.
    MessageBox(program_.messages(), layout_.refusedMessage);
    for (int f = 0; f < kFieldCount; ++f) d.replaceOnType(f);
    d.focusField(0);
    return false;
  }

  Program& program_;
  const ClockDialogLayout& layout_;
};

// 1 when the clock took the values, 0 when the dialog was left.
int runClockDialog(Program& program, const ClockDialogLayout& clock) {
  ClockSetting rules(program, clock);
  {
    const dialog::Layout layout = clock.layout();
    dialog::Dialog d(program.console, layout);
    for (int f = 0; f < kFieldCount; ++f) d.bind(f, rules.values[static_cast<std::size_t>(f)]);
    d.run(rules);
  }
  if (rules.set) warnIfNotSaved(program, rules.change);
  return rules.set ? 1 : 0;
}

}  // namespace

void StartStopwatch(Program& program) {
  if (!AskYesNo(program.messages(), ask::StartStopwatch)) return;
  // Race time 0 is the moment the ENTER of the start shot arrived.
  const platform::ClockChange change = program.host.clock.startStopwatch(program.console.lastEventArrival());
  program.finish.stopwatchRunning = true;
  ShowClock(program);
  warnIfNotSaved(program, change);
}

void ShowClock(Program& program) {
  ReadClock(program.host.clock, program.settings.stopwatchMode, program.finish.timeText);
  std::string shown(1, '[');
  shown.append(text(program.finish.timeText));
  shown.push_back(']');
  program.console.write(kClockColumn, kStatusRow, shown, program.statusColour());
}

int TimeDialog(Program& program) { return runClockDialog(program, kTimeLayout); }

int DateDialog(Program& program) { return runClockDialog(program, kDateLayout); }

void StartFinish(Program& program) {
  if (program.currentYear >= 1993) return;
  DateDialog(program);
  RefreshMenuStates(program);
  DrawStatusLine(program);
}

void EndFinish(Program& program) {
  if (program.finish.stopwatchRunning) TimeDialog(program);
}

}  // namespace zrk
