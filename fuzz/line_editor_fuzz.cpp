// The line editor on a console over a scripted headless backend: keys of any
// code, presses and releases at any cell (off the screen too), a button held
// for a while; fields of every kind with any width, slot size and start
// column. The editor must keep within its slot and its field on the screen,
// leave a NUL-terminated text that its kind allows, and hand back only keys
// that are not its own.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "ui/console.h"
#include "base/cp437.h"
#include "ui/headless_backend.h"
#include "ui/keys.h"
#include "ui/line_editor.h"

namespace zrk::ui {
namespace {

using fuzz::require;

constexpr int kLongestScript = 256;
constexpr int kMostFields = 16;
constexpr int kLargestSlot = 100;
constexpr InputKind kKinds[] = {InputKind::Text, InputKind::Time,     InputKind::Digits,
                                InputKind::Sex,  InputKind::FileName, InputKind::Path};

// The keys the editor takes itself.
bool isEditingKey(int code) {
  if (code >= 32 && code <= 255 && key::isCharacter(code)) return true;
  return code == key::Left || code == key::Right || code == key::Home || code == key::End ||
         code == key::Backspace || code == key::Del || code == key::Ins;
}

int likelyKey(FuzzedDataProvider& input) {
  constexpr int kKeys[] = {key::Left, key::Right, key::Home,  key::End, key::Backspace, key::Del,
                           key::Ins,  key::Enter, key::Esc,   key::Tab, key::Up,        key::Down,
                           ' ',       '0',        '9',        ':',      ',',            'm',
                           'W',       'a',        0x84 /* ä */, '*',    '\\',           '/'};
  return input.PickValueInArray(kKeys);
}

void buildScript(FuzzedDataProvider& input, HeadlessBackend& backend) {
  const int steps = input.ConsumeIntegralInRange(0, kLongestScript);
  for (int i = 0; i < steps && input.remaining_bytes() > 0; ++i) {
    switch (input.ConsumeIntegralInRange(0, 7)) {
      case 0:
      case 1:
        backend.key(likelyKey(input));
        break;
      case 2:
        backend.key(input.ConsumeIntegralInRange(0, 2 * key::kExtended));
        break;
      case 3:
        backend.key(input.ConsumeIntegral<int>());
        break;
      case 4:
        backend.click(input.ConsumeIntegralInRange(-5, kColumns + 5), input.ConsumeIntegralInRange(-5, kRows + 5));
        break;
      case 5:
        backend.press(input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>());
        break;
      case 6:
        backend.release(input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>());
        break;
      default:
        backend.hold(input.ConsumeIntegralInRange(0, 4));
        break;
    }
  }
}

// Characters the kind accepts as typed, or any bytes at all (a slot read
// from a damaged file), NUL or not.
std::vector<char> slotFrom(FuzzedDataProvider& input, InputKind kind, bool& clean) {
  std::vector<char> slot(input.ConsumeIntegralInRange<std::size_t>(0, kLargestSlot));
  clean = input.ConsumeBool();
  for (char& c : slot) {
    const auto b = input.ConsumeIntegral<std::uint8_t>();
    c = static_cast<char>(b);
    if (clean && b != 0 && b != ' ' && !accepts(kind, b)) c = ' ';
  }
  return slot;
}

bool isUpperCased(InputKind kind) {
  return kind == InputKind::Sex || kind == InputKind::FileName || kind == InputKind::Path;
}

// The stored form of a field of `kind`; `clean` when the slot held only what
// the kind accepts before the edit.
void checkStored(InputKind kind, std::string_view stored, bool clean) {
  for (const char c : stored) {
    const auto b = static_cast<std::uint8_t>(c);
    if (kind != InputKind::Text) require(b != ' ');
    if (kind == InputKind::Digits) require(b >= '0' && b <= '9');
    if (isUpperCased(kind)) require(cp437::upper(b) == b);
    if (clean) require(accepts(kind, b) || b == ' ');
  }
  if (kind == InputKind::Digits) require(stored.empty() || stored.front() != '0');
  require(stored.empty() || stored.back() != ' ');
}

// Only the cells of the field itself may change.
void checkOnlyFieldDrawn(const Screen& before, const Screen& after, const Field& field) {
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kColumns; ++col) {
      const bool inField = row == field.row && col >= field.col &&
                           static_cast<long long>(col) < static_cast<long long>(field.col) + field.width;
      if (!inField) require(before.cell(col, row) == after.cell(col, row));
    }
}

void checkEventGivenBack(const Event& event) {
  require(event.type != Event::Type::Key || !isEditingKey(event.key));
}

// After a press the dialogs watch the held button or wait for its release.
void followMouse(FuzzedDataProvider& input, Console& console, const Event& event) {
  if (event.type == Event::Type::Key) return;
  if (input.ConsumeBool()) {
    console.waitForRelease();
    require(!console.buttonDown());
    return;
  }
  for (int polls = input.ConsumeIntegralInRange(0, 4); polls > 0 && console.buttonHeld(); --polls) {
  }
}

Field fieldFrom(FuzzedDataProvider& input, InputKind kind) {
  Field field;
  field.kind = kind;
  field.col = input.ConsumeIntegralInRange(-10, kColumns + 10);
  field.row = input.ConsumeIntegralInRange(-3, kRows + 3);
  field.width = input.ConsumeIntegralInRange(-3, kColumns + 10);
  field.attr = input.ConsumeIntegral<Attr>();
  return field;
}

int startColumnFrom(FuzzedDataProvider& input) {
  return input.ConsumeBool() ? input.ConsumeIntegral<int>() : input.ConsumeIntegralInRange(-2, kColumns + 2);
}

void editOneText(FuzzedDataProvider& input, Console& console, const Field& field, EditState& state) {
  bool clean = false;
  std::vector<char> slot = slotFrom(input, field.kind, clean);
  const std::vector<char> original = slot;
  const int startColumn = startColumnFrom(input);
  const Screen before = console.screen();
  int endOffset = INT_MIN;

  const Event event = editText(console, field, slot, state, startColumn, &endOffset);

  const std::size_t capacity =
      slot.empty() ? 0 : std::min(static_cast<std::size_t>(std::max(field.width, 0)), slot.size() - 1);
  require(endOffset >= 0 && endOffset <= std::max(static_cast<int>(capacity) - 1, 0));
  if (!slot.empty()) {
    const auto nul = std::find(slot.begin(), slot.begin() + static_cast<std::ptrdiff_t>(capacity) + 1, '\0');
    require(nul != slot.begin() + static_cast<std::ptrdiff_t>(capacity) + 1);
    checkStored(field.kind, std::string_view(slot.data(), static_cast<std::size_t>(nul - slot.begin())), clean);
    // Nothing past the field's part of the slot is written.
    require(std::equal(slot.begin() + static_cast<std::ptrdiff_t>(capacity) + 1, slot.end(),
                       original.begin() + static_cast<std::ptrdiff_t>(capacity) + 1));
  }
  require(!console.cursor().visible);
  checkOnlyFieldDrawn(before, console.screen(), field);
  checkEventGivenBack(event);
  followMouse(input, console, event);
}

void editOneNumber(FuzzedDataProvider& input, Console& console, Field field, EditState& state) {
  field.kind = InputKind::Digits;
  int value = input.ConsumeIntegral<int>();
  const Screen before = console.screen();
  int endOffset = INT_MIN;

  const Event event = editNumber(console, field, value, state, startColumnFrom(input), &endOffset);

  const int digits = std::min(std::max(field.width, 0), 10);
  require(value >= 0);
  long long limit = 1;
  for (int i = 0; i < digits; ++i) limit *= 10;
  require(value < limit);
  require(endOffset >= 0 && endOffset <= std::max(digits - 1, 0));
  checkOnlyFieldDrawn(before, console.screen(), field);
  checkEventGivenBack(event);
  followMouse(input, console, event);
}

}  // namespace
}  // namespace zrk::ui

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zrk::ui;
  FuzzedDataProvider input(data, size);
  HeadlessBackend backend(input.ConsumeBool());
  buildScript(input, backend);
  Console console(backend);
  // One state for all fields, as a dialog whose Ins mode carries over.
  EditState state{.mode = input.ConsumeBool() ? EditMode::Insert : EditMode::Overwrite,
                  .replaceOnType = input.ConsumeBool()};
  ZoneSet zones;
  zones.add(1, Rect{0, 0, 39, 12}).add(2, Rect{30, 10, 79, 24});
  console.pushZones(zones);

  for (int i = 0; i < kMostFields && !console.inputEnded() && input.remaining_bytes() > 0; ++i) {
    const Field field = fieldFrom(input, input.PickValueInArray(kKinds));
    if (input.ConsumeIntegralInRange(0, 3) == 0)
      editOneNumber(input, console, field, state);
    else
      editOneText(input, console, field, state);
  }
  return 0;
}
