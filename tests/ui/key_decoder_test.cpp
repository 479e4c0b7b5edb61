#include "ui/key_decoder.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "support/fake_terminfo.h"
#include "ui/keys.h"

namespace zrk::ui {
namespace {

using Clock = std::chrono::steady_clock;
using Type = InputEvent::Type;

const KeyTable kTable = test::fakeKeyTable();

// The bytes made visible for a failure message.
std::string shown(std::string_view bytes) {
  std::string s;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b == 27)
      s += "ESC ";
    else if (b < 32 || b >= 127)
      s += "\\x" + std::string(1, "0123456789abcdef"[b >> 4]) + "0123456789abcdef"[b & 15] + " ";
    else
      s += std::string(1, c) + " ";
  }
  return s;
}

// Everything the bytes give when they arrive without a gap and nothing
// follows; a mouse event shows as -1.
std::vector<int> decodeBurst(KeyDecoder& decoder, std::string_view bytes, std::vector<InputEvent>* all = nullptr) {
  std::vector<int> keys;
  DecodedInputs out;
  const auto take = [&] {
    for (const InputEvent& e : out) {
      keys.push_back(e.type == Type::Key ? e.key : -1);
      if (all != nullptr) all->push_back(e);
    }
    out.clear();
  };
  for (const char c : bytes) {
    decoder.feed(static_cast<std::uint8_t>(c), Clock::time_point{}, out);
    take();
  }
  decoder.flush(out);
  take();
  return keys;
}

std::vector<int> decodeBurst(std::string_view bytes, MouseEncoding mouse = MouseEncoding::X10) {
  KeyDecoder decoder(kTable, mouse);
  const std::vector<int> keys = decodeBurst(decoder, bytes);
  EXPECT_FALSE(decoder.pending()) << shown(bytes);
  return keys;
}

struct BurstCase {
  std::string bytes;  // arriving without a gap; then nothing more
  std::vector<int> keys;
};

void expectBursts(const std::vector<BurstCase>& cases) {
  for (const BurstCase& c : cases) EXPECT_EQ(decodeBurst(c.bytes), c.keys) << shown(c.bytes);
}

TEST(KeyDecoder, ControlCodesAndCharacters) {
  expectBursts({
      {"\r", {key::Enter}},
      {"\n", {key::Enter}},
      {"\x08", {key::Backspace}},
      {"\x7f", {key::Backspace}},
      {"\t", {key::Tab}},
      {"\x03\x11\x13\x1a", {key::CtrlC, key::CtrlQ, key::CtrlS, key::CtrlZ}},
      {std::string(1, '\0'), {}},
      {"aZ ", {'a', 'Z', ' '}},
      {"\xc3\xa4\xc3\x96\xc3\x9f", {0x84, 0x99, 0xE1}},  // ä Ö ß
      {"\xc2\xa7", {}},                                   // § is the glyph of byte 21, not Strg_U
      {"\xe2\x98\xba\xe2\x8c\x82", {}},                   // ☺ and ⌂
      {"\xe2\x82\xac" "b", {'b'}},                        // € is not in code page 437
      {"\xc2\x9b", {}},                                   // a C1 control
      {"\xf0\x9f\x98\x80" "c", {'c'}},                    // beyond the basic plane
  });
}

