// The key decoder on the raw bytes a terminal delivers, read by read, with a
// key table of realistic and of arbitrary strings: whatever arrives, every
// key it hands on is a key DOS could deliver, every mouse input is a press or
// release, each input carries the arrival of a byte already fed, a flush
// always ends what is pending, and a letter typed after it arrives as such.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "ui/key_decoder.h"
#include "ui/key_table.h"
#include "ui/keys.h"

namespace zrk::ui {
namespace {

using fuzz::require;
using Clock = std::chrono::steady_clock;

// The extended keys the program knows: scan codes behind 256.
constexpr std::array<bool, 256> extendedKeyTable() {
  std::array<bool, 256> known{};
  const auto mark = [&](int code) { known[static_cast<std::size_t>(code - key::kExtended)] = true; };
  for (char c = 'A'; c <= 'Z'; ++c) mark(key::alt(c));
  for (int n = 1; n <= 10; ++n) {
    mark(key::F(n));
    mark(key::ShiftF(n));
    mark(key::CtrlF(n));
    mark(key::AltF(n));
  }
  for (const int code : {key::Home, key::Up, key::PgUp, key::Left, key::Right, key::End, key::Down, key::PgDn,
                         key::Ins, key::Del, key::ShiftTab, key::CtrlLeft, key::CtrlRight, key::CtrlEnd,
                         key::CtrlPgDn, key::CtrlHome, key::CtrlPgUp})
    mark(code);
  for (int scan = 133; scan <= 140; ++scan) known[static_cast<std::size_t>(scan)] = true;  // F11, F12 and kin
  return known;
}
constexpr std::array<bool, 256> kKnownExtended = extendedKeyTable();

// The keys a table can hold: those of the capabilities and function keys.
constexpr int kTableKeys[] = {key::Up,       key::Down,     key::Left,      key::Right,     key::Home,
                              key::End,      key::PgUp,     key::PgDn,      key::Ins,       key::Del,
                              key::ShiftTab, key::Enter,    key::CtrlHome,  key::CtrlEnd,   key::CtrlPgUp,
                              key::CtrlPgDn, key::CtrlLeft, key::CtrlRight, key::F(1),      key::F(10),
                              key::ShiftF(3), key::CtrlF(7), key::AltF(2),  key::kExtended + 133};

void checkInput(const InputEvent& e, Clock::time_point first, Clock::time_point now) {
  require(e.arrival >= first && e.arrival <= now);
  if (e.type != InputEvent::Type::Key) {
    require(e.type == InputEvent::Type::Press || e.type == InputEvent::Type::Release);
    require(e.col >= -1 && e.row >= -1 && e.col < 1000000 && e.row < 1000000);
    return;
  }
  const int code = e.key;
  require(code > 0);
  if (code < key::kExtended) return;
  require(code > key::kExtended && code < 2 * key::kExtended);
  require(kKnownExtended[static_cast<std::size_t>(code - key::kExtended)]);
}

// Strings a terminal's description may hold: the common ones, then
// arbitrary ones after ESC, which may clash with everything else.
KeyTable tableFrom(FuzzedDataProvider& input) {
  KeyTable table;
  if (input.ConsumeBool()) {
    table.add("\x1bOP", key::F(1));
    table.add("\x1b[21~", key::F(10));
    table.add("\x1b[1;5H", key::CtrlHome);
    table.add("\x1b[6;3~", key::CtrlPgDn);
    table.add("\x1b[Z", key::ShiftTab);
    table.add("\x1b[1$", key::Home);
  }
  const int arbitrary = input.ConsumeIntegralInRange(0, 8);
  for (int i = 0; i < arbitrary; ++i) {
    const int code = kTableKeys[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kTableKeys) - 1)];
    table.add("\x1b" + input.ConsumeRandomLengthString(12), code);
  }
  if (input.ConsumeBool()) table.addUndescribedForms();
  return table;
}

}  // namespace
}  // namespace zrk::ui

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zrk::ui;
  FuzzedDataProvider input(data, size);
  const KeyTable table = tableFrom(input);
  KeyDecoder decoder(table, input.ConsumeBool() ? MouseEncoding::Sgr : MouseEncoding::X10);
  const Clock::time_point first{std::chrono::seconds(1)};
  Clock::time_point now = first;
  DecodedInputs out;
  const auto check = [&] {
    require(out.count >= 0 && out.count <= DecodedInputs::kMost);
    for (const InputEvent& e : out) checkInput(e, first, now);
    out.clear();
  };
  while (input.remaining_bytes() > 0) {
    // Now and then the burst ends: nothing more arrived at once.
    if (input.ConsumeIntegralInRange(0, 15) == 0) {
      decoder.flush(out);
      check();
      require(!decoder.pending());
      continue;
    }
    // One read's worth of bytes, all arriving at one moment.
    now += std::chrono::milliseconds(input.ConsumeIntegralInRange(0, 40));
    for (const char c : input.ConsumeRandomLengthString(32)) {
      decoder.feed(static_cast<std::uint8_t>(c), now, out);
      check();
    }
  }
  decoder.flush(out);
  check();
  require(!decoder.pending());
  decoder.feed('q', now, out);
  require(out.count == 1 && out.items[0].type == InputEvent::Type::Key && out.items[0].key == 'q');
  return 0;
}
