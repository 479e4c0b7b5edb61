#!/usr/bin/env bash
# The long hardening runs, kept out of the test command:
#   1. the kill trials: the real program in tmux, killed (SIGKILL) at random
#      moments of a race and restored from its recovery copy, 200 times
#      (ZRK_KILL_TRIALS=N for another number, ZRK_KILL_SEED=N to replay a
#      run whose seed a failure printed);
#   2. every fuzz target for 10 million executions or an hour
#      (scripts/fuzz.sh --long).
#   scripts/harden.sh            both
#   scripts/harden.sh --kills    only the kill trials
#   scripts/harden.sh --fuzz     only the fuzzing
# Ends with a summary: trials, kills, restores checked, the kill moments by
# kind, each fuzz target's runs, and the time each part took. Exits 1 when a
# part failed. ZRK_JOBS=N sets the build's parallel jobs (default 6).
set -euo pipefail
cd "$(dirname "$0")/.."
export LANG=C.UTF-8 LC_ALL=C.UTF-8

kills=1
fuzz=1
case "${1:-}" in
  "") ;;
  --kills) fuzz=0 ;;
  --fuzz) kills=0 ;;
  *) echo "usage: scripts/harden.sh [--kills | --fuzz]" >&2; exit 2 ;;
esac

status=0
summary=()
mkdir -p build

if [ "$kills" = 1 ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DZRK_WERROR=ON >/dev/null
  cmake --build build -j"${ZRK_JOBS:-6}" --target zrk zrk_e2e_tests >/dev/null
  log=build/kill-trials.log
  began=$(date +%s)
  kill_status=0
  ZRK_KILL_TRIALS="${ZRK_KILL_TRIALS:-200}" ZRK_BINARY="$PWD/build/zrk" \
    build/zrk_e2e_tests --gtest_filter='KillTrialsE2E.*' >"$log" 2>&1 || kill_status=$?
  took=$(( $(date +%s) - began ))
  if [ "$kill_status" = 0 ]; then
    summary+=("kill trials: passed in ${took} s")
  else
    summary+=("kill trials: FAILED after ${took} s, see $log")
    grep -m5 -E 'Failure|lost after|seed' "$log" | sed 's/^/  /' || true
    status=1
  fi
  # The test's own figures: trials, kills, restores, the moments by kind.
  while IFS= read -r line; do summary+=("  $line"); done < <(grep -E '^kill (trials|moments)|^  (entries|recovery|changes)' "$log")
fi

if [ "$fuzz" = 1 ]; then
  mkdir -p build-fuzz
  log=build-fuzz/harden.log
  began=$(date +%s)
  fuzz_status=0
  scripts/fuzz.sh --long >"$log" 2>&1 || fuzz_status=$?
  took=$(( $(date +%s) - began ))
  if [ "$fuzz_status" = 0 ]; then
    summary+=("fuzzing: passed in ${took} s")
  else
    summary+=("fuzzing: FAILED after ${took} s, see $log")
    status=1
  fi
  while IFS= read -r line; do summary+=("  $line"); done <"$log"
fi

echo "---- hardening summary ----"
printf '%s\n' "${summary[@]}"
exit $status
