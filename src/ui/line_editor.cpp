#include "ui/line_editor.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string>

#include "base/cp437.h"
#include "ui/keys.h"

namespace zrk::ui {

namespace {

constexpr bool isDigit(std::uint8_t ch) { return ch >= '0' && ch <= '9'; }
constexpr bool isPlainLetter(std::uint8_t ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

// The accented letters of the code page (Ç ü é … Ü, á í ó ú ñ Ñ) and ß.
constexpr bool isCodePageLetter(std::uint8_t ch) {
  return (ch >= 0x80 && ch <= 0x9A) || (ch >= 0xA0 && ch <= 0xA5) || ch == 0xE1;
}

// What DOS takes in a file name, plus the wildcards, because the same fields
// hold the masks of the file selection.
constexpr bool isFileNameCharacter(std::uint8_t ch) {
  constexpr std::string_view kPunctuation = "!#$%&'()-@^_`{}~.*?";
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || isDigit(ch) || isCodePageLetter(ch) ||
         kPunctuation.find(static_cast<char>(ch)) != std::string_view::npos;
}

constexpr bool isUpperCased(InputKind kind) {
  return kind == InputKind::Sex || kind == InputKind::FileName || kind == InputKind::Path;
}

// Kinds whose stored form holds no blank anywhere. Letters keep an empty
// place before a letter, so that each letter stays where it was typed.
constexpr bool dropsAllBlanks(InputKind kind) { return kind != InputKind::Text && kind != InputKind::Letters; }

std::string normalised(InputKind kind, std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto ch = static_cast<std::uint8_t>(c);
    if (ch == ' ' && dropsAllBlanks(kind)) continue;
    // A number keeps only its digits, so whatever the slot held reads as one.
    if (kind == InputKind::Digits && !isDigit(ch)) continue;
    out += static_cast<char>(isUpperCased(kind) ? cp437::upper(ch) : ch);
  }
  if (kind == InputKind::Digits) out.erase(0, std::min(out.find_first_not_of('0'), out.size()));
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The text being edited: exactly `capacity` cells, blank-padded, and the edit
// position within them. The padding lets the cursor stand anywhere in the
// field; it is dropped again when the input ends.
class EditBuffer {
 public:
  EditBuffer(std::string_view text, int capacity, int start)
      : cells_(static_cast<std::size_t>(capacity), ' '), capacity_(capacity) {
    std::copy_n(text.begin(), std::min(text.size(), cells_.size()), cells_.begin());
    pos_ = std::clamp(start, 0, lastPosition());
  }

  const std::string& cells() const { return cells_; }
  int position() const { return pos_; }

  void type(char ch, bool insert) {
    if (capacity_ == 0) return;
    if (insert) {
      if (cells_.back() != ' ') return;  // full: nothing may fall off the end
      cells_.pop_back();
      cells_.insert(cells_.begin() + pos_, ch);
    } else {
      cells_[static_cast<std::size_t>(pos_)] = ch;
    }
    pos_ = std::min(pos_ + 1, lastPosition());
  }
  // The whole value gives way to what is typed next.
  void clear() {
    std::fill(cells_.begin(), cells_.end(), ' ');
    pos_ = 0;
  }
  void left() { pos_ = std::max(pos_ - 1, 0); }
  void right() { pos_ = std::min(pos_ + 1, lastPosition()); }
  void home() { pos_ = 0; }
  void end() {
    const auto last = cells_.find_last_not_of(' ');
    pos_ = std::min(last == std::string::npos ? 0 : static_cast<int>(last) + 1, lastPosition());
  }
  void backspace() {
    if (pos_ == 0) return;
    --pos_;
    erase();
  }
  void erase() {
    if (capacity_ == 0) return;
    cells_.erase(cells_.begin() + pos_);
    cells_.push_back(' ');
  }

 private:
  int lastPosition() const { return std::max(capacity_ - 1, 0); }

  std::string cells_;
  int capacity_;
  int pos_ = 0;
};

// Applies an editing key; false when the key is not one and ends the input.
bool applyEditingKey(InputKind kind, EditState& state, EditBuffer& buffer, int code) {
  if (code >= 32 && code <= 255 && key::isCharacter(code)) {
    const auto ch = static_cast<std::uint8_t>(code);
    if (!accepts(kind, ch)) return true;  // a refused character is simply ignored
    if (state.replaceOnType) buffer.clear();
    state.replaceOnType = false;
    buffer.type(static_cast<char>(isUpperCased(kind) ? cp437::upper(ch) : ch), state.mode == EditMode::Insert);
    return true;
  }
  if (code == key::Ins) {
    state.mode = state.mode == EditMode::Insert ? EditMode::Overwrite : EditMode::Insert;
    return true;
  }
  switch (code) {
    case key::Left: buffer.left(); break;
    case key::Right: buffer.right(); break;
    case key::Home: buffer.home(); break;
    case key::End: buffer.end(); break;
    case key::Backspace: buffer.backspace(); break;
    case key::Del: buffer.erase(); break;
    default: return false;
  }
  // The operator moved into the value or changed it: it is edited as it stands.
  state.replaceOnType = false;
  return true;
}

std::string_view untilNul(std::string_view text) { return text.substr(0, std::min(text.find('\0'), text.size())); }

// The length of a NUL-terminated text in a slot of `size` bytes, never more.
std::size_t lengthWithin(const char* text, std::size_t size) {
  return static_cast<std::size_t>(std::find(text, text + size, '\0') - text);
}

}  // namespace

bool accepts(InputKind kind, std::uint8_t ch) {
  switch (kind) {
    case InputKind::Text: return ch >= 32 && ch <= 250;
    case InputKind::Digits: return isDigit(ch);
    case InputKind::Sex: return ch == 'M' || ch == 'W' || ch == 'm' || ch == 'w';
    case InputKind::Time: return isDigit(ch) || ch == ':' || ch == ',';
    case InputKind::Letters: return isPlainLetter(ch);
    case InputKind::FileName: return isFileNameCharacter(ch);
    // A directory is never a mask: no wildcards in a path.
    case InputKind::Path:
      return (isFileNameCharacter(ch) && ch != '*' && ch != '?') || ch == ':' || ch == '\\' || ch == '/';
  }
  return false;
}

void normalise(InputKind kind, char* text, std::size_t capacity) {
  if (text == nullptr || capacity == 0) return;
  const std::size_t length = lengthWithin(text, capacity - 1);
  const std::string out = normalised(kind, std::string_view(text, length));
  std::copy(out.begin(), out.end(), text);  // never longer than the input
  text[out.size()] = '\0';
}

Event editText(Console& console, const Field& field, std::span<char> text, EditState& state, int startColumn,
               int* endOffset) {
  const int capacity =
      text.empty() ? 0 : static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(field.width, 0)), text.size() - 1));
  const std::size_t length = lengthWithin(text.data(), static_cast<std::size_t>(capacity));
  EditBuffer buffer(std::string_view(text.data(), length), capacity, startColumn);

  Event event;
  for (;;) {
    showText(console.screen(), field, buffer.cells());
    console.showCursor(field.col + buffer.position(), field.row);
    event = console.nextEvent();
    if (event.type != Event::Type::Key || !applyEditingKey(field.kind, state, buffer, event.key)) break;
  }
  // A click into the value means to edit it where it was clicked.
  if (event.type != Event::Type::Key) state.replaceOnType = false;

  if (!text.empty()) {
    const std::string stored = normalised(field.kind, buffer.cells());
    std::copy(stored.begin(), stored.end(), text.begin());
    text[stored.size()] = '\0';
    showText(console.screen(), field, stored);
  }
  console.hideCursor();
  if (endOffset != nullptr) *endOffset = buffer.position();
  return event;
}