// A byte that cannot be part of UTF-8 where it stands costs that byte only
// (with what it cut short); the next key arrives as usual.
TEST(KeyDecoder, InvalidBytesCostOnlyThemselves) {
  expectBursts({
      {"\x82" "a\r", {'a', key::Enter}},   // a continuation byte on its own
      {"\xe4" "a\r", {'a', key::Enter}},   // ä from a Latin-1 terminal
      {"\xfc" "a\r", {'a', key::Enter}},   // ü from a Latin-1 terminal
      {"\xc3" "a\r", {'a', key::Enter}},   // a sequence cut short
      {"\xff" "a\r", {'a', key::Enter}},   // never in UTF-8
      {"\xe2\x82" "a\r", {'a', key::Enter}},
      {"\xe2\x82", {}},                    // cut short, and nothing follows
      {"\xe4\x03", {key::CtrlC}},
      {"\xc3\x1b" "z", {key::alt('Z')}},
      {"Gr\xfc\xdf" "e", {'G', 'r', 'e'}},
      {"\xc0\x80" "a", {'a'}},              // an overlong NUL
      {"\xe0\x80\x80" "a", {'a'}},          // overlong
      {"\xed\xa0\x80" "a", {'a'}},          // a surrogate
      {"\xf4\x90\x80\x80" "a", {'a'}},      // past U+10FFFF
      {"\xf5\x80" "a", {'a'}},
      {"\x1b\xff", {key::Esc}},             // after ESC too: the ESC still stands
      {"\x1b\xffz", {key::alt('Z')}},
  });
}

// Every string of the terminal's description gives its key.
TEST(KeyDecoder, KeyStringsOfTheDescription) {
  struct Case {
    const char* capability;
    int key;
  };
  const Case cases[] = {
      {"kf1", key::F(1)},
      {"kf10", key::F(10)},
      {"kf11", key::kExtended + 133},
      {"kf12", key::kExtended + 134},
      {"kf13", key::ShiftF(1)},
      {"kf21", key::ShiftF(9)},
      {"kf22", key::ShiftF(10)},
      {"kf25", key::CtrlF(1)},
      {"kf34", key::CtrlF(10)},
      {"kf37", key::AltF(1)},  // Strg+Shift+F1: the fallback for Alt_F1
      {"kf46", key::AltF(10)},
      {"kf49", key::AltF(1)},
      {"kf58", key::AltF(10)},
      {"kf47", kNoKey},  // Strg+Shift+F11 has no DOS code
      {"kf61", kNoKey},
      {"kcuu1", key::Up},
      {"kcud1", key::Down},
      {"kcub1", key::Left},
      {"kcuf1", key::Right},
      {"khome", key::Home},
      {"kend", key::End},
      {"kpp", key::PgUp},
      {"knp", key::PgDn},
      {"kich1", key::Ins},
      {"kdch1", key::Del},
      {"kcbt", key::ShiftTab},
      {"kent", key::Enter},
      {"ka1", key::Home},
      {"kc1", key::End},
      {"ka3", key::PgUp},
      {"kc3", key::PgDn},
      {"kbeg", key::Home},
      {"kfnd", key::Home},  // ESC [ 1 $: not a control sequence's final byte
      {"kslt", key::End},
      {"kHOM5", key::CtrlHome},
      {"kEND5", key::CtrlEnd},
      {"kPRV5", key::CtrlPgUp},
      {"kNXT5", key::CtrlPgDn},
      {"kLFT5", key::CtrlLeft},
      {"kRIT5", key::CtrlRight},
      {"kHOM3", key::CtrlHome},  // Alt + cursor key: the fallback for Strg
      {"kNXT3", key::CtrlPgDn},
      {"kRIT3", key::CtrlRight},
  };
  for (const Case& c : cases) {
    const std::string bytes(test::fakeTerminfo(c.capability));
    ASSERT_FALSE(bytes.empty()) << c.capability;
    const std::vector<int> expected = c.key == kNoKey ? std::vector<int>{} : std::vector<int>{c.key};
    EXPECT_EQ(decodeBurst(bytes), expected) << c.capability << ": " << shown(bytes);
    EXPECT_EQ(decodeBurst(bytes + "x"), (expected.empty() ? std::vector<int>{'x'} : std::vector<int>{c.key, 'x'}))
        << c.capability << " then x";
  }
}

TEST(KeyDecoder, UndescribedFormsOfTheCursorKeys) {
  expectBursts({
      {"\x1b[A\x1b[B\x1b[D\x1b[C", {key::Up, key::Down, key::Left, key::Right}},
      {"\x1bOH\x1bOF", {key::Home, key::End}},
      {"\x1b[H\x1b[F", {key::Home, key::End}},
  });
}

