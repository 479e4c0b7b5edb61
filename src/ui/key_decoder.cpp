#include "ui/key_decoder.h"

#include <utility>

#include "base/cp437.h"
#include "ui/keys.h"

namespace zrk::ui {
namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kBell = 0x07;
constexpr std::uint8_t kStringTerminator = 0x9C;  // ST, sent as U+009C: C2 9C
constexpr std::uint8_t kC1Lead = 0xC2;
constexpr int kMouseReportBytes = 3;  // button, column, row
constexpr int kX10Offset = 32;        // X10 bytes are 32 + button, 33 + column, 33 + row
constexpr int kLargestSgrNumber = 99999;

// The bits of a mouse report's button that mean motion, the wheel or the
// buttons beyond the third; such reports are no press of button 1.
constexpr int kNotAPress = 32 | 64 | 128;
constexpr int kButtonBits = 3;
constexpr int kX10Release = 3;

constexpr bool inRange(std::uint8_t b, std::uint8_t low, std::uint8_t high) { return b >= low && b <= high; }
// Parameter and intermediate bytes of a control sequence, and its final byte.
constexpr bool isParameter(std::uint8_t b) { return inRange(b, 0x20, 0x3F); }
constexpr bool isFinal(std::uint8_t b) { return inRange(b, 0x40, 0x7E); }
// ESC ] (OSC), ESC P (DCS), ESC _ (APC), ESC ^ (PM) begin a terminal string.
constexpr bool beginsTerminalString(std::uint8_t b) { return b == ']' || b == 'P' || b == '_' || b == '^'; }

// The first byte of a UTF-8 sequence: how many bytes follow, the bits it
// carries, and the range of the next byte (which rules out overlong forms,
// surrogates and code points past U+10FFFF). False for a byte no sequence
// begins with.
struct Utf8Lead {
  int following;
  std::uint32_t bits;
  std::uint8_t low, high;
};
constexpr bool utf8Lead(std::uint8_t b, Utf8Lead& lead) {
  if (inRange(b, 0xC2, 0xDF)) lead = {1, b & 0x1Fu, 0x80, 0xBF};
  else if (b == 0xE0) lead = {2, b & 0x0Fu, 0xA0, 0xBF};
  else if (b == 0xED) lead = {2, b & 0x0Fu, 0x80, 0x9F};
  else if (inRange(b, 0xE1, 0xEF)) lead = {2, b & 0x0Fu, 0x80, 0xBF};
  else if (b == 0xF0) lead = {3, b & 0x07u, 0x90, 0xBF};
  else if (inRange(b, 0xF1, 0xF3)) lead = {3, b & 0x07u, 0x80, 0xBF};
  else if (b == 0xF4) lead = {3, b & 0x07u, 0x80, 0x8F};
  else return false;
  return true;
}

// Code page 437 looked up quickly: the bytes of the code points below 256 in
// a table, the others sorted for a binary search.
struct Glyph {
  char32_t codePoint;
  std::uint8_t byte;
};
constexpr std::size_t kWideGlyphs = [] {
  std::size_t n = 0;
  for (const char32_t g : cp437::kGlyphs) n += g >= 256 ? 1 : 0;
  return n;
}();
constexpr std::array<Glyph, kWideGlyphs> kWide = [] {
  std::array<Glyph, kWideGlyphs> wide{};
  std::size_t n = 0;
  for (int b = 0; b < 256; ++b)
    if (cp437::kGlyphs[static_cast<std::size_t>(b)] >= 256)
      wide[n++] = {cp437::kGlyphs[static_cast<std::size_t>(b)], static_cast<std::uint8_t>(b)};
  for (std::size_t i = 1; i < n; ++i)  // insertion sort by code point
    for (std::size_t j = i; j > 0 && wide[j].codePoint < wide[j - 1].codePoint; --j) std::swap(wide[j], wide[j - 1]);
  return wide;
}();
constexpr std::array<std::int16_t, 256> kNarrow = [] {
  std::array<std::int16_t, 256> narrow{};
  for (char32_t cp = 0; cp < 256; ++cp) narrow[cp] = static_cast<std::int16_t>(cp437::fromUnicode(cp));
  return narrow;
}();

int codePage437(std::uint32_t cp) {
  if (cp < 256) return kNarrow[cp];
  std::size_t low = 0, high = kWide.size();
  while (low < high) {
    const std::size_t mid = (low + high) / 2;
    if (kWide[mid].codePoint < cp)
      low = mid + 1;
    else
      high = mid;
  }
  return low < kWide.size() && kWide[low].codePoint == cp ? kWide[low].byte : -1;
}

}  // namespace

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
  const int b = codePage437(cp);
  // A typed display glyph (☺, ♥, ⌂ ...) must not turn into a control key.
  if (b < 32 || b == 127) return kNoKey;
  return b;
}

