// The terminal backend's costs: sending a frame in which every cell changed
// (and one in which a single cell did) through ncurses to a pseudo-terminal,
// and decoding one key. The CPU time is this thread's: the library's work and
// the writes, not the terminal's drawing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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

void BM_DecodeFunctionKey(benchmark::State& state) {
  KeyDecoder decoder(fixedCursesKeyCodes());
  const TermInput f1 = keyInput(fixedCursesKeyCodes().functionBase + 1);
  for (auto _ : state) benchmark::DoNotOptimize(decoder.feed(f1));
}
BENCHMARK(BM_DecodeFunctionKey);

void BM_DecodeUmlaut(benchmark::State& state) {
  KeyDecoder decoder(fixedCursesKeyCodes());
  for (auto _ : state) benchmark::DoNotOptimize(decoder.feed(charInput(U'ü')));
}
BENCHMARK(BM_DecodeUmlaut);

void BM_DecodeAltLetter(benchmark::State& state) {
  KeyDecoder decoder(fixedCursesKeyCodes());
  for (auto _ : state) {
    decoder.feed(charInput(27));
    benchmark::DoNotOptimize(decoder.feed(charInput('z')));
  }
}
BENCHMARK(BM_DecodeAltLetter);

// One key from the terminal's bytes to its DOS code, through the library.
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
