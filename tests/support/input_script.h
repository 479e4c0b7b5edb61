#pragma once
// Scripted input written as a list: a key, typed text or a click each, played
// into a headless backend in order.

#include <vector>

#include "ui/headless_backend.h"

namespace zrk::test {

struct Input {
  int key = 0;
  const char* typed = nullptr;
  int col = -1;
  int row = -1;
};

constexpr Input K(int key) { return {key}; }
constexpr Input T(const char* text) { return {0, text}; }
constexpr Input C(int col, int row) { return {0, nullptr, col, row}; }

void play(ui::HeadlessBackend& backend, const std::vector<Input>& script);

}  // namespace zrk::test
