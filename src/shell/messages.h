#pragma once
// Numbered messages and questions, the critical-error report and the busy
// notice. Every part of the program reports and asks by number.

#include <string_view>

#include "core/settings.h"
#include "platform/device_errors.h"
#include "ui/console.h"

namespace zrk {

// What a box needs: the console to draw on, the settings (colour scheme,
// beep) and the pending device error.
struct MessageContext {
  ui::Console& console;
  const Settings& settings;
  platform::DeviceErrors& errors;
};

// Shows message n with "<  OK  >" and waits for ENTER, ESC, Strg_C or a
// click inside the box. Beeps first when beepOn is set.
void MessageBox(const MessageContext& context, int number);
// Shows question n; true for OK, false for Abbruch. Strg_C is ignored.
bool AskYesNo(const MessageContext& context, int number);
// Shows the message of a pending critical error once and returns true; false
// when nothing is pending.
bool TakeCriticalError(const MessageContext& context);

// A one-line activity notice, shown for as long as the object lives.
class BusyNotice {
 public:
  BusyNotice(ui::Console& console, std::string_view text);
  ~BusyNotice();
  BusyNotice(const BusyNotice&) = delete;
  BusyNotice& operator=(const BusyNotice&) = delete;

 private:
  ui::Console& console_;
};

// The buttons of the boxes and the dialogs, and the pair as it stands in a
// button row.
namespace button {
inline constexpr std::string_view kOk = "<  OK  >";
inline constexpr std::string_view kCancel = "< Abbruch >";
inline constexpr std::string_view kOkCancel = "<  OK  >   < Abbruch >";
static_assert(kOkCancel.starts_with(kOk) && kOkCancel.ends_with(kCancel));
// Where kCancel starts within kOkCancel.
inline constexpr int kCancelOffset = static_cast<int>(kOkCancel.size() - kCancel.size());
}  // namespace button

// Every dialog window: black on light grey; its hot-key letters, highlights
// and pressed buttons in light grey on black.
inline constexpr ui::Attr kDialogColour = 112;
inline constexpr ui::Attr kDialogHotColour = 7;

// The cells a button's label covers: its mouse zone.
constexpr ui::Rect ButtonArea(int col, int row, std::string_view label) {
  return {col, row, col + static_cast<int>(label.size()) - 1, row};
}
// Shows a clicked button pressed, its label in `attr`, until the mouse button
// comes up. Drawing it released again is the caller's.
void ShowPressedButton(ui::Console& console, int col, int row, std::string_view label, ui::Attr attr);

// The catalogues: the text of line k (2..6) of a message or question, empty
// when that line is blank. Unknown numbers give the default texts.
std::string_view messageLine(int number, int line);
std::string_view questionLine(int number, int line);

}  // namespace zrk