TEST(KeyDecoder, SequencesAfterEscape) {
  expectBursts({
      {"\x1b", {key::Esc}},
      {"\x1bz", {key::alt('Z')}},
      {"\x1bZ", {key::alt('Z')}},
      {"\x1bs", {key::alt('S')}},
      {"\x1b" "1", {key::CtrlF(1)}},  // Alt + digit: the fallback for Strg_F
      {"\x1b" "9", {key::CtrlF(9)}},
      {"\x1b" "0", {key::CtrlF(10)}},
      {"\x1b\x1bOR", {key::AltF(3)}},        // ESC + F3 is Alt_F3
      {"\x1b\x1b[6~", {key::CtrlPgDn}},      // ESC + PgDn is Strg_PgDn
      {"\x1b\x1b[1~", {key::CtrlHome}},
      {"\x1b\x1b[D", {key::CtrlLeft}},
      {"\x1b\x1bOA", {}},                    // ESC + Up means nothing
      {"\x1b\xc3\xa4x", {'x'}},              // Alt + a key without use is dropped
      {"\x1b\r", {}},
      {"\x1b\x1b", {key::Esc, key::Esc}},
      {"\x1b\x1b\x1b", {key::Esc, key::Esc, key::Esc}},
      {"\x1b\x1bz", {key::Esc, key::alt('Z')}},
      {"\x1b\x1b[99~", {key::Esc}},
      {"\x1bO", {key::alt('O')}},
      {"\x1bOxa", {'a'}},                    // an unknown single shift
      {"\x1b[99~b", {'b'}},                  // an unknown control sequence
      {"\x1b[1;", {}},                       // cut off: nothing, not a key 0
      {"\x1b[1\x1bOP", {key::F(1)}},         // a key ends an unfinished sequence
      {"\x1b[\r", {key::Enter}},
      {"\x1bOQa\xc3\xbc", {key::F(2), 'a', 0x81}},
  });
}

// What a terminal sends that is no key is swallowed whole: none of it may
// reach the program as typed characters.
TEST(KeyDecoder, UnknownSequencesNeverShowAsText) {
  const std::string longString(kLongestTerminalString, 'a');
  expectBursts({
      {"\x1bO5Px", {'x'}},
      {"\x1bO1;5Px", {'x'}},
      {"\x1bO1;5", {}},
      {"\x1bO5\r", {key::Enter}},
      {"\x1b[[A", {key::F(1)}},  // the Linux console's F1 .. F5
      {"\x1b[[Ex", {key::F(5), 'x'}},
      {"\x1b[[Zx", {'x'}},
      {"\x1b[[\r", {key::Enter}},
      {"\x1b[<0;5;7Mx", {'x'}},  // a mouse report in the encoding not asked for
      {"\x1b]0;Titel\ax", {'x'}},
      {"\x1b]11;rgb:0000/0000/0000\x1b\\x", {'x'}},
      {"\x1b]0;Titel\xc2\x9cx", {'x'}},  // ended by ST
      {"\x1bP1$r0m\x1b\\x", {'x'}},
      {"\x1b_Gi=1;OK\x1b\\x", {'x'}},
      {"\x1b^privat\ax", {'x'}},
      {"\x1b]0;Titel", {}},
      {"\x1b]0;Ti\x1bz", {key::alt('Z')}},  // ESC inside a string begins a key
      {"\x1b]" + longString + "x", {'x'}},  // given up at its bound
      {"\x1b]" + longString.substr(1) + "x", {}},
      {"\x1bP", {key::alt('P')}},
      {"\x1b]", {}},
      {"\x1b[", {}},
  });
  EXPECT_EQ(decodeBurst("\x1b[M !!x", MouseEncoding::Sgr), std::vector<int>{'x'});
  EXPECT_EQ(decodeBurst("\x1b[M\xff\xfe\xfdx", MouseEncoding::Sgr), std::vector<int>{'x'});
}