Event editNumber(Console& console, const Field& field, int& value, EditState& state, int startColumn,
                 int* endOffset) {
  constexpr int kMaxDigits = 10;  // enough for every int
  std::array<char, kMaxDigits + 1> digits{};
  if (value != 0) {
    const std::string shown = std::to_string(value);
    std::copy_n(shown.begin(), std::min<std::size_t>(shown.size(), kMaxDigits), digits.begin());
  }
  Field numberField = field;
  numberField.kind = InputKind::Digits;
  const int capacity = std::min(std::max(field.width, 0), kMaxDigits);
  const Event event =
      editText(console, numberField, std::span<char>(digits.data(), static_cast<std::size_t>(capacity) + 1),
               state, startColumn, endOffset);

  long long number = 0;
  for (const char c : untilNul(std::string_view(digits.data(), digits.size())))
    number = std::min<long long>(number * 10 + (c - '0'), INT_MAX);
  value = static_cast<int>(number);
  showNumber(console.screen(), field, value);
  return event;
}

void showText(Screen& screen, const Field& field, std::string_view cp437) {
  if (field.width <= 0) return;
  std::string shown(untilNul(cp437).substr(0, static_cast<std::size_t>(field.width)));
  shown.resize(static_cast<std::size_t>(field.width), ' ');
  screen.write(field.col, field.row, shown, field.attr);
}

void showNumber(Screen& screen, const Field& field, int value) {
  showText(screen, field, value == 0 ? std::string() : std::to_string(value));
}

}  // namespace zrk::ui
