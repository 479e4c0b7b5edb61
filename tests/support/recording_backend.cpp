#include "support/recording_backend.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/messages.h"

namespace zrk::test {
namespace {

// Both boxes stand at columns 20..65, rows 7..17, their lines 2..6 at column
// 23 of rows 9..13. A message box has "<  OK  >" at column 23 of row 15; a
// question box has its divider on row 15 and both buttons on row 16.
constexpr int kTextColumn = 23;
constexpr int kTextWidth = 41;
constexpr int kHighestNumber = 99;

using LineOf = std::string_view (*)(int number, int line);

// A message's detail lines show the name it was shown with: they are not
// compared.
bool showsLines(const ui::Screen& screen, LineOf lineOf, int number) {
  for (int line = 2; line <= 6; ++line) {
    if (lineOf == messageLine && isMessageDetailLine(number, line)) continue;
    std::string expected(lineOf(number, line));
    expected.resize(kTextWidth, ' ');
    if (screen.text(kTextColumn, 7 + line, kTextWidth) != expected) return false;
  }
  return true;
}

// The number whose lines the box shows. Unknown numbers all show the default
// text: they are recorded as kUnknownNumber.
std::optional<int> numberShown(const ui::Screen& screen, LineOf lineOf) {
  const std::string_view unknown = lineOf(RecordingBackend::kUnknownNumber, 2);
  for (int number = 0; number <= kHighestNumber; ++number) {
    if (lineOf(number, 2) == unknown) continue;
    if (showsLines(screen, lineOf, number)) return number;
  }
  if (showsLines(screen, lineOf, RecordingBackend::kUnknownNumber)) return RecordingBackend::kUnknownNumber;
  return std::nullopt;
}

bool hasMessageButton(const ui::Screen& screen) { return screen.text(23, 15, 8) == "<  OK  >"; }

bool hasQuestionButtons(const ui::Screen& screen) {
  return screen.text(23, 16, 8) == "<  OK  >" && screen.text(34, 16, 11) == "< Abbruch >";
}

}  // namespace

void RecordingBackend::present(const ui::Screen& screen, const ui::Cursor& cursor) {
  HeadlessBackend::present(screen, cursor);
  if (hasMessageButton(screen))
    if (const auto number = numberShown(screen, messageLine)) messages.push_back(*number);
  if (hasQuestionButtons(screen))
    if (const auto number = numberShown(screen, questionLine)) questions.push_back(*number);
  if (keepFrames_) keptFrames.push_back(screen);
}

ui::InputEvent RecordingBackend::read(int timeoutMs) {
  if (beforeRead) beforeRead(remaining());
  if (exhausted() && !ended_) {
    endFrame = lastFrame();
    endCursor = lastCursor();
    ended_ = true;
    if (onScriptEnd) onScriptEnd();
  }
  return HeadlessBackend::read(timeoutMs);
}

bool RecordingBackend::everShown(int col, int row, std::string_view cp437, int attr) const {
  if (!keepFrames_) {
    ADD_FAILURE() << "everShown needs a backend that keeps its frames";
    return false;
  }
  for (const ui::Screen& s : keptFrames)
    if (s.text(col, row, static_cast<int>(cp437.size())) == cp437 && (attr < 0 || s.attr(col, row) == attr))
      return true;
  return false;
}

}  // namespace zrk::test