int decodeAltKey(int dosKey) {
  for (int n = 1; n <= 10; ++n)
    if (dosKey == key::F(n)) return key::AltF(n);
  switch (dosKey) {
    case key::Home:
      return key::CtrlHome;
    case key::End:
      return key::CtrlEnd;
    case key::PgUp:
      return key::CtrlPgUp;
    case key::PgDn:
      return key::CtrlPgDn;
    case key::Left:
      return key::CtrlLeft;
    case key::Right:
      return key::CtrlRight;
    default:
      return kNoKey;
  }
}

KeyDecoder::KeyDecoder(const KeyTable& table, MouseEncoding mouse)
    : table_(&table), escape_(table.next(KeyTable::kRoot, kEsc)), mouse_(mouse) {
  if (escape_ == KeyTable::kNone) return;
  for (int b = 0; b < 256; ++b)
    afterEscape_[static_cast<std::size_t>(b)] =
        table.next(escape_, static_cast<std::uint8_t>(b)) != KeyTable::kNone;
}

void KeyDecoder::feed(std::string_view bytes, TimePoint arrival, DecodedInputs& out) {
  for (const char c : bytes) feed(static_cast<std::uint8_t>(c), arrival, out);
}

void KeyDecoder::feedAny(std::uint8_t byte, TimePoint arrival, DecodedInputs& out) {
  if (state_ == State::Idle) return feedIdle(byte, arrival, out);
  if (state_ == State::Utf8) return feedUtf8(byte, arrival, out);
  // A key string that nothing longer continues is complete at its last
  // byte, whatever the shape of its bytes.
  const bool mayGoOn = node_ != KeyTable::kNone && (node_ != escape_ || afterEscape_[byte]);
  candidate_ = mayGoOn ? table_->next(node_, byte) : KeyTable::kNone;
  if (candidate_ != KeyTable::kNone && table_->keyAt(candidate_) != kNoKey && !table_->goesOn(candidate_)) {
    node_ = candidate_;
    return complete(kNoKey, out);
  }
  switch (state_) {
    case State::Escape:
      return feedEscape(byte, arrival, out);
    case State::ControlSequenceStart:
      return feedControlSequenceStart(byte, arrival, out);
    case State::ControlSequence:
      return feedControlSequence(byte, arrival, out);
    case State::LinuxFunctionKey:
      return feedLinuxFunctionKey(byte, arrival, out);
    case State::MouseReport:
      return feedMouseReport(byte, arrival, out);
    case State::SingleShift:
      return feedSingleShift(byte, arrival, out);
    case State::TerminalString:
      return feedTerminalString(byte, arrival, out);
    case State::TerminalStringEscape:
      return feedTerminalStringEscape(byte, arrival, out);
    case State::Idle:
    case State::Utf8:
      break;
  }
}

void KeyDecoder::emitMouse(InputEvent::Type type, int col, int row, DecodedInputs& out) {
  if (out.count >= DecodedInputs::kMost) return;
  InputEvent& e = out.items[static_cast<std::size_t>(out.count++)];
  e = InputEvent{};
  e.type = type;
  e.col = col;
  e.row = row;
  e.arrival = start_;
}

void KeyDecoder::feedIdle(std::uint8_t byte, TimePoint arrival, DecodedInputs& out) {
  if (byte == kEsc) {
    prefixed_ = false;
    return beginEscape(arrival);
  }
  if (byte < 0x80) return emitKey(decodeCharacter(byte), arrival, out);
  Utf8Lead lead{};
  if (!utf8Lead(byte, lead)) return;  // a byte no character begins with costs only itself
  state_ = State::Utf8;
  start_ = arrival;
  altCharacter_ = false;
  count_ = lead.following;
  codePoint_ = lead.bits;
  low_ = lead.low;
  high_ = lead.high;
}