TEST(KeyDecoder, KeysEndAnUnfinishedSequence) {
  for (const std::string_view start : {"\x1bO1", "\x1b[[", "\x1b[M ", "\x1b]0;T", "\x1bP", "\x1b[<0;1"}) {
    EXPECT_EQ(decodeBurst(std::string(start) + "\x1bOQ"), std::vector<int>{key::F(2)}) << shown(start);
  }
}

// A string the table holds that a longer one continues waits for the rest;
// when it does not come, it is its own key.
TEST(KeyDecoder, AStringThatALongerOneContinues) {
  KeyTable table;
  ASSERT_TRUE(table.add("\x1b[9", key::F(9)));
  ASSERT_TRUE(table.add("\x1b[9;5~", key::CtrlF(9)));
  const auto burst = [&](std::string_view bytes) {
    KeyDecoder decoder(table);
    return decodeBurst(decoder, bytes);
  };
  EXPECT_EQ(burst("\x1b[9"), std::vector<int>{key::F(9)});
  EXPECT_EQ(burst("\x1b[9;5~"), std::vector<int>{key::CtrlF(9)});
  EXPECT_EQ(burst("\x1b[9\r"), (std::vector<int>{key::F(9), key::Enter}));
  EXPECT_EQ(burst("\x1b[9x"), std::vector<int>{}) << "ESC [ 9 x is a sequence of its own";
}

TEST(KeyDecoder, EscapeStaysPendingUntilFlushed) {
  KeyDecoder decoder(kTable);
  DecodedInputs out;
  decoder.feed(27, {}, out);
  EXPECT_EQ(out.count, 0);
  EXPECT_TRUE(decoder.pending());
  decoder.flush(out);
  ASSERT_EQ(out.count, 1);
  EXPECT_EQ(out.items[0].key, key::Esc);
  EXPECT_FALSE(decoder.pending());
  out.clear();
  decoder.flush(out);
  EXPECT_EQ(out.count, 0);
  // After the flush a letter is a letter again, not Alt + letter.
  decoder.feed('z', {}, out);
  ASSERT_EQ(out.count, 1);
  EXPECT_EQ(out.items[0].key, 'z');
}

TEST(KeyDecoder, KeysTheDescriptionLacksMatchNothing) {
  // Without kHOM5 Strg_Home is an unknown sequence: swallowed, and no key.
  const KeyTable bare = KeyTable::fromTerminfo([](const char* name) {
    return std::string_view(name) == "kHOM5" ? std::string_view() : test::fakeTerminfo(name);
  });
  KeyDecoder decoder(bare);
  EXPECT_EQ(decodeBurst(decoder, "\x1b[1;5Hq"), std::vector<int>{'q'});
  KeyTable empty;
  KeyDecoder plain(empty);
  EXPECT_EQ(decodeBurst(plain, "\x1bOP\x1b[A"), std::vector<int>{}) << "no strings, no keys";
}

TEST(KeyDecoder, FunctionKeyNumbersOutsideTheRangeMeanNothing) {
  for (const int n : {INT_MIN, -1, 0, 61, 62, 63, 64, INT_MAX}) EXPECT_EQ(functionKeyCode(n), kNoKey) << n;
}

std::string x10(int button, int col, int row) {
  return std::string("\x1b[M") + static_cast<char>(32 + button) + static_cast<char>(33 + col) +
         static_cast<char>(33 + row);
}

std::string sgr(int button, int col, int row, char final) {
  return "\x1b[<" + std::to_string(button) + ";" + std::to_string(col + 1) + ";" + std::to_string(row + 1) + final;
}

struct MouseCase {
  const char* name;
  std::string bytes;
  std::vector<InputEvent> events;  // type, col and row
};

void expectMouse(MouseEncoding encoding, const std::vector<MouseCase>& cases) {
  for (const MouseCase& c : cases) {
    KeyDecoder decoder(kTable, encoding);
    std::vector<InputEvent> all;
    decodeBurst(decoder, c.bytes, &all);
    ASSERT_EQ(all.size(), c.events.size()) << c.name;
    for (std::size_t i = 0; i < all.size(); ++i) {
      EXPECT_EQ(all[i].type, c.events[i].type) << c.name << " #" << i;
      EXPECT_EQ(all[i].key, c.events[i].key) << c.name << " #" << i;
      EXPECT_EQ(all[i].col, c.events[i].col) << c.name << " #" << i;
      EXPECT_EQ(all[i].row, c.events[i].row) << c.name << " #" << i;
    }
  }
}

