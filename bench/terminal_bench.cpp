// The terminal backend's costs: sending a frame in which every cell changed
// (and one in which a single cell did) through ncurses to a pseudo-terminal,
// decoding one key from its bytes, and reading one from the terminal. The CPU
// time is this thread's: the library's work and the writes, not the
// terminal's drawing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "support/fake_terminfo.h"
#include "support/pseudo_terminal.h"
#include "ui/key_decoder.h"
#include "ui/keys.h"
#include "ui/terminal_backend.h"

namespace {

using namespace zrk;
using namespace zrk::ui;

// Two screens that differ in every cell, character and attribute alike.
void fillScreens(Screen& a, Screen& b) {
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      a.put(col, row, static_cast<std::uint8_t>('A' + (row + col) % 26), 0x1E);
      b.put(col, row, static_cast<std::uint8_t>(0xB0 + (row + col) % 48), 0x4F);
    }
  }
}

struct BenchTerminal {
  BenchTerminal() : pty(kColumns, kRows) {
    std::string error;
    backend = TerminalBackend::open({"tmux-256color", pty.terminalFd(), pty.terminalFd()}, error);
  }
  test::PseudoTerminal pty;
  std::unique_ptr<TerminalBackend> backend;
};

void BM_PresentFullScreenChange(benchmark::State& state) {
  BenchTerminal t;
  if (!t.backend) return state.SkipWithError("no terminal");
  Screen a, b;
  fillScreens(a, b);
  bool flip = false;
  for (auto _ : state) {
    t.backend->present(flip ? a : b, {});
    flip = !flip;
  }
}
BENCHMARK(BM_PresentFullScreenChange);

void BM_PresentOneCellChange(benchmark::State& state) {
  BenchTerminal t;
  if (!t.backend) return state.SkipWithError("no terminal");
  Screen s, unused;
  fillScreens(s, unused);
  t.backend->present(s, {});
  std::uint8_t ch = 'a';
  for (auto _ : state) {
    s.put(40, 12, ch, 0x4F);
    ch = ch == 'z' ? 'a' : static_cast<std::uint8_t>(ch + 1);
    t.backend->present(s, {40, 12, true});
  }
}
BENCHMARK(BM_PresentOneCellChange);

// Decoding the bytes the terminal sends for one key.
void decodeEach(benchmark::State& state, std::string_view bytes) {
  static const KeyTable table = test::fakeKeyTable();
  KeyDecoder decoder(table);
  DecodedInputs out;
  const std::chrono::steady_clock::time_point arrival{};
  for (auto _ : state) {
    out.clear();
    decoder.feed(bytes, arrival, out);
    benchmark::DoNotOptimize(out.items[0].key);
  }
}

void BM_DecodeFunctionKey(benchmark::State& state) { decodeEach(state, "\x1bOP"); }
BENCHMARK(BM_DecodeFunctionKey);

void BM_DecodeUmlaut(benchmark::State& state) { decodeEach(state, "\xc3\xbc"); }
BENCHMARK(BM_DecodeUmlaut);

void BM_DecodeAltLetter(benchmark::State& state) { decodeEach(state, "\x1bz"); }
BENCHMARK(BM_DecodeAltLetter);

void BM_DecodeStrgHome(benchmark::State& state) { decodeEach(state, "\x1b[1;5H"); }
BENCHMARK(BM_DecodeStrgHome);

// One key from the terminal's bytes to its DOS code: poll, read, decode.
void BM_ReadKeyFromTerminal(benchmark::State& state) {
  BenchTerminal t;
  if (!t.backend) return state.SkipWithError("no terminal");
  for (auto _ : state) {
    t.pty.type("\x1bOP");
    const InputEvent e = t.backend->read(1000);
    if (e.type != InputEvent::Type::Key || e.key != key::F(1)) return state.SkipWithError("key lost");
  }
}
BENCHMARK(BM_ReadKeyFromTerminal);

}  // namespace
