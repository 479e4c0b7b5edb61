/*
 * Runs the field editor on scripted input and checks the stored text, the event that ended the
 * input and what the screen shows. The fixture's Console works on a HeadlessBackend, so a test
 * queues its keys and clicks first and then calls editText or editNumber, which reads until
 * something ends the input. Text lives in a slot of code page 437 bytes closed by a NUL. An
 * EditState carries the insert or overwrite mode and the replaceOnType flag from one input to the
 * next. The last tests call the normalising and showing helpers without a console.
 */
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

// Differs from the attribute 7 written around the field, so a test can tell where the field ends.
constexpr Attr kFieldAttr = 0x2F;

// The console is built on the backend, so the backend must stay declared before it.
struct LineEditorTest : ::testing::Test {
  HeadlessBackend backend;
  Console console{backend};
  EditState editing;

  // Column 10, row 5: shown() and the frame checks below count on this same place.
  Field field(InputKind kind, int width) const { return Field{10, 5, width, kFieldAttr, kind}; }

  // Edits `initial` in a field of `width` with the given keys; the input ends
  // with ENTER. Returns the stored text.
  std::string edit(InputKind kind, int width, std::string_view initial, const std::vector<int>& keys,
                   int start = 0) {
    // A fresh state for each call, so no mode or waiting flag carries over from an earlier edit.
    EditState insert;
    return edit(kind, width, initial, keys, insert, start);
  }
  std::string edit(InputKind kind, int width, std::string_view initial, const std::vector<int>& keys,
                   EditState& state, int start = 0) {
    // The zero fill supplies the closing NUL. The copy below has no bound, so `initial` must stay
    // under 40 bytes.
    std::array<char, 40> slot{};
    std::copy(initial.begin(), initial.end(), slot.begin());
    for (const int k : keys) backend.key(k);
    // The editor consumes this ENTER, which leaves the script empty; that is why a table of cases
    // can share one backend.
    backend.key(key::Enter);
    const Event ended = editText(console, field(kind, width), slot, state, start);
    EXPECT_TRUE(ended.isKey(key::Enter));
    return std::string(slot.data());
  }
  std::string shown(int width) const { return console.screen().text(10, 5, width); }
};

std::vector<int> typed(std::string_view utf8) {
  std::vector<int> keys;
  // The cast keeps codes above 127 positive: where char is signed, Ä (0x8E) would otherwise become
  // the key -114.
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
    const std::string stored = edit(c.kind, 12, cp437::fromUtf8(c.initial), typed(c.typed));
    EXPECT_EQ(cp437::toUtf8(stored), c.stored) << "kind " << static_cast<int>(c.kind) << " typed " << c.typed;
    // The field shows the stored form once the input has ended, not what was typed: "0042" leaves
    // "42" and ten blanks. Padding comes after the conversion, because in code page 437 one byte
    // is one cell, while "ö" takes two bytes in UTF-8.
    std::string padded = cp437::fromUtf8(c.stored);
    padded.resize(12, ' ');
    EXPECT_EQ(shown(12), padded);
  }
}

constexpr EditState kInsert{EditMode::Insert, false};
constexpr EditState kOverwrite{EditMode::Overwrite, false};
// A value refused with a message and left in the field.
constexpr EditState kRefusedInsert{EditMode::Insert, true};
constexpr EditState kRefusedOverwrite{EditMode::Overwrite, true};

