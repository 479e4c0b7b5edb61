#pragma once
// A headless console for code that may show message boxes. Every frame the
// console presents while a message box waits for its key is read back, and
// the number of that message is recorded, so a test can state exactly which
// messages appeared and how often. Input is not scripted: a box waiting for
// a key gets the end of input, which closes it like ESC.

#include <string>
#include <vector>

#include "core/settings.h"
#include "platform/device_errors.h"
#include "shell/messages.h"
#include "ui/console.h"
#include "ui/headless_backend.h"

namespace zrk::test {

class MessageRecorder : public ui::HeadlessBackend {
 public:
  void present(const ui::Screen& screen, const ui::Cursor& cursor) override {
    HeadlessBackend::present(screen, cursor);
    if (const int number = messageOnScreen(screen); number != kNoBox) shown.push_back(number);
  }

  static constexpr int kNoBox = -100;
  static constexpr int kUnknownMessage = -1;
  std::vector<int> shown;

 private:
  // A message box stands at columns 20..65, rows 7..17: its lines 2..6 at
  // column 23 of rows 9..13 and "<  OK  >" at column 23 of row 15.
  static bool lineMatches(const ui::Screen& screen, int row, std::string_view line) {
    constexpr int kWidth = 41;
    std::string expected(line);
    expected.resize(kWidth, ' ');
    return screen.text(23, row, kWidth) == expected;
  }
  static bool showsMessage(const ui::Screen& screen, int number) {
    for (int line = 2; line <= 6; ++line)
      if (!lineMatches(screen, 7 + line, messageLine(number, line))) return false;
    return true;
  }
  static int messageOnScreen(const ui::Screen& screen) {
    if (screen.text(23, 15, 8) != "<  OK  >") return kNoBox;
    const std::string_view unknown = messageLine(kUnknownMessage, 2);
    for (int number = 0; number < 100; ++number) {
      if (messageLine(number, 2) == unknown) continue;
      if (showsMessage(screen, number)) return number;
    }
    return showsMessage(screen, kUnknownMessage) ? kUnknownMessage : kNoBox;
  }
};

// The console, settings and pending device error a MessageContext needs.
struct MessageProbe {
  MessageRecorder backend;
  ui::Console console{backend};
  Settings settings;
  platform::DeviceErrors errors;

  MessageContext context() { return {console, settings, errors}; }
  const std::vector<int>& shown() const { return backend.shown; }
};

}  // namespace zrk::test
