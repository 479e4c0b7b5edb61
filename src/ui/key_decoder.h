#pragma once
// Turns the bytes a terminal sends into the keys DOS delivered (keys.h) and
// into presses and releases of mouse button 1. Pure: it reads no terminal and
// no clock. Each byte comes with the moment it arrived; every input handed on
// carries the arrival of its first byte, so a key keeps the moment it was
// typed however long the program takes to get round to it.
//
// What it understands:
//   UTF-8               one character per sequence; a byte that cannot belong
//                       to a sequence, and a sequence cut short, cost only
//                       themselves, and the next byte is read afresh
//   control codes       Strg + letter 1..26, TAB, ENTER (CR or LF),
//                       Backspace (BS or DEL)
//   key strings         those of the KeyTable (the terminal's description)
//   ESC + key string    Alt + that key: Alt_F1..F10, and Strg + cursor key
//                       for Alt + Home/End/PgUp/PgDn/Left/Right
//   ESC + letter        Alt + letter; ESC + digit is Strg_F (fallback)
//   mouse reports       X10 (ESC [ M b x y) or SGR (ESC [ < b ; x ; y M/m),
//                       whichever the terminal was asked for
//   lone ESC            ESC with nothing after it (flush())
//
// Whatever else a terminal sends after ESC is swallowed whole, so none of it
// ever shows as typed text:
//   ESC [ ... final        control sequences (parameters 0x20..0x3F, a final
//                          byte 0x40..0x7E)
//   ESC [ M b x y          a mouse report in the encoding not asked for
//   ESC [ < ... M/m        likewise
//   ESC [ [ x              the Linux console's function keys; F1..F5 (x = A..E)
//                          are kept as such
//   ESC O ... final        single-shift keys, also with parameters (ESC O 1;5P)
//   ESC ] / P / _ / ^ ...  terminal strings (OSC, DCS, APC, PM) up to BEL or
//                          ESC \ (or ST); given up after kLongestTerminalString
//                          bytes without an end, or when the burst ends
// ESC O and ESC P with nothing after them are Alt_O and Alt_P. ESC ESC is a
// lone ESC, unless a key string follows at once (ESC + that key).
//
// Alt + letter arrives as ESC followed at once by the letter, so a sequence
// may wait for its next byte: pending() is true then. The caller feeds the
// next bytes when they come within a short delay, or calls flush() when none
// came, which settles what is pending (a lone ESC).
//
// Keys many terminals cannot send distinctly have one fallback each:
//   Strg_F1 .. Strg_F10         Alt + 1 .. Alt + 9, Alt + 0
//   Alt_F1 .. Alt_F10           Strg + Shift + F1 .. F10
//   Strg_Home/End/PgUp/PgDn     Alt + Home/End/PgUp/PgDn
//   Strg_Left/Right             Alt + Left/Right

#include <array>
#include <chrono>
#include <cstdint>
#include <string_view>

#include "ui/backend.h"
#include "ui/key_table.h"
#include "ui/keys.h"

namespace zrk::ui {

// The bytes of a terminal string without its end after which it is given up
// (dropped), so a lost terminator cannot swallow the keys typed after it.
inline constexpr int kLongestTerminalString = 256;

// How the terminal reports the mouse: the encoding it was asked for.
enum class MouseEncoding { X10, Sgr };

// The DOS code of a character typed on its own (a Unicode code point or a
// control code), kNoKey when it means nothing here (a character code page
// 437 lacks, a control code without a key, a display glyph).
int decodeCharacter(std::uint32_t codePoint);
// The DOS code of Alt + a character (ESC and the character), kNoKey when
// the combination means nothing to the program.
constexpr int decodeAltCharacter(std::uint32_t codePoint) {
  if (codePoint < 128 && key::letterScanCode(static_cast<char>(codePoint)) != 0)
    return key::alt(static_cast<char>(codePoint));
  if (codePoint >= '1' && codePoint <= '9') return key::CtrlF(static_cast<int>(codePoint - '0'));
  return codePoint == '0' ? key::CtrlF(10) : kNoKey;
}
// The DOS code of a key whose string followed ESC at once, kNoKey when the
// combination means nothing to the program.
int decodeAltKey(int dosKey);

// The inputs one byte completed: at most a few (ESC ESC z gives Esc and
// Alt_Z at the z).
struct DecodedInputs {
  static constexpr int kMost = 3;
  std::array<InputEvent, kMost> items{};
  int count = 0;

  void clear() { count = 0; }
  const InputEvent* begin() const { return items.data(); }
  const InputEvent* end() const { return items.data() + count; }
};

class KeyDecoder {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  explicit KeyDecoder(const KeyTable& table, MouseEncoding mouse = MouseEncoding::X10);

  // Feeds one byte that arrived at `arrival`; the inputs it completed are
  // added to `out`. Mouse reports give the terminal's cell (0-based), which
  // may lie outside the screen.
  void feed(std::uint8_t byte, TimePoint arrival, DecodedInputs& out) {
    // The common cases at once: a printable character, ESC, and Alt + a
    // letter or digit.
    if (state_ == State::Idle && byte >= 0x20 && byte < 0x7F) return emitKey(byte, arrival, out);
    if (state_ == State::Idle && byte == 0x1B) {
      prefixed_ = false;
      return beginEscape(arrival);
    }
    if (state_ == State::Escape && byte < 0x80 && kQuickAlt[byte] != kNoKey && !afterEscape_[byte] && !prefixed_) {
      state_ = State::Idle;
      node_ = KeyTable::kNone;
      return emitKey(kQuickAlt[byte], start_, out);
    }
    feedAny(byte, arrival, out);
  }
  void feed(std::string_view bytes, TimePoint arrival, DecodedInputs& out);
  // Nothing more arrived at once: a pending ESC is a lone ESC, ESC O is
  // Alt + O, a key string that a longer one could have continued is that
  // key, anything else unfinished is dropped.
  void flush(DecodedInputs& out);
  bool pending() const { return state_ != State::Idle; }