// The field is six cells wide. In overwrite mode 'a' to 'f' fill columns 0 to 5 and the cursor
// stays on column 5, so 'g' and then 'h' replace the 'f': "abcdeh". A start column of 99 is
// clamped to 5, and the cells between the text and the typed character become blanks: "ab   X".
TEST_F(LineEditorTest, EditingKeys) {
  struct Case {
    const char* name;
    std::string_view initial;
    EditState state;
    int start;
    std::vector<int> keys;
    std::string_view stored;
    EditState after;  // what the input leaves for the next one
  };
  // With replaceOnType set, the first character typed clears the old value, wherever the cursor
  // is. Moving or deleting drops the flag and edits the value instead: Del turns "123" into "23",
  // then '9' overwrites the 2 and gives "93". Ins changes only the mode, so the flag survives it.
  const Case cases[] = {
      {"insert pushes right", "abc", kInsert, 1, {'X'}, "aXbc", kInsert},
      {"overwrite replaces", "abc", kOverwrite, 1, {'X'}, "aXc", kOverwrite},
      {"End goes behind the text", "abc", kInsert, 0, {key::End, 'd'}, "abcd", kInsert},
      {"Home goes to the start", "abc", kInsert, 2, {key::Home, 'Z'}, "Zabc", kInsert},
      {"Left and Right", "abc", kOverwrite, 0, {key::Right, key::Right, key::Left, 'Y'}, "aYc", kOverwrite},
      {"Left stops at the start", "abc", kOverwrite, 0, {key::Left, 'Y'}, "Ybc", kOverwrite},
      {"Backspace deletes left", "abcd", kInsert, 2, {key::Backspace}, "acd", kInsert},
      {"Backspace at the start", "abcd", kInsert, 0, {key::Backspace}, "abcd", kInsert},
      {"Del deletes under the cursor", "abcd", kInsert, 1, {key::Del, key::Del}, "ad", kInsert},
      {"full field refuses inserts", "abcdef", kInsert, 0, {'X'}, "abcdef", kInsert},
      {"overwrite keeps the last cell", "", kOverwrite, 0, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}, "abcdeh",
       kOverwrite},
      {"Right stops at the field end", "", kOverwrite, 0, {key::Right, key::Right, key::Right, key::Right,
                                                           key::Right, key::Right, key::Right, 'x'}, "     x",
       kOverwrite},
      {"start column inside the field", "ab", kOverwrite, 4, {'X'}, "ab  X", kOverwrite},
      {"start column clamped to the field", "ab", kOverwrite, 99, {'X'}, "ab   X", kOverwrite},
      {"negative start column", "ab", kOverwrite, -3, {'X'}, "Xb", kOverwrite},
      {"Ins toggles to overwrite", "abc", kInsert, 0, {key::Ins, 'X'}, "Xbc", kOverwrite},
      {"Ins toggles to insert", "abc", kOverwrite, 0, {key::Ins, 'X'}, "Xabc", kInsert},
      {"a refused value gives way to what is typed", "123", kRefusedInsert, 0, {'4', '5'}, "45", kInsert},
      {"so it does in overwrite", "12345", kRefusedOverwrite, 0, {'9'}, "9", kOverwrite},
      {"and from any start column", "123", kRefusedInsert, 3, {'4'}, "4", kInsert},
      {"in a full field too", "abcdef", kRefusedInsert, 0, {'X'}, "X", kInsert},
      {"Ins keeps it waiting", "123", kRefusedInsert, 0, {key::Ins, '4'}, "4", kOverwrite},
      {"moving in first edits it as it stands", "123", kRefusedInsert, 0, {key::End, '4'}, "1234", kInsert},
      {"so does Backspace", "123", kRefusedInsert, 3, {key::Backspace, '9'}, "129", kInsert},
      {"so does Del", "123", kRefusedOverwrite, 0, {key::Del, '9'}, "93", kOverwrite},
      {"left untouched it stays, and waits", "123", kRefusedInsert, 0, {}, "123", kRefusedInsert},
  };
  for (const Case& c : cases) {
    // A copy, because the editor writes the state back and the case is const.
    EditState state = c.state;
    EXPECT_EQ(edit(InputKind::Text, 6, c.initial, c.keys, state, c.start), c.stored) << c.name;
    EXPECT_EQ(state.mode, c.after.mode) << c.name;
    EXPECT_EQ(state.replaceOnType, c.after.replaceOnType) << c.name;
  }
}

TEST_F(LineEditorTest, ReturnsTheKeyOrPressThatEndedTheInput) {
  const int endingKeys[] = {key::Enter, key::Esc, key::Tab, key::Up, key::Down, key::PgDn, key::F(1),
                            key::alt('E'), key::CtrlC, key::ShiftTab, key::CtrlPgDn};
  for (const int k : endingKeys) {
    std::array<char, 8> slot{};
    // The trailing blank shows that the text is normalised on each of these endings, ESC included:
    // "ab " is stored as "ab".
    backend.type("ab ").key(k);
    const Event e = editText(console, field(InputKind::Text, 5), slot, editing, 0);
    EXPECT_TRUE(e.isKey(k)) << k;
    EXPECT_STREQ(slot.data(), "ab");  // stored whatever ended the input
  }

  console.pushZones(ZoneSet().add(4, Rect{0, 20, 79, 20}));
  std::array<char, 8> slot{};
  // The first call takes 'x' and ends at the press in zone 4. The second passes over the click's
  // release, puts 'y' in column 1 behind the 'x', and ends at the press in row 22, which lies in
  // no zone and so comes back as a plain Click.
  backend.type("x").click(3, 20).type("y").press(60, 22);
  Event e = editText(console, field(InputKind::Text, 5), slot, editing, 0);
  EXPECT_TRUE(e.isZone(4));
  EXPECT_EQ(e.col, 3);
  e = editText(console, field(InputKind::Text, 5), slot, editing, 1);
  EXPECT_EQ(e.type, Event::Type::Click);
  EXPECT_STREQ(slot.data(), "xy");

  // The end of input unwinds the editor like ESC.
  e = editText(console, field(InputKind::Text, 5), slot, editing, 0);
  EXPECT_TRUE(e.isKey(key::Esc));
}

