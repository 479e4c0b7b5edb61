#pragma once
// The one way a fuzz target reports a broken invariant: an immediate trap,
// which libFuzzer records as a crash together with the input that caused it.

namespace zrk::fuzz {

inline void require(bool invariant) {
  if (!invariant) __builtin_trap();
}

}  // namespace zrk::fuzz