void KeyDecoder::feedUtf8(std::uint8_t byte, TimePoint arrival, DecodedInputs& out) {
  if (!inRange(byte, low_, high_)) {
    // Cut short: the sequence so far is dropped, the byte read afresh.
    state_ = State::Idle;
    if (altCharacter_) settlePrefix(out);
    return feedIdle(byte, arrival, out);
  }
  codePoint_ = codePoint_ << 6 | (byte & 0x3Fu);
  low_ = 0x80;
  high_ = 0xBF;
  if (--count_ > 0) return;
  state_ = State::Idle;
  if (!altCharacter_) return emitKey(decodeCharacter(codePoint_), start_, out);
  settlePrefix(out);
  emitKey(decodeAltCharacter(codePoint_), start_, out);
}

void KeyDecoder::settlePrefix(DecodedInputs& out) {
  if (!prefixed_) return;
  prefixed_ = false;
  emitKey(key::Esc, prefixStart_, out);
}

void KeyDecoder::complete(int otherwise, DecodedInputs& out) {
  const int key = node_ == KeyTable::kNone ? kNoKey : table_->keyAt(node_);
  state_ = State::Idle;
  node_ = KeyTable::kNone;
  if (key != kNoKey && prefixed_) {
    prefixed_ = false;
    return emitKey(decodeAltKey(key), prefixStart_, out);
  }
  settlePrefix(out);
  emitKey(key != kNoKey ? key : otherwise, start_, out);
}

void KeyDecoder::endAndFeed(std::uint8_t byte, TimePoint arrival, DecodedInputs& out) {
  complete(kNoKey, out);
  feedIdle(byte, arrival, out);
}

void KeyDecoder::feedEscape(std::uint8_t byte, TimePoint arrival, DecodedInputs& out) {
  if (byte == kEsc) {
    // ESC ESC: the first may be Alt on a key string that follows; a third
    // ESC settles the first as a lone ESC.
    settlePrefix(out);
    prefixed_ = true;
    prefixStart_ = start_;
    return beginEscape(arrival);
  }
  if (byte == '[' || byte == 'O' || beginsTerminalString(byte)) {
    node_ = candidate_;
    introducer_ = byte;
    count_ = 0;
    last_ = 0;
    state_ = byte == '['   ? State::ControlSequenceStart
             : byte == 'O' ? State::SingleShift
                           : State::TerminalString;
    return;
  }
  if (byte >= 0x80) {
    Utf8Lead lead{};
    if (!utf8Lead(byte, lead)) return;  // costs only itself: the ESC still waits
    state_ = State::Utf8;
    altCharacter_ = true;
    count_ = lead.following;
    codePoint_ = lead.bits;
    low_ = lead.low;
    high_ = lead.high;
    return;
  }
  node_ = candidate_;
  complete(decodeAltCharacter(byte), out);
}

void KeyDecoder::feedControlSequenceStart(std::uint8_t byte, TimePoint arrival, DecodedInputs& out) {
  sgrReport_ = false;
  if (byte == '[') {
    node_ = candidate_;
    state_ = State::LinuxFunctionKey;
    return;
  }
  if (byte == 'M') {
    node_ = candidate_;
    state_ = State::MouseReport;
    count_ = kMouseReportBytes;
    return;
  }
  state_ = State::ControlSequence;
  if (byte == '<') {
    node_ = candidate_;
    sgrReport_ = true;
    sgr_ = {};
    sgrCount_ = 0;
    sgrMalformed_ = false;
    return;
  }
  feedControlSequence(byte, arrival, out);
}

// ESC [, then parameter and intermediate bytes, then one final byte.
void KeyDecoder::feedControlSequence(std::uint8_t byte, TimePoint arrival, DecodedInputs& out) {
  if (isParameter(byte)) {
    node_ = candidate_;
    if (sgrReport_) takeSgrParameter(byte);
    return;
  }
  if (!isFinal(byte)) return endAndFeed(byte, arrival, out);
  node_ = candidate_;
  if (sgrReport_ && (byte == 'M' || byte == 'm')) return completeSgrReport(byte, out);
  complete(kNoKey, out);
}

// ESC [ [ and one byte; A..E are F1..F5 on the Linux console.
void KeyDecoder::feedLinuxFunctionKey(std::uint8_t byte, TimePoint arrival, DecodedInputs& out) {
  if (!inRange(byte, 0x20, 0x7E)) return endAndFeed(byte, arrival, out);
  node_ = candidate_;
  complete(inRange(byte, 'A', 'E') ? key::F(byte - 'A' + 1) : kNoKey, out);
}