// A click into a refused value means to edit it where it was clicked; a key
// that ends the input without touching it leaves it waiting.
TEST_F(LineEditorTest, AClickEndingTheInputLetsARefusedValueBeEdited) {
  console.pushZones(ZoneSet().add(4, Rect{0, 20, 79, 20}));
  std::array<char, 8> slot = {'1', '2', '3'};
  EditState refused{EditMode::Insert, true};
  // One script for three calls: Tab ends the first, the click the second, ENTER the third.
  backend.key(key::Tab).click(12, 20).key('4').key(key::Enter);
  EXPECT_TRUE(editText(console, field(InputKind::Text, 5), slot, refused, 0).isKey(key::Tab));
  EXPECT_TRUE(refused.replaceOnType);
  EXPECT_TRUE(editText(console, field(InputKind::Text, 5), slot, refused, 0).isZone(4));
  EXPECT_FALSE(refused.replaceOnType);
  editText(console, field(InputKind::Text, 5), slot, refused, 2);
  // With the flag cleared, '4' goes in at column 2, between the 2 and the 3. Had it still been
  // set, the slot would hold just "4".
  EXPECT_STREQ(slot.data(), "1243");
}

TEST_F(LineEditorTest, ShowsTheFieldAndTheCursorWhileEditing) {
  // Dots fill the row so that a field drawn one cell too wide or too narrow would show.
  console.screen().write(0, 5, std::string(80, '.'), 7);
  std::array<char, 8> slot{};
  // No ending key is queued: the editor stops at the end of the script.
  backend.type("ab");
  int endOffset = -1;
  editText(console, field(InputKind::Text, 6), slot, editing, 0, &endOffset);
  // The last frame was shown while waiting for the next key after "ab".
  EXPECT_EQ(backend.lastFrame().text(9, 5, 8), ".ab    .");
  EXPECT_EQ(backend.lastFrame().attr(10, 5), kFieldAttr);
  EXPECT_EQ(backend.lastFrame().attr(15, 5), kFieldAttr);
  EXPECT_EQ(backend.lastFrame().attr(16, 5), 7);
  // The field starts at column 10 and two characters were typed, so the cursor stands at 12. The
  // last presented frame still has it visible; hiding it changes the console's state without
  // another frame.
  EXPECT_EQ(backend.lastCursor(), (Cursor{12, 5, true}));
  EXPECT_FALSE(console.cursor().visible);  // hidden once the input ended
  EXPECT_EQ(endOffset, 2);
}

TEST_F(LineEditorTest, NeverWritesBeyondTheSlot) {
  // A slot of 4 bytes in a field 10 wide holds three characters.
  std::array<char, 8> memory{};
  // The '#' bytes behind the first four are sentinels: a write past the span would change them.
  memory.fill('#');
  memory[0] = '\0';
  backend.type("abcdef").key(key::Enter);
  editText(console, field(InputKind::Text, 10), std::span<char>(memory.data(), 4), editing, 0);
  // Three characters and the NUL fill the four bytes, and "def" is refused. The length 8 is needed
  // on both sides, since a string built without it would stop at the NUL.
  EXPECT_EQ(std::string(memory.data(), 8), std::string("abc\0####", 8));

  // An unterminated slot is read only within its bounds.
  memory.fill('z');
  backend.key(key::Enter);
  editText(console, field(InputKind::Text, 10), std::span<char>(memory.data(), 4), editing, 0);
  // The slot's last byte is kept for the NUL, so only three of the 'z' count as text.
  EXPECT_EQ(std::string(memory.data(), 8), std::string("zzz\0zzzz", 8));

  // No room at all: nothing is written, the key still comes back.
  backend.type("q").key(key::Tab);
  EXPECT_TRUE(editText(console, field(InputKind::Text, 10), std::span<char>(), editing, 0).isKey(key::Tab));
}

