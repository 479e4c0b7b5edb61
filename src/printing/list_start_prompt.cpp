/*
 * Runs a one-field dialog in which the user types where a list is to start. ListStartPrompt binds
 * the caller's buffer to the field, and the hooks of Prompt work on that same buffer: one
 * normalises the text after an edit, the other runs the list's checks on OK. The result comes back
 * through the print flag once the dialog has ended.
 */
#include "printing/printing.h"

#include <array>

#include "app/dialog_kit.h"
#include "app/messages.h"
#include "app/program.h"

namespace zrk {
namespace {

constexpr ui::Rect kWindow{22, 8, 58, 16};
constexpr int kTextColumn = 24;
constexpr int kTitleRow = 10;
constexpr int kPromptRow = 12;
constexpr std::array<int, 1> kDividers = {14};
constexpr auto kButtons = dialog::OkCancel(33, 15);

class Prompt : public dialog::Rules {
 public:
  Prompt(const ListPrompt& prompt, std::span<char> text, const ListPromptCheck& checks)
      : prompt_(prompt), text_(text), checks_(checks) {}
  bool print = false;

 private:
  // Returns false for every exit, so it holds nobody in the field; the call only serves to
  // normalise the text and redraw it.
  bool refuseLeaving(dialog::Dialog& d, int, const ui::Event&, dialog::Exit) override {
    if (prompt_.afterEdit) prompt_.afterEdit(text_);
    d.showField(0);
    return false;
  }
  bool confirm(dialog::Dialog& d) override {
    // The checks run before the redraw because they may rewrite the text. A false result keeps the
    // dialog open.
    print = checks_(text_);
    d.showField(0);
    return print;
  }

  // Refers to the caller's objects, which outlive the dialog because it runs entirely inside
  // ListStartPrompt.
  const ListPrompt& prompt_;
  std::span<char> text_;
  const ListPromptCheck& checks_;
};

}  // namespace

// The result is a view into the caller's buffer, so it changes when the buffer does.
std::string_view fieldText(std::span<const char> text) {
  std::size_t n = 0;
  while (n < text.size() && text[n] != '\0') ++n;
  return {text.data(), n};
}

bool ListStartPrompt(Program& program, const ListPrompt& prompt, std::span<char> text, const ListPromptCheck& checks) {
  const std::array<dialog::Text, 2> texts = {{{kTextColumn, kTitleRow, prompt.title},
                                              {kTextColumn, kPromptRow, prompt.prompt}}};
  // The start offered ("1", the letters before) is typed over.
  const std::array<dialog::FieldSpec, 1> fields = {
      {{{prompt.fieldColumn, kPromptRow, prompt.fieldWidth, kDialogColour, prompt.kind},
        0,
        dialog::EditMode::Overwrite}}};
  const dialog::Layout layout{.window = kWindow,
                              .frame = ui::FrameStyle::DoubleHorizontal,
                              .texts = texts,
                              .dividers = kDividers,
                              .fields = fields,
                              .buttons = kButtons};
  dialog::Dialog d(program.console, layout);
  d.bind(0, text);
  Prompt rules(prompt, text, checks);
  d.run(rules);
  return rules.print;
}

}  // namespace zrk
