// The key decoder on arbitrary terminal input: whatever arrives, every key it
// hands on is a key DOS could deliver, and a flush always ends what is
// pending.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "ui/key_decoder.h"
#include "ui/keys.h"
#include "ui/terminal_backend.h"

namespace zrk::ui {
namespace {

using fuzz::require;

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

void checkKey(int code) {
  if (code >= 0 && code < key::kExtended) return;
  require(code > key::kExtended && code < 2 * key::kExtended);
  require(kKnownExtended[static_cast<std::size_t>(code - key::kExtended)]);
}

// The terminal's key numbers: the fixed curses ones with the run-time ones
// in the range the library gives them, or any numbers at all.
KeyCodes keyCodesFrom(FuzzedDataProvider& input) {
  KeyCodes codes = fixedCursesKeyCodes();
  int* runTime[] = {&codes.ctrlHome, &codes.ctrlEnd, &codes.ctrlPageUp, &codes.ctrlPageDown,
                    &codes.ctrlLeft, &codes.ctrlRight, &codes.altHome,  &codes.altEnd,
                    &codes.altPageUp, &codes.altPageDown, &codes.altLeft, &codes.altRight};
  const bool anyNumbers = input.ConsumeBool();
  for (int* code : runTime)
    *code = anyNumbers ? input.ConsumeIntegral<int>() : input.ConsumeIntegralInRange(0, 1023);
  if (anyNumbers) {
    codes.functionBase = input.ConsumeIntegral<int>();
    codes.home = input.ConsumeIntegral<int>();
    codes.left = input.ConsumeIntegral<int>();
  }
  return codes;
}

TermInput nextInput(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:  // a byte of a sequence, the most common case
      return charInput(input.ConsumeIntegral<std::uint8_t>());
    case 1:
      return charInput(input.ConsumeIntegral<std::uint32_t>());
    case 2:
      return keyInput(input.ConsumeIntegralInRange(0, 1023));
    default:
      return TermInput{true, input.ConsumeIntegral<std::uint32_t>()};
  }
}

}  // namespace
}  // namespace zrk::ui

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zrk::ui;
  FuzzedDataProvider input(data, size);
  KeyDecoder decoder(keyCodesFrom(input));
  while (input.remaining_bytes() > 0) {
    // Now and then the burst ends: nothing more arrived at once.
    if (input.ConsumeIntegralInRange(0, 15) == 0) {
      checkKey(decoder.flush());
      require(!decoder.pending());
      continue;
    }
    const TermInput in = nextInput(input);
    checkKey(decoder.feed(in));
    checkKey(decodeInput(decoder.codes(), in));
    checkKey(decodeAfterEscape(decoder.codes(), in));
  }
  checkKey(decoder.flush());
  require(!decoder.pending());
  return 0;
}