InputEvent press(int col, int row) { return {Type::Press, 0, col, row}; }
InputEvent release(int col, int row) { return {Type::Release, 0, col, row}; }
InputEvent keyOf(int k) { return {Type::Key, k, 0, 0}; }

TEST(KeyDecoder, X10MouseReports) {
  expectMouse(MouseEncoding::X10,
              {
                  {"press", x10(0, 12, 4), {press(12, 4)}},
                  {"press and release", x10(0, 12, 4) + x10(3, 13, 4), {press(12, 4), release(13, 4)}},
                  {"far out", x10(0, 200, 150), {press(200, 150)}},
                  {"with Shift", x10(4, 1, 1), {press(1, 1)}},
                  {"button 3 and its release", x10(2, 1, 1) + x10(3, 1, 1), {}},
                  {"a release without a press", x10(3, 5, 5), {}},
                  {"motion", x10(32, 1, 1), {}},
                  {"the wheel", x10(64, 1, 1), {}},
                  {"text after it", x10(0, 1, 2) + "k", {press(1, 2), keyOf('k')}},
                  {"SGR is not asked for", sgr(0, 1, 1, 'M') + "k", {keyOf('k')}},
                  {"cut short by a key", "\x1b[M \x1bOP", {keyOf(key::F(1))}},
              });
}

TEST(KeyDecoder, SgrMouseReports) {
  expectMouse(MouseEncoding::Sgr,
              {
                  {"press", sgr(0, 10, 5, 'M'), {press(10, 5)}},
                  {"press and release", sgr(0, 10, 5, 'M') + sgr(0, 11, 5, 'm'), {press(10, 5), release(11, 5)}},
                  {"far out", sgr(0, 300, 200, 'M'), {press(300, 200)}},
                  {"button 2", sgr(1, 1, 1, 'M') + sgr(1, 1, 1, 'm'), {}},
                  {"motion", sgr(32, 1, 1, 'M'), {}},
                  {"the wheel", sgr(65, 1, 1, 'M'), {}},
                  {"with Strg", sgr(16, 3, 4, 'M'), {press(3, 4)}},
                  {"too few numbers", "\x1b[<0;5M", {}},
                  {"too many numbers", "\x1b[<0;5;6;7M", {}},
                  {"not a number", "\x1b[<0;5?;6M", {}},
                  {"a huge number", "\x1b[<0;99999999999999999999;3M", {press(999998, 2)}},
                  {"X10 is not asked for", x10(0, 1, 1) + "k", {keyOf('k')}},
                  {"other final", "\x1b[<0;5;6Xk", {keyOf('k')}},
              });
}

// Each input carries the arrival of its first byte, however its bytes were
// spread over reads.
TEST(KeyDecoder, InputsCarryTheArrivalOfTheirFirstByte) {
  const Clock::time_point t0{std::chrono::seconds(100)};
  const Clock::time_point t1 = t0 + std::chrono::milliseconds(5);
  struct Case {
    const char* name;
    std::string first, second;  // arriving at t0 and t1
    bool flush;                 // then nothing more
    std::vector<Clock::time_point> arrivals;
  };
  const Case cases[] = {
      {"a key string over two reads", "\x1b[", "A", false, {t0}},
      {"a character over two reads", "\xc3", "\xa4", false, {t0}},
      {"keys in one read, one in the next", "ab", "c", false, {t0, t0, t1}},
      {"a lone ESC keeps the moment it came", "\x1b", "", true, {t0}},
      {"ESC ESC z: both from the first ESC", "\x1b\x1b", "z", false, {t0, t0}},
      {"a key that ends a sequence", "\x1b[1", "\r", false, {t1}},
      {"a mouse report", "\x1b[M", " !!", false, {t0}},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder(kTable);
    DecodedInputs out;
    std::vector<Clock::time_point> arrivals;
    const auto take = [&] {
      for (const InputEvent& e : out) arrivals.push_back(e.arrival);
      out.clear();
    };
    decoder.feed(c.first, t0, out);
    take();
    decoder.feed(c.second, t1, out);
    take();
    if (c.flush) decoder.flush(out);
    take();
    EXPECT_EQ(arrivals, c.arrivals) << c.name;
  }
}