// The cursor starts at column 0 in insert mode. A value of 0 opens as an empty field, so "042"
// gives 42. With 7 in the field, 'x' and the blank are refused and '8' goes in before the 7: 87.
// Deleting every digit stores 0 again.
TEST_F(LineEditorTest, NumbersAreEditedAsTheirDigitsAndZeroIsBlank) {
  struct Case {
    int value;
    std::vector<int> keys;
    int stored;
    std::string_view shown;
    bool refused = false;  // the value was refused and left in the field
  };
  const Case cases[] = {
      {0, {}, 0, "     "},
      {0, {'0', '4', '2'}, 42, "42   "},
      {1234, {key::End, key::Backspace, key::Backspace}, 12, "12   "},
      {1234, {key::Del, key::Del, key::Del, key::Del}, 0, "     "},
      {29999, {}, 29999, "29999"},
      {7, {'x', ' ', '8'}, 87, "87   "},
      {1, {'1'}, 1, "1    ", true},        // a refused 1 and a 1 typed anew: 1, never 11
      {123, {'x', '4'}, 4, "4    ", true},  // a key the field refuses leaves it waiting
  };
  for (const Case& c : cases) {
    for (const int k : c.keys) backend.key(k);
    backend.key(key::Enter);
    int value = c.value;
    // A refused value is one whose replaceOnType flag is set.
    EditState state{EditMode::Insert, c.refused};
    editNumber(console, field(InputKind::Digits, 5), value, state, 0);
    EXPECT_EQ(value, c.stored) << c.value;
    EXPECT_EQ(shown(5), c.shown) << c.value;
  }
}

TEST_F(LineEditorTest, ABirthYearOvertypedFromItsThirdDigit) {
  backend.type("85").key(key::Enter);
  int year = 1990;
  EditState overwrite{EditMode::Overwrite};
  // Overwriting starts at column 2: '8' replaces the second 9 and '5' the 0, so 1990 becomes 1985.
  editNumber(console, field(InputKind::Digits, 4), year, overwrite, 2);
  EXPECT_EQ(year, 1985);
}

TEST_F(LineEditorTest, LongNumbersSaturateInsteadOfWrapping) {
  // Eleven digits fit the field of twelve but not a 32-bit int, so the value stops at the largest
  // one.
  backend.type("99999999999").key(key::Enter);
  int value = 0;
  editNumber(console, field(InputKind::Digits, 12), value, editing, 0);
  EXPECT_EQ(value, 2147483647);
}

TEST(LineEditor, NormaliseWorksInPlaceWithinTheSlot) {
  std::array<char, 8> slot = {'0', '0', '7', ' ', '\0', 'x', 'x', 'x'};
  normalise(InputKind::Digits, slot.data(), slot.size());
  // "007 " becomes "7" and a NUL; the bytes behind that NUL keep their old content, here "7 ". The
  // literal is split because "\07" would be read as a single octal escape.
  EXPECT_EQ(std::string(slot.data(), 8), std::string("7\0" "7 \0xxx", 8));

  // Without a NUL only the bytes before the slot's last one are text.
  std::array<char, 4> full = {'a', 'b', ' ', 'c'};
  normalise(InputKind::FileName, full.data(), full.size());
  // The text is "ab ", as the last byte is left for a NUL. Dropping the blank puts the NUL at
  // index 2, so the 'c' is never touched.
  EXPECT_EQ(std::string(full.data(), 4), std::string("AB\0c", 4));
}

TEST(LineEditor, ShowHelpersPadAndBlankZero) {
  Screen s;
  // Column 2, row 3, four cells: column 5 is the last one of the field. The checks that read five
  // cells also see the one behind it, which must stay blank.
  const Field f{2, 3, 4, 0x1F, InputKind::Digits};
  showNumber(s, f, 0);
  EXPECT_EQ(s.text(2, 3, 4), "    ");
  EXPECT_EQ(s.attr(5, 3), 0x1F);
  showNumber(s, f, 17);
  EXPECT_EQ(s.text(2, 3, 5), "17   ");
  showText(s, f, std::string_view("abcdefg"));
  EXPECT_EQ(s.text(2, 3, 5), "abcd ");
  // The view is four bytes long and includes the NUL. Showing stops there, and blanks cover what
  // "abcd" left in the other cells.
  showText(s, f, std::string_view("x\0yz", 4));
  EXPECT_EQ(s.text(2, 3, 4), "x   ");
}

}  // namespace
}  // namespace zrk::ui
