#include "ui/key_decoder.h"

#include "base/cp437.h"
#include "ui/keys.h"

namespace zrk::ui {
namespace {

constexpr bool is(int code, std::uint32_t value) {
  return code != 0 && static_cast<std::uint32_t>(code) == value;
}

// Function key n (1..64) as the library numbers them: twelve per modifier,
// in the order plain, Shift, Strg, Strg+Shift, Alt.
int decodeFunctionKey(int n) {
  constexpr int kPlainF11 = key::kExtended + 133;  // F11, F12 and their
  constexpr int kShiftF11 = key::kExtended + 135;  // Shift, Strg and Alt
  constexpr int kCtrlF11 = key::kExtended + 137;   // forms have codes of
  constexpr int kAltF11 = key::kExtended + 139;    // their own on DOS
  if (n < 1) return kNoKey;  // before n - 1, which would overflow for the lowest int
  const int modifier = (n - 1) / 12;
  const int number = (n - 1) % 12 + 1;
  if (modifier > 4) return kNoKey;
  if (number > 10) {
    constexpr int kEleven[] = {kPlainF11, kShiftF11, kCtrlF11, kNoKey, kAltF11};
    return kEleven[modifier] == kNoKey ? kNoKey : kEleven[modifier] + number - 11;
  }
  switch (modifier) {
    case 0:
      return key::F(number);
    case 1:
      return key::ShiftF(number);
    case 2:
      return key::CtrlF(number);
    case 3:
      return key::AltF(number);  // Strg+Shift: the fallback for Alt
    default:
      return key::AltF(number);
  }
}

// The Strg variant of a cursor key, also reached with Alt as the fallback.
int decodeControlCursorKey(const KeyCodes& c, std::uint32_t v) {
  if (is(c.ctrlHome, v) || is(c.altHome, v)) return key::CtrlHome;
  if (is(c.ctrlEnd, v) || is(c.altEnd, v)) return key::CtrlEnd;
  if (is(c.ctrlPageUp, v) || is(c.altPageUp, v)) return key::CtrlPgUp;
  if (is(c.ctrlPageDown, v) || is(c.altPageDown, v)) return key::CtrlPgDn;
  if (is(c.ctrlLeft, v) || is(c.altLeft, v)) return key::CtrlLeft;
  if (is(c.ctrlRight, v) || is(c.altRight, v)) return key::CtrlRight;
  return kNoKey;
}

int decodeKeyCode(const KeyCodes& c, std::uint32_t v) {
  struct Plain {
    int KeyCodes::*code;
    int dos;
  };
  static constexpr Plain kPlain[] = {
      {&KeyCodes::up, key::Up},
      {&KeyCodes::down, key::Down},
      {&KeyCodes::left, key::Left},
      {&KeyCodes::right, key::Right},
      {&KeyCodes::home, key::Home},
      {&KeyCodes::end, key::End},
      {&KeyCodes::pageUp, key::PgUp},
      {&KeyCodes::pageDown, key::PgDn},
      {&KeyCodes::insert, key::Ins},
      {&KeyCodes::del, key::Del},
      {&KeyCodes::backspace, key::Backspace},
      {&KeyCodes::backTab, key::ShiftTab},
      {&KeyCodes::enter, key::Enter},
      {&KeyCodes::keypadHome, key::Home},
      {&KeyCodes::keypadPageUp, key::PgUp},
      {&KeyCodes::keypadEnd, key::End},
      {&KeyCodes::keypadPageDown, key::PgDn},
      {&KeyCodes::begin, key::Home},
      {&KeyCodes::find, key::Home},
      {&KeyCodes::select, key::End},
  };
  for (const Plain& p : kPlain)
    if (is(c.*p.code, v)) return p.dos;
  if (const int k = decodeControlCursorKey(c, v); k != kNoKey) return k;
  if (c.functionBase != 0 && v > static_cast<std::uint32_t>(c.functionBase))
    return decodeFunctionKey(static_cast<int>(v - static_cast<std::uint32_t>(c.functionBase)));
  return kNoKey;
}

int decodeCharacter(std::uint32_t cp) {
  switch (cp) {
    case 0:
      return kNoKey;
    case 10:
    case 13:
      return key::Enter;
    case 8:
    case 127:
      return key::Backspace;
    default:
      break;
  }
  if (cp < 128) return static_cast<int>(cp);
  if (cp > 0x10FFFF) return kNoKey;
  const int b = cp437::fromUnicode(static_cast<char32_t>(cp));
  // A typed display glyph (☺, ♥, ⌂ ...) must not turn into a control key.
  if (b < 32 || b == 127) return kNoKey;
  return b;
}

constexpr std::uint32_t kBell = 7;
constexpr std::uint32_t kStringTerminator = 0x9C;  // ST as a C1 code point
constexpr int kMouseReportBytes = 3;               // button, column, row

constexpr bool isByte(TermInput in, std::uint32_t v) { return !in.isKeyCode && in.value == v; }
constexpr bool inRange(TermInput in, std::uint32_t low, std::uint32_t high) {
  return !in.isKeyCode && in.value >= low && in.value <= high;
}
// Parameter and intermediate bytes of a control sequence, and its final byte.
constexpr bool isParameter(TermInput in) { return inRange(in, 0x20, 0x3F); }
constexpr bool isFinal(TermInput in) { return inRange(in, 0x40, 0x7E); }
// ESC ] (OSC), ESC P (DCS), ESC _ (APC), ESC ^ (PM) begin a terminal string.
constexpr bool beginsTerminalString(std::uint32_t v) { return v == ']' || v == 'P' || v == '_' || v == '^'; }

}  // namespace

int decodeInput(const KeyCodes& codes, TermInput in) {
  return in.isKeyCode ? decodeKeyCode(codes, in.value) : decodeCharacter(in.value);
}

int decodeAfterEscape(const KeyCodes& codes, TermInput in) {
  const std::uint32_t v = in.value;
  if (!in.isKeyCode) {
    if (v < 128 && key::letterScanCode(static_cast<char>(v)) != 0) return key::alt(static_cast<char>(v));
    if (v >= '1' && v <= '9') return key::CtrlF(static_cast<int>(v - '0'));
    if (v == '0') return key::CtrlF(10);
    return kNoKey;
  }
  // Terminals that send Alt as an ESC prefix on function and cursor keys.
  if (codes.functionBase != 0 && v > static_cast<std::uint32_t>(codes.functionBase) &&
      v <= static_cast<std::uint32_t>(codes.functionBase) + 10)
    return key::AltF(static_cast<int>(v - static_cast<std::uint32_t>(codes.functionBase)));
  if (is(codes.home, v) || is(codes.keypadHome, v)) return key::CtrlHome;
  if (is(codes.end, v) || is(codes.keypadEnd, v)) return key::CtrlEnd;
  if (is(codes.pageUp, v) || is(codes.keypadPageUp, v)) return key::CtrlPgUp;
  if (is(codes.pageDown, v) || is(codes.keypadPageDown, v)) return key::CtrlPgDn;
  if (is(codes.left, v)) return key::CtrlLeft;
  if (is(codes.right, v)) return key::CtrlRight;
  return kNoKey;
}

int KeyDecoder::feed(TermInput in) {
  switch (state_) {
    case State::Idle:
      if (isByte(in, static_cast<std::uint32_t>(key::Esc))) {
        state_ = State::Escape;
        return kNoKey;
      }
      return decodeInput(codes_, in);
    case State::Escape:
      return feedEscape(in);
    case State::ControlSequenceStart:
      return feedControlSequenceStart(in);
    case State::ControlSequence:
      return feedControlSequence(in);
    case State::LinuxFunctionKey:
      return feedLinuxFunctionKey(in);
    case State::MouseReport:
      return feedMouseReport(in);
    case State::SingleShift:
      return feedSingleShift(in);
    case State::TerminalString:
      return feedTerminalString(in);
    case State::TerminalStringEscape:
      return feedTerminalStringEscape(in);
  }
  return kNoKey;
}

int KeyDecoder::endAndFeed(TermInput in) {
  state_ = State::Idle;
  return feed(in);
}

int KeyDecoder::feedEscape(TermInput in) {
  // ESC ESC: the first is a lone ESC, the second may still prefix a key.
  if (isByte(in, static_cast<std::uint32_t>(key::Esc))) return key::Esc;
  if (isByte(in, '[')) {
    state_ = State::ControlSequenceStart;
    return kNoKey;
  }
  if (isByte(in, 'O') || (!in.isKeyCode && beginsTerminalString(in.value))) {
    state_ = in.value == 'O' ? State::SingleShift : State::TerminalString;
    introducer_ = static_cast<char>(in.value);
    count_ = 0;
    return kNoKey;
  }
  state_ = State::Idle;
  return decodeAfterEscape(codes_, in);
}

int KeyDecoder::feedControlSequenceStart(TermInput in) {
  if (isByte(in, '[')) {
    state_ = State::LinuxFunctionKey;
    return kNoKey;
  }
  if (isByte(in, 'M')) {
    state_ = State::MouseReport;
    count_ = kMouseReportBytes;
    return kNoKey;
  }
  state_ = State::ControlSequence;
  return feedControlSequence(in);
}

// ESC [, then parameter and intermediate bytes, then one final byte.
int KeyDecoder::feedControlSequence(TermInput in) {
  if (isParameter(in)) return kNoKey;
  if (!isFinal(in)) return endAndFeed(in);
  state_ = State::Idle;
  return kNoKey;
}

// ESC [ [ and one byte; A..E are F1..F5 on the Linux console.
int KeyDecoder::feedLinuxFunctionKey(TermInput in) {
  if (!inRange(in, 0x20, 0x7E)) return endAndFeed(in);
  state_ = State::Idle;
  return inRange(in, 'A', 'E') ? key::F(static_cast<int>(in.value - 'A') + 1) : kNoKey;
}

// The three bytes are taken whatever they are; a library key cannot be one.
int KeyDecoder::feedMouseReport(TermInput in) {
  if (in.isKeyCode) return endAndFeed(in);
  if (--count_ == 0) state_ = State::Idle;
  return kNoKey;
}

int KeyDecoder::feedSingleShift(TermInput in) {
  if (isParameter(in)) {
    ++count_;
    return kNoKey;
  }
  if (!isFinal(in)) return endAndFeed(in);
  state_ = State::Idle;
  return kNoKey;
}

int KeyDecoder::feedTerminalString(TermInput in) {
  if (in.isKeyCode) return endAndFeed(in);
  if (in.value == kBell || in.value == kStringTerminator) {
    state_ = State::Idle;
    return kNoKey;
  }
  if (in.value == static_cast<std::uint32_t>(key::Esc)) {
    state_ = State::TerminalStringEscape;
    return kNoKey;
  }
  if (++count_ >= kLongestTerminalString) state_ = State::Idle;
  return kNoKey;
}

// ESC \ ends the string; an ESC before anything else cut the string short
// and begins a sequence of its own.
int KeyDecoder::feedTerminalStringEscape(TermInput in) {
  if (isByte(in, '\\')) {
    state_ = State::Idle;
    return kNoKey;
  }
  state_ = State::Escape;
  return feedEscape(in);
}

int KeyDecoder::flush() {
  const State was = state_;
  state_ = State::Idle;
  switch (was) {
    case State::Escape:
      return key::Esc;
    case State::SingleShift:
    case State::TerminalString:
      // ESC O or ESC P and nothing more: Alt + that letter.
      return count_ == 0 ? decodeAfterEscape(codes_, charInput(static_cast<unsigned char>(introducer_)))
                         : kNoKey;
    default:
      return kNoKey;
  }
}

}  // namespace zrk::ui