bool validKey(int k) { return k > 0 && k < 2 * key::kExtended; }

// Whatever two bytes follow any start of a sequence, every key is a valid
// code, nothing is left pending after a flush, and no byte costs more than
// what it cut short: a letter typed after them arrives.
TEST(KeyDecoder, AnyBytesDecodeToValidInputs) {
  for (const std::string_view start : {"", "\x1b", "\x1b[", "\x1bO", "\x1b[M", "\x1b]", "\x1b\x1b", "\xe2"}) {
    for (int a = 0; a < 256; ++a) {
      for (int b = 0; b < 256; ++b) {
        KeyDecoder decoder(kTable);
        DecodedInputs out;
        std::string bytes(start);
        bytes += static_cast<char>(a);
        bytes += static_cast<char>(b);
        for (const char c : bytes) {
          decoder.feed(static_cast<std::uint8_t>(c), {}, out);
          for (const InputEvent& e : out) {
            if (e.type == Type::Key) {
              ASSERT_TRUE(validKey(e.key)) << shown(bytes);
            }
          }
          out.clear();
        }
        decoder.flush(out);
        ASSERT_FALSE(decoder.pending()) << shown(bytes);
        out.clear();
        decoder.feed('q', {}, out);
        ASSERT_EQ(out.count, 1) << shown(bytes);
        ASSERT_EQ(out.items[0].key, 'q') << shown(bytes);
      }
    }
  }
}

TEST(KeyTable, TheFirstStringOfAKeyWins) {
  KeyTable table;
  EXPECT_TRUE(table.add("\x1b[5~", key::PgUp));
  EXPECT_FALSE(table.add("\x1b[5~", key::Home)) << "already there";
  EXPECT_EQ(table.find("\x1b[5~"), key::PgUp);
  EXPECT_FALSE(table.add("\x7f", key::Backspace)) << "a single byte is a character";
  EXPECT_FALSE(table.add("x1", 'x')) << "not beginning with ESC";
  EXPECT_FALSE(table.add("\x1b\x1b[A", key::Up)) << "ESC ESC is the Alt prefix";
  EXPECT_FALSE(table.add("\x1b" + std::string(KeyTable::kLongestString, 'a'), key::Up));
  EXPECT_FALSE(table.add("\x1b[7~", kNoKey));
  EXPECT_EQ(table.find("\x1b[5"), kNoKey) << "a beginning is no key";
  EXPECT_EQ(table.size(), 1);
}

TEST(KeyTable, UndescribedFormsDoNotOverrideTheDescription) {
  // A terminal whose ESC [ A is something else keeps it.
  const KeyTable table = KeyTable::fromTerminfo([](const char* name) {
    return std::string_view(name) == "kf5" ? std::string_view("\x1b[A") : std::string_view();
  });
  EXPECT_EQ(table.find("\x1b[A"), key::F(5));
  EXPECT_EQ(table.find("\x1b[B"), key::Down);
  EXPECT_EQ(table.find("\x1b[1~"), key::Home);
}

TEST(KeyTable, HoldsManyStrings) {
  KeyTable table;
  for (int i = 0; i < 2000; ++i) ASSERT_TRUE(table.add("\x1b[" + std::to_string(i) + "~", key::F(1 + i % 10)));
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(table.find("\x1b[" + std::to_string(i) + "~"), key::F(1 + i % 10)) << i;
  EXPECT_EQ(table.find("\x1b[2000~"), kNoKey);
  EXPECT_EQ(table.size(), 2000);
}

}  // namespace
}  // namespace zrk::ui
