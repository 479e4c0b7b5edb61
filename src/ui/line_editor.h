#pragma once
// The line editor over one field. It takes the editing keys itself (typed
// characters the field's kind accepts, Left, Right, Home, End, Backspace,
// Del, Ins) and returns the first other key or mouse press, which ended the
// input. The field is normalised by its kind when the input ends. Whether
// typing inserts or overwrites is given with each input by the dialog that
// runs it, never left over from another dialog.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "ui/console.h"

namespace zrk::ui {

enum class InputKind {
  Text,      // characters 32..250; trailing blanks dropped on leaving
  Digits,    // "0".."9"; blanks and leading zeros dropped; a number, blank when 0
  Sex,       // "M", "W", "m", "w"; upper-cased
  Time,      // digits, ":" and ","; blanks dropped
  FileName,  // the characters DOS allows in file names and the wildcards * ?; upper-cased, no blanks
  Path,      // file-name characters, ":" and "\" (and "/"); upper-cased, no blanks
  Letters,   // "a".."z" and "A".."Z" as typed; trailing blanks dropped on leaving
};

enum class EditMode : std::uint8_t { Insert, Overwrite };

// What one input into a field starts from, and what it leaves for the next
// input: a dialog keeps one for each field, or one for all its fields where
// the mode Ins chooses is to carry over from field to field.
struct EditState {
  EditMode mode = EditMode::Insert;  // Ins toggles it
  // The value in the field was refused with a message and stays shown: the
  // first character typed replaces it whole, so that it is never joined
  // onto what the operator types next. Any other editing key, or a click
  // that ends the input, clears it and the value is edited as it stands.
  bool replaceOnType = false;
};

struct Field {
  int col = 0;
  int row = 0;
  int width = 1;
  Attr attr = 7;
  InputKind kind = InputKind::Text;
};

// Whether `kind` accepts the CP437 character `ch` as typed.
bool accepts(InputKind kind, std::uint8_t ch);
// The stored form of a field's text after leaving it (see InputKind), in
// place; `capacity` is the size of the slot, its terminating NUL included.
void normalise(InputKind kind, char* text, std::size_t capacity);

// Edits the NUL-terminated CP437 text in `text` (at most min(width,
// text.size() - 1) characters; a longer text is cut to that). The field is
// edited as if padded with blanks, so the cursor may stand anywhere in it:
// it starts at offset `startColumn` within the field, clamped to the field.
// `endOffset`, when given, receives the cursor's offset when the input ended.
Event editText(Console& console, const Field& field, std::span<char> text, EditState& state,
               int startColumn = 0, int* endOffset = nullptr);
// Edits a number shown in a Digits field; 0 is shown blank.
Event editNumber(Console& console, const Field& field, int& value, EditState& state, int startColumn = 0,
                 int* endOffset = nullptr);

// Shows a value in its field without editing: padded with blanks to the width.
void showText(Screen& screen, const Field& field, std::string_view cp437);
void showNumber(Screen& screen, const Field& field, int value);

}  // namespace zrk::ui
