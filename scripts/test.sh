#!/usr/bin/env bash
# Builds ZRK and runs every test: unit, headless screens, tmux end to end,
# in the optimised build (-O3), then the whole suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer. Warnings are errors here.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export LANG=C.UTF-8 LC_ALL=C.UTF-8
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DZRK_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DZRK_SANITIZE=ON -DZRK_WERROR=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
echo "all tests passed"
