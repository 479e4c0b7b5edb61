#pragma once
// The start prompt of every paged printed list: a window with the list's
// title and one field for where the list starts, OK and Abbruch. On OK the
// list's checks run; a check that fails has shown its message, and editing
// goes on with the typed value kept (or as the check changed it).

#include <functional>
#include <span>
#include <string_view>

#include "ui/line_editor.h"

namespace zrk {

struct Program;

struct ListPrompt {
  std::string_view title;   // at column 24, row 10
  std::string_view prompt;  // with its bracketed field, at column 24, row 12
  int fieldColumn = 0;      // the field on row 12
  int fieldWidth = 1;
  ui::InputKind kind = ui::InputKind::Text;
  // Applied to the field's text after every edit, before it is shown again
  // (a field shown in upper case, say); may be null.
  void (*afterEdit)(std::span<char> text) = nullptr;
};

// The list's checks on OK: true to print. A false check has shown its
// message; it may change the text, which is shown again.
// The text of a prompt field: up to its NUL, never beyond the span.
std::string_view fieldText(std::span<const char> text);

using ListPromptCheck = std::function<bool(std::span<char> text)>;

// Edits `text` (NUL-terminated CP437, as the field starts) until OK passes
// the checks (true: the prompt is closed, print) or the prompt is left with
// ESC, Strg_C or "< Abbruch >" (false: nothing to print).
bool ListStartPrompt(Program& program, const ListPrompt& prompt, std::span<char> text, const ListPromptCheck& checks);

}  // namespace zrk
