#include "ui/line_editor.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "ui/headless_backend.h"
#include "ui/keys.h"

namespace zrk::ui {
namespace {

constexpr Attr kFieldAttr = 0x2F;

struct LineEditorTest : ::testing::Test {
  HeadlessBackend backend;
  Console console{backend};

  Field field(InputKind kind, int width) const { return Field{10, 5, width, kFieldAttr, kind}; }

  // Edits `initial` in a field of `width` with the given keys; the input ends
  // with ENTER. Returns the stored text.
  std::string edit(InputKind kind, int width, std::string_view initial, const std::vector<int>& keys,
                   int start = 0) {
    std::array<char, 40> slot{};
    std::copy(initial.begin(), initial.end(), slot.begin());
    for (const int k : keys) backend.key(k);
    backend.key(key::Enter);
    const Event ended = editText(console, field(kind, width), slot, start);
    EXPECT_TRUE(ended.isKey(key::Enter));
    return std::string(slot.data());
  }
  std::string shown(int width) const { return console.screen().text(10, 5, width); }
};

std::vector<int> typed(std::string_view utf8) {
  std::vector<int> keys;
  for (const char c : cp437::fromUtf8(utf8)) keys.push_back(static_cast<std::uint8_t>(c));
  return keys;
}

TEST_F(LineEditorTest, EachKindAcceptsItsCharactersAndStoresItsForm) {
  struct Case {
    InputKind kind;
    std::string_view initial;  // UTF-8
    std::string_view typed;    // UTF-8
    std::string_view stored;   // UTF-8
  };
  const Case cases[] = {
      {InputKind::Text, "", "Meier  ", "Meier"},         // trailing blanks dropped
      {InputKind::Text, "", "  von Au", "  von Au"},     // leading ones kept
      {InputKind::Text, "", "a√b■c", "abc"},             // 251 and 254 are refused
      {InputKind::Text, "", "Größe ±½", "Größe ±½"},
      {InputKind::Digits, "", "0042", "42"},             // leading zeros dropped
      {InputKind::Digits, "", "000", ""},                // zero is blank
      {InputKind::Digits, "", "1 2-3a4", "1234"},
      {InputKind::Digits, " 7 8", "", "78"},             // blanks already there are dropped
      {InputKind::Sex, "", "w", "W"},
      {InputKind::Sex, "", "xm", "M"},
      {InputKind::Sex, "M", "", "M"},
      {InputKind::Time, "", "1:02:03,4", "1:02:03,4"},
      {InputKind::Time, "", "1a2.3 4", "1234"},
      {InputKind::Time, "12 34", "", "1234"},
      {InputKind::FileName, "", "lauf 94.zrk", "LAUF94.ZRK"},
      {InputKind::FileName, "", "*.zrk", "*.ZRK"},       // masks are typed here too
      {InputKind::FileName, "", "ä_ö~(1)é", "Ä_Ö~(1)é"},
      {InputKind::FileName, "", "a:b\\c/d;e", "ABCDE"},
      {InputKind::FileName, "", "a░b═c", "ABC"},         // no line drawing in names
      {InputKind::Path, "", "c:\\zrk\\daten", "C:\\ZRK\\DATEN"},
      {InputKind::Path, "", "/tmp/lauf x/", "/TMP/LAUFX/"},
      {InputKind::Path, "", "renn*?\\", "RENN\\"},       // a directory is no mask
      {InputKind::Letters, "", "mA 1-ü.Zq", "mAZq"},    // as typed, no umlaut, digit or blank
      {InputKind::Letters, " b ", "", " b"},             // a letter keeps its place
  };
  for (const Case& c : cases) {
    console.setInsertMode(true);
    const std::string stored = edit(c.kind, 12, cp437::fromUtf8(c.initial), typed(c.typed));
    EXPECT_EQ(cp437::toUtf8(stored), c.stored) << "kind " << static_cast<int>(c.kind) << " typed " << c.typed;
    std::string padded = cp437::fromUtf8(c.stored);
    padded.resize(12, ' ');
    EXPECT_EQ(shown(12), padded);
  }
}

TEST_F(LineEditorTest, EditingKeys) {
  struct Case {
    const char* name;
    std::string_view initial;
    bool insert;
    int start;
    std::vector<int> keys;
    std::string_view stored;
  };
  const Case cases[] = {
      {"insert pushes right", "abc", true, 1, {'X'}, "aXbc"},
      {"overwrite replaces", "abc", false, 1, {'X'}, "aXc"},
      {"End goes behind the text", "abc", true, 0, {key::End, 'd'}, "abcd"},
      {"Home goes to the start", "abc", true, 2, {key::Home, 'Z'}, "Zabc"},
      {"Left and Right", "abc", false, 0, {key::Right, key::Right, key::Left, 'Y'}, "aYc"},
      {"Left stops at the start", "abc", false, 0, {key::Left, 'Y'}, "Ybc"},
      {"Backspace deletes left", "abcd", true, 2, {key::Backspace}, "acd"},
      {"Backspace at the start", "abcd", true, 0, {key::Backspace}, "abcd"},
      {"Del deletes under the cursor", "abcd", true, 1, {key::Del, key::Del}, "ad"},
      {"full field refuses inserts", "abcdef", true, 0, {'X'}, "abcdef"},
      {"overwrite keeps the last cell", "", false, 0, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}, "abcdeh"},
      {"Right stops at the field end", "", false, 0, {key::Right, key::Right, key::Right, key::Right, key::Right,
                                                      key::Right, key::Right, 'x'}, "     x"},
      {"start column inside the field", "ab", false, 4, {'X'}, "ab  X"},
      {"start column clamped to the field", "ab", false, 99, {'X'}, "ab   X"},
      {"negative start column", "ab", false, -3, {'X'}, "Xb"},
      {"Ins toggles to overwrite", "abc", true, 0, {key::Ins, 'X'}, "Xbc"},
      {"Ins toggles to insert", "abc", false, 0, {key::Ins, 'X'}, "Xabc"},
  };
  for (const Case& c : cases) {
    console.setInsertMode(c.insert);
    EXPECT_EQ(edit(InputKind::Text, 6, c.initial, c.keys, c.start), c.stored) << c.name;
  }
  EXPECT_TRUE(console.insertMode());  // the last case's Ins switched the console to insert
}

TEST_F(LineEditorTest, ReturnsTheKeyOrPressThatEndedTheInput) {
  const int endingKeys[] = {key::Enter, key::Esc, key::Tab, key::Up, key::Down, key::PgDn, key::F(1),
                            key::alt('E'), key::CtrlC, key::ShiftTab, key::CtrlPgDn};
  for (const int k : endingKeys) {
    std::array<char, 8> slot{};
    backend.type("ab ").key(k);
    const Event e = editText(console, field(InputKind::Text, 5), slot, 0);
    EXPECT_TRUE(e.isKey(k)) << k;
    EXPECT_STREQ(slot.data(), "ab");  // stored whatever ended the input
  }

  console.pushZones(ZoneSet().add(4, Rect{0, 20, 79, 20}));
  std::array<char, 8> slot{};
  backend.type("x").click(3, 20).type("y").press(60, 22);
  Event e = editText(console, field(InputKind::Text, 5), slot, 0);
  EXPECT_TRUE(e.isZone(4));
  EXPECT_EQ(e.col, 3);
  e = editText(console, field(InputKind::Text, 5), slot, 1);
  EXPECT_EQ(e.type, Event::Type::Click);
  EXPECT_STREQ(slot.data(), "xy");

  // The end of input unwinds the editor like ESC.
  e = editText(console, field(InputKind::Text, 5), slot, 0);
  EXPECT_TRUE(e.isKey(key::Esc));
}

TEST_F(LineEditorTest, ShowsTheFieldAndTheCursorWhileEditing) {
  console.screen().write(0, 5, std::string(80, '.'), 7);
  std::array<char, 8> slot{};
  backend.type("ab");
  int endOffset = -1;
  editText(console, field(InputKind::Text, 6), slot, 0, &endOffset);
  // The last frame was shown while waiting for the next key after "ab".
  EXPECT_EQ(backend.lastFrame().text(9, 5, 8), ".ab    .");
  EXPECT_EQ(backend.lastFrame().attr(10, 5), kFieldAttr);
  EXPECT_EQ(backend.lastFrame().attr(15, 5), kFieldAttr);
  EXPECT_EQ(backend.lastFrame().attr(16, 5), 7);
  EXPECT_EQ(backend.lastCursor(), (Cursor{12, 5, true}));
  EXPECT_FALSE(console.cursor().visible);  // hidden once the input ended
  EXPECT_EQ(endOffset, 2);
}

TEST_F(LineEditorTest, NeverWritesBeyondTheSlot) {
  // A slot of 4 bytes in a field 10 wide holds three characters.
  std::array<char, 8> memory{};
  memory.fill('#');
  memory[0] = '\0';
  console.setInsertMode(true);
  backend.type("abcdef").key(key::Enter);
  editText(console, field(InputKind::Text, 10), std::span<char>(memory.data(), 4), 0);
  EXPECT_EQ(std::string(memory.data(), 8), std::string("abc\0####", 8));

  // An unterminated slot is read only within its bounds.
  memory.fill('z');
  backend.key(key::Enter);
  editText(console, field(InputKind::Text, 10), std::span<char>(memory.data(), 4), 0);
  EXPECT_EQ(std::string(memory.data(), 8), std::string("zzz\0zzzz", 8));

  // No room at all: nothing is written, the key still comes back.
  backend.type("q").key(key::Tab);
  EXPECT_TRUE(editText(console, field(InputKind::Text, 10), std::span<char>(), 0).isKey(key::Tab));
}

TEST_F(LineEditorTest, NumbersAreEditedAsTheirDigitsAndZeroIsBlank) {
  struct Case {
    int value;
    std::vector<int> keys;
    int stored;
    std::string_view shown;
  };
  const Case cases[] = {
      {0, {}, 0, "     "},
      {0, {'0', '4', '2'}, 42, "42   "},
      {1234, {key::End, key::Backspace, key::Backspace}, 12, "12   "},
      {1234, {key::Del, key::Del, key::Del, key::Del}, 0, "     "},
      {29999, {}, 29999, "29999"},
      {7, {'x', ' ', '8'}, 87, "87   "},
  };
  for (const Case& c : cases) {
    console.setInsertMode(true);
    for (const int k : c.keys) backend.key(k);
    backend.key(key::Enter);
    int value = c.value;
    editNumber(console, field(InputKind::Digits, 5), value, 0);
    EXPECT_EQ(value, c.stored) << c.value;
    EXPECT_EQ(shown(5), c.shown) << c.value;
  }
}

TEST_F(LineEditorTest, ABirthYearOvertypedFromItsThirdDigit) {
  console.setInsertMode(false);
  backend.type("85").key(key::Enter);
  int year = 1990;
  editNumber(console, field(InputKind::Digits, 4), year, 2);
  EXPECT_EQ(year, 1985);
}

TEST_F(LineEditorTest, LongNumbersSaturateInsteadOfWrapping) {
  backend.type("99999999999").key(key::Enter);
  int value = 0;
  editNumber(console, field(InputKind::Digits, 12), value, 0);
  EXPECT_EQ(value, 2147483647);
}

TEST(LineEditor, NormaliseWorksInPlaceWithinTheSlot) {
  std::array<char, 8> slot = {'0', '0', '7', ' ', '\0', 'x', 'x', 'x'};
  normalise(InputKind::Digits, slot.data(), slot.size());
  EXPECT_EQ(std::string(slot.data(), 8), std::string("7\0" "7 \0xxx", 8));

  // Without a NUL only the bytes before the slot's last one are text.
  std::array<char, 4> full = {'a', 'b', ' ', 'c'};
  normalise(InputKind::FileName, full.data(), full.size());
  EXPECT_EQ(std::string(full.data(), 4), std::string("AB\0c", 4));
}

TEST(LineEditor, ShowHelpersPadAndBlankZero) {
  Screen s;
  const Field f{2, 3, 4, 0x1F, InputKind::Digits};
  showNumber(s, f, 0);
  EXPECT_EQ(s.text(2, 3, 4), "    ");
  EXPECT_EQ(s.attr(5, 3), 0x1F);
  showNumber(s, f, 17);
  EXPECT_EQ(s.text(2, 3, 5), "17   ");
  showText(s, f, std::string_view("abcdefg"));
  EXPECT_EQ(s.text(2, 3, 5), "abcd ");
  showText(s, f, std::string_view("x\0yz", 4));
  EXPECT_EQ(s.text(2, 3, 4), "x   ");
}

}  // namespace
}  // namespace zrk::ui
