#pragma once
// Turns what the terminal library reads (get_wch results) into the key codes
// DOS delivered (keys.h). Pure: it knows the library's key numbers only from
// the KeyCodes it is given, so it is tested on tables of inputs without a
// terminal.
//
// Alt + letter arrives as ESC followed at once by the letter. The decoder
// therefore holds an ESC back (pending()); the caller feeds the next input if
// one is already there, or calls flush() when none is, which makes it a lone
// ESC. Whatever else a terminal sends after ESC and the library did not know
// is swallowed whole, so none of it ever shows as typed text:
//   ESC [ ... final        control sequences (parameters 0x20..0x3F, a final
//                          byte 0x40..0x7E)
//   ESC [ M b x y          a mouse report in the encoding not asked for
//   ESC [ [ x              the Linux console's function keys; F1..F5 (x = A..E)
//                          are kept as such
//   ESC O ... final        single-shift keys, also with parameters (ESC O 1;5P)
//   ESC ] / P / _ / ^ ...  terminal strings (OSC, DCS, APC, PM) up to BEL or
//                          ESC \; given up after kLongestTerminalString inputs
//                          without an end, or when the burst ends
// ESC O and ESC P with nothing after them are Alt_O and Alt_P.
//
// Keys many terminals cannot send distinctly have one fallback each:
//   Strg_F1 .. Strg_F10         Alt + 1 .. Alt + 9, Alt + 0
//   Alt_F1 .. Alt_F10           Strg + Shift + F1 .. F10
//   Strg_Home/End/PgUp/PgDn     Alt + Home/End/PgUp/PgDn
//   Strg_Left/Right             Alt + Left/Right

#include <cstdint>

namespace zrk::ui {

// One result of get_wch: a character, or (isKeyCode) a library key number.
struct TermInput {
  bool isKeyCode = false;
  std::uint32_t value = 0;
  friend bool operator==(const TermInput&, const TermInput&) = default;
};

constexpr TermInput charInput(std::uint32_t codePoint) { return {false, codePoint}; }
constexpr TermInput keyInput(int code) { return {true, static_cast<std::uint32_t>(code)}; }

// The library's numbers for the keys the program knows. The plain keys are
// fixed by the library; the modified cursor keys (kHOM5 and the like) are
// numbered per terminal and found at run time; 0 where the terminal has none.
struct KeyCodes {
  int functionBase = 0;  // F(n) is functionBase + n
  int up = 0, down = 0, left = 0, right = 0;
  int home = 0, end = 0, pageUp = 0, pageDown = 0;
  int insert = 0, del = 0, backspace = 0, backTab = 0, enter = 0;
  // Keypad keys some terminals send instead of the cursor block.
  int keypadHome = 0, keypadPageUp = 0, keypadEnd = 0, keypadPageDown = 0;
  int begin = 0, find = 0, select = 0;
  // Found at run time.
  int ctrlHome = 0, ctrlEnd = 0, ctrlPageUp = 0, ctrlPageDown = 0;
  int ctrlLeft = 0, ctrlRight = 0;
  int altHome = 0, altEnd = 0, altPageUp = 0, altPageDown = 0;
  int altLeft = 0, altRight = 0;
};

inline constexpr int kNoKey = 0;
// The inputs of a terminal string without its end after which it is given up
// (dropped), so a lost terminator cannot swallow the keys typed after it.
inline constexpr int kLongestTerminalString = 256;

// The DOS code of one input on its own, kNoKey when it means nothing here
// (an unknown key, a character code page 437 lacks, a lone ESC is Esc).
int decodeInput(const KeyCodes& codes, TermInput in);
// The DOS code of an input that followed ESC at once (Alt + that input), or
// kNoKey when that combination means nothing to the program.
int decodeAfterEscape(const KeyCodes& codes, TermInput in);

class KeyDecoder {
 public:
  explicit KeyDecoder(const KeyCodes& codes) : codes_(codes) {}

  // Feeds one input; returns the completed key or kNoKey. After an ESC, or
  // after ESC ESC (the first one returned as Esc), and inside an unknown
  // control sequence, pending() is true.
  int feed(TermInput in);
  // Nothing more arrived at once: a pending ESC is a lone ESC, ESC O is
  // Alt + O, an unfinished control sequence is dropped.
  int flush();
  bool pending() const { return state_ != State::Idle; }

  const KeyCodes& codes() const { return codes_; }

 private:
  enum class State {
    Idle,
    Escape,                // ESC
    ControlSequenceStart,  // ESC [
    ControlSequence,       // ESC [ and parameters
    LinuxFunctionKey,      // ESC [ [
    MouseReport,           // ESC [ M and its three bytes
    SingleShift,           // ESC O
    TerminalString,        // ESC ] (or P, _, ^) and the string's text
    TerminalStringEscape,  // an ESC inside the string: ESC \ ends it
  };
  int feedEscape(TermInput in);
  int feedControlSequenceStart(TermInput in);
  int feedControlSequence(TermInput in);
  int feedLinuxFunctionKey(TermInput in);
  int feedMouseReport(TermInput in);
  int feedSingleShift(TermInput in);
  int feedTerminalString(TermInput in);
  int feedTerminalStringEscape(TermInput in);
  // Leaves the sequence and decodes `in` afresh (a key or control code that
  // cannot belong to it ends it).
  int endAndFeed(TermInput in);

  KeyCodes codes_;
  State state_ = State::Idle;
  char introducer_ = 0;  // the byte after ESC that began a single shift or string
  int count_ = 0;        // inputs taken so far (strings, ESC O), or still due (mouse)
};

}  // namespace zrk::ui
