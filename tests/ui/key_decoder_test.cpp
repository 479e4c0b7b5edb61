#include "ui/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ui/keys.h"
#include "ui/terminal_backend.h"

namespace zrk::ui {
namespace {

// The library's fixed numbers, and made-up numbers for the keys a terminal
// numbers at run time (they differ between terminals anyway).
KeyCodes testCodes() {
  KeyCodes c = fixedCursesKeyCodes();
  c.ctrlHome = 600;
  c.ctrlEnd = 601;
  c.ctrlPageUp = 602;
  c.ctrlPageDown = 603;
  c.ctrlLeft = 604;
  c.ctrlRight = 605;
  c.altHome = 610;
  c.altEnd = 611;
  c.altPageUp = 612;
  c.altPageDown = 613;
  c.altLeft = 614;
  c.altRight = 615;
  return c;
}

const KeyCodes kCodes = testCodes();

TermInput fn(int n) { return keyInput(kCodes.functionBase + n); }

std::string describe(TermInput in) { return (in.isKeyCode ? "key " : "char ") + std::to_string(in.value); }

struct SingleCase {
  TermInput in;
  int dos;
};

TEST(KeyDecoder, SingleInputsGiveTheirDosCodes) {
  const SingleCase cases[] = {
      {fn(1), key::F(1)},
      {fn(10), key::F(10)},
      {fn(11), key::kExtended + 133},
      {fn(13), key::ShiftF(1)},
      {fn(21), key::ShiftF(9)},
      {fn(22), key::ShiftF(10)},
      {fn(25), key::CtrlF(1)},
      {fn(34), key::CtrlF(10)},
      {fn(37), key::AltF(1)},  // Strg+Shift+F1: the fallback for Alt_F1
      {fn(46), key::AltF(10)},
      {fn(49), key::AltF(1)},
      {fn(58), key::AltF(10)},
      {fn(47), kNoKey},
      {fn(61), kNoKey},
      {keyInput(kCodes.up), key::Up},
      {keyInput(kCodes.down), key::Down},
      {keyInput(kCodes.left), key::Left},
      {keyInput(kCodes.right), key::Right},
      {keyInput(kCodes.home), key::Home},
      {keyInput(kCodes.end), key::End},
      {keyInput(kCodes.pageUp), key::PgUp},
      {keyInput(kCodes.pageDown), key::PgDn},
      {keyInput(kCodes.insert), key::Ins},
      {keyInput(kCodes.del), key::Del},
      {keyInput(kCodes.backspace), key::Backspace},
      {keyInput(kCodes.backTab), key::ShiftTab},
      {keyInput(kCodes.enter), key::Enter},
      {keyInput(kCodes.keypadEnd), key::End},
      {keyInput(kCodes.find), key::Home},
      {keyInput(600), key::CtrlHome},
      {keyInput(601), key::CtrlEnd},
      {keyInput(602), key::CtrlPgUp},
      {keyInput(603), key::CtrlPgDn},
      {keyInput(604), key::CtrlLeft},
      {keyInput(605), key::CtrlRight},
      {keyInput(610), key::CtrlHome},  // Alt + cursor key: the fallback for Strg
      {keyInput(613), key::CtrlPgDn},
      {keyInput(615), key::CtrlRight},
      {keyInput(0), kNoKey},
      {keyInput(999), kNoKey},
      {charInput(13), key::Enter},
      {charInput(10), key::Enter},
      {charInput(8), key::Backspace},
      {charInput(127), key::Backspace},
      {charInput(9), key::Tab},
      {charInput(3), key::CtrlC},
      {charInput(17), key::CtrlQ},
      {charInput(19), key::CtrlS},
      {charInput(26), key::CtrlZ},
      {charInput(0), kNoKey},
      {charInput('a'), 'a'},
      {charInput('Z'), 'Z'},
      {charInput(' '), ' '},
      {charInput(U'ä'), 0x84},
      {charInput(U'Ö'), 0x99},
      {charInput(U'ß'), 0xE1},
      {charInput(U'§'), kNoKey},  // a display glyph of byte 21 is not Strg_U
      {charInput(U'☺'), kNoKey},
      {charInput(U'⌂'), kNoKey},
      {charInput(U'€'), kNoKey},  // not in code page 437
      {charInput(0x9B), kNoKey},  // C1 control
      {charInput(0x110000), kNoKey},
      {charInput(0xFFFFFFFF), kNoKey},
  };
  for (const SingleCase& c : cases) EXPECT_EQ(decodeInput(kCodes, c.in), c.dos) << describe(c.in);
}

// Feeds inputs that arrive without a gap, then flushes; the keys that came out.
std::vector<int> decodeBurst(KeyDecoder& decoder, const std::vector<TermInput>& in) {
  std::vector<int> keys;
  for (TermInput i : in)
    if (const int k = decoder.feed(i); k != kNoKey) keys.push_back(k);
  if (const int k = decoder.flush(); k != kNoKey) keys.push_back(k);
  return keys;
}

struct SequenceCase {
  const char* name;
  std::vector<TermInput> in;  // arriving without a gap; then nothing more
  std::vector<int> keys;
};

TEST(KeyDecoder, SequencesAfterEscape) {
  const TermInput esc = charInput(27);
  const SequenceCase cases[] = {
      {"lone ESC", {esc}, {key::Esc}},
      {"Alt_Z", {esc, charInput('z')}, {key::alt('Z')}},
      {"Alt_Z with Shift", {esc, charInput('Z')}, {key::alt('Z')}},
      {"Alt_S", {esc, charInput('s')}, {key::alt('S')}},
      {"Alt_1 is Strg_F1", {esc, charInput('1')}, {key::CtrlF(1)}},
      {"Alt_9 is Strg_F9", {esc, charInput('9')}, {key::CtrlF(9)}},
      {"Alt_0 is Strg_F10", {esc, charInput('0')}, {key::CtrlF(10)}},
      {"ESC-prefixed F3 is Alt_F3", {esc, fn(3)}, {key::AltF(3)}},
      {"ESC-prefixed PgDn is Strg_PgDn", {esc, keyInput(kCodes.pageDown)}, {key::CtrlPgDn}},
      {"ESC-prefixed Home is Strg_Home", {esc, keyInput(kCodes.home)}, {key::CtrlHome}},
      {"Alt + unused key is dropped", {esc, charInput(U'ä'), charInput('x')}, {'x'}},
      {"ESC ESC", {esc, esc}, {key::Esc, key::Esc}},
      {"ESC ESC z", {esc, esc, charInput('z')}, {key::Esc, key::alt('Z')}},
      {"ESC O alone is Alt_O", {esc, charInput('O')}, {key::alt('O')}},
      {"unknown SS3 key is dropped", {esc, charInput('O'), charInput('x'), charInput('a')}, {'a'}},
      {"unknown CSI key is dropped",
       {esc, charInput('['), charInput('9'), charInput('9'), charInput('~'), charInput('b')},
       {'b'}},
      {"SGR mouse report is dropped",
       {esc, charInput('['), charInput('<'), charInput('0'), charInput(';'), charInput('5'), charInput(';'),
        charInput('7'), charInput('M')},
       {}},
      {"unfinished CSI is dropped", {esc, charInput('['), charInput('1'), charInput(';')}, {}},
      {"a key ends an unfinished CSI", {esc, charInput('['), charInput('1'), fn(1)}, {key::F(1)}},
      {"Enter ends an unfinished CSI", {esc, charInput('['), charInput(13)}, {key::Enter}},
      {"text after a key", {fn(2), charInput('a'), charInput(U'ü')}, {key::F(2), 'a', 0x81}},
  };
  for (const SequenceCase& c : cases) {
    KeyDecoder decoder(kCodes);
    EXPECT_EQ(decodeBurst(decoder, c.in), c.keys) << c.name;
    EXPECT_FALSE(decoder.pending()) << c.name;
  }
}

std::vector<TermInput> chars(std::string_view text) {
  std::vector<TermInput> in;
  for (const char c : text) in.push_back(charInput(static_cast<unsigned char>(c)));
  return in;
}

struct BurstCase {
  const char* name;
  std::string bytes;  // characters arriving without a gap; then nothing more
  std::vector<int> keys;
};

// What a terminal sends that the library did not know is swallowed whole:
// none of it may reach the program as typed characters.
TEST(KeyDecoder, UnknownSequencesNeverShowAsText) {
  const std::string longString(kLongestTerminalString, 'a');
  const BurstCase cases[] = {
      {"SS3 with a parameter", "\x1bO5Px", {'x'}},
      {"SS3 with parameters", "\x1bO1;5Px", {'x'}},
      {"SS3 cut off after its parameters", "\x1bO1;5", {}},
      {"SS3 ended by Enter", "\x1bO5\r", {key::Enter}},
      {"Linux console F1", "\x1b[[A", {key::F(1)}},
      {"Linux console F5", "\x1b[[Ex", {key::F(5), 'x'}},
      {"Linux console: an unknown one", "\x1b[[Zx", {'x'}},
      {"ESC [ [ ended by Enter", "\x1b[[\r", {key::Enter}},
      {"mouse report in the other encoding", "\x1b[M !!x", {'x'}},
      {"mouse report with high bytes", "\x1b[M\xff\xfe\xfdx", {'x'}},
      {"OSC ended by BEL", "\x1b]0;Titel\ax", {'x'}},
      {"OSC ended by ESC \\", "\x1b]11;rgb:0000/0000/0000\x1b\\x", {'x'}},
      {"DCS", "\x1bP1$r0m\x1b\\x", {'x'}},
      {"APC", "\x1b_Gi=1;OK\x1b\\x", {'x'}},
      {"PM", "\x1b^privat\ax", {'x'}},
      {"OSC without its end", "\x1b]0;Titel", {}},
      {"ESC inside a string begins a key", "\x1b]0;Ti\x1bz", {key::alt('Z')}},
      {"a string given up at its bound", "\x1b]" + longString + "x", {'x'}},
      {"a string just below its bound", "\x1b]" + longString.substr(1) + "x", {}},
      {"ESC P alone is Alt_P", "\x1bP", {key::alt('P')}},
      {"ESC ] alone is nothing", "\x1b]", {}},
      {"ESC [ alone is nothing", "\x1b[", {}},
  };
  for (const BurstCase& c : cases) {
    KeyDecoder decoder(kCodes);
    EXPECT_EQ(decodeBurst(decoder, chars(c.bytes)), c.keys) << c.name;
    EXPECT_FALSE(decoder.pending()) << c.name;
  }
}

TEST(KeyDecoder, KeysEndAnUnfinishedSequence) {
  // The library's own key numbers can never be part of a sequence.
  for (const std::string_view start : {"\x1bO1", "\x1b[[", "\x1b[M ", "\x1b]0;T", "\x1bP"}) {
    KeyDecoder decoder(kCodes);
    std::vector<TermInput> in = chars(start);
    in.push_back(fn(2));
    EXPECT_EQ(decodeBurst(decoder, in), std::vector<int>{key::F(2)}) << start.substr(1);
  }
}

TEST(KeyDecoder, EscapeStaysPendingUntilFlushed) {
  KeyDecoder decoder(kCodes);
  EXPECT_EQ(decoder.feed(charInput(27)), kNoKey);
  EXPECT_TRUE(decoder.pending());
  EXPECT_EQ(decoder.flush(), key::Esc);
  EXPECT_FALSE(decoder.pending());
  EXPECT_EQ(decoder.flush(), kNoKey);
  // After the flush a letter is a letter again, not Alt + letter.
  EXPECT_EQ(decoder.feed(charInput('z')), 'z');
}

TEST(KeyDecoder, MissingRunTimeKeysMatchNothing) {
  // A terminal without kHOM5: its 0 must not capture a key numbered 0.
  KeyDecoder decoder(fixedCursesKeyCodes());
  EXPECT_EQ(decoder.feed(keyInput(0)), kNoKey);
  EXPECT_EQ(decoder.feed(keyInput(600)), kNoKey);
}

TEST(KeyDecoder, KeyNumbersFarAboveTheFunctionKeysMeanNothing) {
  // A number 2^31 above F0 once overflowed while it was taken apart into
  // modifier and function key (seen under the sanitizer build).
  const auto base = static_cast<std::uint32_t>(kCodes.functionBase);
  for (const std::uint32_t above : {65u, 0x7FFFFFFFu, 0x80000000u, 0x80000001u, 0xFFFFFFFFu - base}) {
    KeyDecoder decoder(kCodes);
    EXPECT_EQ(decoder.feed(TermInput{true, base + above}), kNoKey) << above;
    EXPECT_EQ(decodeInput(kCodes, TermInput{true, base + above}), kNoKey) << above;
  }
}

TEST(KeyDecoder, EveryInputDecodesToAValidCode) {
  // Whatever arrives, the result is no key, a character or an extended code.
  KeyDecoder decoder(kCodes);
  for (std::uint32_t v = 0; v < 0x3000; ++v) {
    for (bool isKey : {false, true}) {
      const int k = decoder.feed({isKey, v});
      EXPECT_TRUE(k == kNoKey || (k > 0 && k < 512)) << v;
    }
  }
}

}  // namespace
}  // namespace zrk::ui