  const KeyTable& table() const { return *table_; }
  MouseEncoding mouseEncoding() const { return mouse_; }

 private:
  enum class State {
    Idle,
    Utf8,                  // within a multi-byte character
    Escape,                // ESC
    ControlSequenceStart,  // ESC [
    ControlSequence,       // ESC [ and parameters
    LinuxFunctionKey,      // ESC [ [
    MouseReport,           // ESC [ M and its three bytes
    SingleShift,           // ESC O
    TerminalString,        // ESC ] (or P, _, ^) and the string's text
    TerminalStringEscape,  // an ESC inside the string: ESC \ ends it
  };
  // Alt + letter or digit; nothing for the letters that begin a sequence.
  static constexpr std::array<int, 128> kQuickAlt = [] {
    std::array<int, 128> codes{};
    for (std::uint32_t b = 0; b < 128; ++b) codes[b] = decodeAltCharacter(b);
    codes['O'] = codes['P'] = kNoKey;
    return codes;
  }();

  void feedAny(std::uint8_t byte, TimePoint arrival, DecodedInputs& out);
  void feedIdle(std::uint8_t byte, TimePoint arrival, DecodedInputs& out);
  void feedUtf8(std::uint8_t byte, TimePoint arrival, DecodedInputs& out);
  void feedEscape(std::uint8_t byte, TimePoint arrival, DecodedInputs& out);
  void feedControlSequenceStart(std::uint8_t byte, TimePoint arrival, DecodedInputs& out);
  void feedControlSequence(std::uint8_t byte, TimePoint arrival, DecodedInputs& out);
  void feedLinuxFunctionKey(std::uint8_t byte, TimePoint arrival, DecodedInputs& out);
  void feedMouseReport(std::uint8_t byte, TimePoint arrival, DecodedInputs& out);
  void feedSingleShift(std::uint8_t byte, TimePoint arrival, DecodedInputs& out);
  void feedTerminalString(std::uint8_t byte, TimePoint arrival, DecodedInputs& out);
  void feedTerminalStringEscape(std::uint8_t byte, TimePoint arrival, DecodedInputs& out);

  void beginEscape(TimePoint arrival) {
    state_ = State::Escape;
    start_ = arrival;
    node_ = escape_;
    count_ = 0;
  }
  // The sequence is complete: its key string's key if it is one, else
  // `otherwise` (kNoKey: nothing). Settles an Alt prefix before it.
  void complete(int otherwise, DecodedInputs& out);
  // A byte that cannot belong to the sequence ends it where it stands (a
  // key string that ends there counts, the rest is dropped) and is read
  // afresh.
  void endAndFeed(std::uint8_t byte, TimePoint arrival, DecodedInputs& out);
  void settlePrefix(DecodedInputs& out);
  void emitKey(int key, TimePoint arrival, DecodedInputs& out) {
    if (key == kNoKey || out.count >= DecodedInputs::kMost) return;
    InputEvent& e = out.items[static_cast<std::size_t>(out.count++)];
    e.type = InputEvent::Type::Key;
    e.key = key;
    e.col = e.row = 0;
    e.arrival = arrival;
  }
  void emitMouse(InputEvent::Type type, int col, int row, DecodedInputs& out);
  void completeX10Report(DecodedInputs& out);
  void takeSgrParameter(std::uint8_t byte);
  void completeSgrReport(std::uint8_t final, DecodedInputs& out);

  const KeyTable* table_;
  KeyTable::Node escape_;  // ESC in the table
  // The bytes some string of the table has after ESC, so the common Alt +
  // letter needs no look-up.
  std::array<bool, 256> afterEscape_{};
  MouseEncoding mouse_;
  State state_ = State::Idle;
  TimePoint start_{};                           // arrival of the sequence's first byte
  KeyTable::Node node_ = KeyTable::kNone;       // where the sequence stands in the table
  KeyTable::Node candidate_ = KeyTable::kNone;  // where the byte being fed leads
  bool prefixed_ = false;                       // an ESC came before this sequence's ESC
  TimePoint prefixStart_{};                     // that ESC's arrival
  std::uint8_t introducer_ = 0;  // the byte after ESC that began a single shift or string
  std::uint8_t last_ = 0;        // the byte before, inside a terminal string
  int count_ = 0;  // bytes taken so far (strings, ESC O), or still due (mouse, UTF-8)
  std::uint32_t codePoint_ = 0;
  std::uint8_t low_ = 0x80, high_ = 0xBF;  // the range of the next UTF-8 byte
  bool altCharacter_ = false;              // the character followed ESC
  std::array<std::uint8_t, 3> mouseBytes_{};
  bool sgrReport_ = false;  // the control sequence began ESC [ <
  std::array<int, 3> sgr_{};  // its parameters, bounded so they cannot overflow
  int sgrCount_ = 0;
  bool sgrMalformed_ = false;
  int x10Button_ = -1;  // the button an X10 press reported, until its release
};

}  // namespace zrk::ui