// The three bytes are taken whatever they are, from 32 on; a control code
// is no part of a report and ends it.
void KeyDecoder::feedMouseReport(std::uint8_t byte, TimePoint arrival, DecodedInputs& out) {
  if (byte < kX10Offset) return endAndFeed(byte, arrival, out);
  mouseBytes_[static_cast<std::size_t>(kMouseReportBytes - count_)] = byte;
  if (--count_ == 0) completeX10Report(out);
}

void KeyDecoder::feedSingleShift(std::uint8_t byte, TimePoint arrival, DecodedInputs& out) {
  if (isParameter(byte)) {
    node_ = candidate_;
    ++count_;
    return;
  }
  if (!isFinal(byte)) return endAndFeed(byte, arrival, out);
  node_ = candidate_;
  complete(kNoKey, out);
}

void KeyDecoder::feedTerminalString(std::uint8_t byte, TimePoint, DecodedInputs& out) {
  node_ = KeyTable::kNone;  // no key string runs through a terminal string
  const bool terminator = byte == kBell || (byte == kStringTerminator && last_ == kC1Lead);
  last_ = byte;
  if (terminator) return complete(kNoKey, out);
  if (byte == kEsc) {
    state_ = State::TerminalStringEscape;
    return;
  }
  if (++count_ >= kLongestTerminalString) complete(kNoKey, out);
}

// ESC \ ends the string; an ESC before anything else cut the string short
// and begins a sequence of its own.
void KeyDecoder::feedTerminalStringEscape(std::uint8_t byte, TimePoint arrival, DecodedInputs& out) {
  if (byte == '\\') return complete(kNoKey, out);
  settlePrefix(out);
  beginEscape(arrival);
  feed(byte, arrival, out);
}

void KeyDecoder::completeX10Report(DecodedInputs& out) {
  state_ = State::Idle;
  node_ = KeyTable::kNone;
  settlePrefix(out);
  if (mouse_ != MouseEncoding::X10) return;  // not the encoding asked for: dropped
  const int button = mouseBytes_[0] - kX10Offset;
  const int col = mouseBytes_[1] - kX10Offset - 1;
  const int row = mouseBytes_[2] - kX10Offset - 1;
  if (button & kNotAPress) return;
  // X10 does not say which button came up: the one that went down.
  if ((button & kButtonBits) == kX10Release) {
    const bool first = x10Button_ == 0;
    x10Button_ = -1;
    if (first) emitMouse(InputEvent::Type::Release, col, row, out);
    return;
  }
  x10Button_ = button & kButtonBits;
  if (x10Button_ == 0) emitMouse(InputEvent::Type::Press, col, row, out);
}

void KeyDecoder::takeSgrParameter(std::uint8_t byte) {
  if (byte == ';') {
    if (++sgrCount_ >= static_cast<int>(sgr_.size())) sgrMalformed_ = true;
    return;
  }
  if (!inRange(byte, '0', '9') || sgrMalformed_) {
    sgrMalformed_ = true;
    return;
  }
  int& n = sgr_[static_cast<std::size_t>(sgrCount_)];
  if (n <= kLargestSgrNumber) n = n * 10 + (byte - '0');
}

void KeyDecoder::completeSgrReport(std::uint8_t final, DecodedInputs& out) {
  state_ = State::Idle;
  node_ = KeyTable::kNone;
  settlePrefix(out);
  if (mouse_ != MouseEncoding::Sgr) return;  // not the encoding asked for: dropped
  if (sgrMalformed_ || sgrCount_ != 2) return;
  const int button = sgr_[0];
  if ((button & kNotAPress) || (button & kButtonBits) != 0) return;
  emitMouse(final == 'M' ? InputEvent::Type::Press : InputEvent::Type::Release, sgr_[1] - 1, sgr_[2] - 1, out);
}

void KeyDecoder::flush(DecodedInputs& out) {
  switch (state_) {
    case State::Idle:
      return;
    case State::Utf8:
      // A character cut short is dropped (and Alt with it).
      state_ = State::Idle;
      if (altCharacter_) settlePrefix(out);
      return;
    case State::Escape:
      return complete(key::Esc, out);
    case State::SingleShift:
    case State::TerminalString:
      // ESC O or ESC P and nothing more: Alt + that letter.
      return complete(count_ == 0 ? decodeAltCharacter(introducer_) : kNoKey, out);
    default:
      return complete(kNoKey, out);
  }
}

}  // namespace zrk::ui
