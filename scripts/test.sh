#!/usr/bin/env bash
# Builds ZRK and runs every test: unit, headless screens, tmux end to end,
# in the optimised build (-O3), then the whole suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer, then every fuzz target for
# a few seconds over its seed corpus (clang and libFuzzer, in build-fuzz;
# without them this fails). Warnings are errors here.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export LANG=C.UTF-8 LC_ALL=C.UTF-8
jobs=$(nproc)
# On a shared machine the build and the tests hold back while the load is
# above the number of cores, so that the timed end-to-end runs are not starved.
build() { cmake --build "$1" -j"$jobs" -- -l"$jobs"; }
run_tests() { ctest --test-dir "$1" --output-on-failure -j"$jobs" --test-load "$jobs"; }
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DZRK_WERROR=ON >/dev/null
build build
run_tests build
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DZRK_SANITIZE=ON -DZRK_WERROR=ON >/dev/null
build build-sanitize
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_tests build-sanitize
# Four targets at a time, 3 s each: a quick look over the seeds, not the
# long runs of scripts/fuzz.sh --long.
ZRK_WERROR=ON ZRK_BUILD_JOBS="$jobs" ZRK_FUZZ_JOBS=4 scripts/fuzz.sh 3
echo "all tests passed"
