#include "printing/list_start_prompt.h"

#include "app/messages.h"
#include "app/program.h"
#include "ui/keys.h"
#include "ui/window.h"

namespace zrk {
namespace {

constexpr ui::Rect kWindow{22, 8, 58, 16};
constexpr ui::FrameStyle kFrame = ui::FrameStyle::DoubleHorizontal;
constexpr int kTextColumn = 24;
constexpr int kTitleRow = 10;
constexpr int kPromptRow = 12;
constexpr int kDividerRow = 14;
constexpr int kButtonRow = 15;
constexpr int kOkColumn = 33;
constexpr int kCancelColumn = kOkColumn + button::kCancelOffset;

enum Zone { kFieldZone, kOkZone, kCancelZone };

enum class Choice { Edit, Ok, Cancel };

class Prompt {
 public:
  Prompt(Program& program, const ListPrompt& prompt, std::span<char> text)
      : console_(program.console),
        prompt_(prompt),
        field_{prompt.fieldColumn, kPromptRow, prompt.fieldWidth, kDialogColour, prompt.kind},
        text_(text) {}

  bool run(const ListPromptCheck& checks) {
    open();
    bool print = false;
    for (;;) {
      const Choice choice = edit();
      if (choice == Choice::Cancel) break;
      if (choice == Choice::Ok && checks(text_)) {
        print = true;
        break;
      }
      showField();
    }
    console_.popZones();
    console_.closeWindow();
    return print;
  }

 private:
  void open() {
    console_.openWindow(kWindow, kFrame, kDialogColour, kDialogColour);
    console_.write(kTextColumn, kTitleRow, prompt_.title, kDialogColour);
    console_.write(kTextColumn, kPromptRow, prompt_.prompt, kDialogColour);
    ui::drawDivider(console_.screen(), kDividerRow, kWindow.left, kWindow.right, kFrame, kDialogColour);
    console_.write(kOkColumn, kButtonRow, button::kOkCancel, kDialogColour);
    showField();
    console_.pushZones(ui::ZoneSet()
                           .add(kFieldZone, {field_.col, field_.row, field_.col + field_.width - 1, field_.row})
                           .add(kOkZone, ButtonArea(kOkColumn, kButtonRow, button::kOk))
                           .add(kCancelZone, ButtonArea(kCancelColumn, kButtonRow, button::kCancel)));
  }

  void showField() { ui::showText(console_.screen(), field_, fieldText(text_)); }

  Choice edit() {
    const ui::Event e = ui::editText(console_, field_, text_, editing_, startColumn_);
    startColumn_ = 0;
    if (prompt_.afterEdit) prompt_.afterEdit(text_);
    showField();
    if (e.isKey(key::Enter)) return Choice::Ok;
    if (e.isKey(key::Esc) || e.isKey(key::CtrlC)) return Choice::Cancel;
    if (e.isZone(kOkZone)) {
      ShowPressedButton(console_, kOkColumn, kButtonRow, button::kOk, kDialogHotColour);
      console_.write(kOkColumn, kButtonRow, button::kOk, kDialogColour);
      return Choice::Ok;
    }
    if (e.isZone(kCancelZone)) {
      ShowPressedButton(console_, kCancelColumn, kButtonRow, button::kCancel, kDialogHotColour);
      return Choice::Cancel;
    }
    if (e.isZone(kFieldZone)) startColumn_ = e.col - field_.col;
    return Choice::Edit;
  }

  ui::Console& console_;
  const ListPrompt& prompt_;
  ui::Field field_;
  std::span<char> text_;
  int startColumn_ = 0;
  ui::EditState editing_;
};

}  // namespace

std::string_view fieldText(std::span<const char> text) {
  std::size_t n = 0;
  while (n < text.size() && text[n] != '\0') ++n;
  return {text.data(), n};
}

bool ListStartPrompt(Program& program, const ListPrompt& prompt, std::span<char> text, const ListPromptCheck& checks) {
  return Prompt(program, prompt, text).run(checks);
}

}  // namespace zrk
