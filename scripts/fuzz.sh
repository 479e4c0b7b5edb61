#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/*_fuzz.cpp, clang) and runs each over
# its seed corpus in fuzz/corpus/<target>/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]   each target for SECONDS (default 5)
#   scripts/fuzz.sh --long [TARGET...]      each target for 10 million
#                                           executions or an hour, whichever
#                                           comes first
# ZRK_FUZZ_JOBS=N runs N targets at the same time (default 1). Inputs the
# fuzzer finds go to build-fuzz/corpus/<target>/, never into the committed
# seeds; a crash leaves its input in build-fuzz/artifacts/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
limit=(-max_total_time=5)
if [ "${1:-}" = "--long" ]; then
  limit=(-runs=10000000 -max_total_time=3600)
  shift
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  limit=(-max_total_time="$1")
  shift
fi
command -v clang++ >/dev/null || { echo "fuzzing needs clang++ (apt-get install clang libclang-rt-dev)" >&2; exit 1; }

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DZRK_FUZZ=ON >/dev/null
cmake --build build-fuzz --target zrk_fuzz -j"${ZRK_FUZZ_JOBS:-6}" >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
mkdir -p build-fuzz/artifacts build-fuzz/logs

run_one() {
  local target=$1 log="$root/build-fuzz/logs/$1.log"
  local found="$root/build-fuzz/corpus/$target" seeds="$root/fuzz/corpus/$target"
  mkdir -p "$found" "$seeds"
  if ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
       "$root/build-fuzz/zrk_$target" "${limit[@]}" -print_final_stats=1 \
       -artifact_prefix="$root/build-fuzz/artifacts/$target-" "$found" "$seeds" >"$log" 2>&1; then
    echo "$target: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log" | tail -1)"
  else
    echo "$target: FAILED, see $log"
    grep -m3 -E 'ERROR|SUMMARY|deadly signal' "$log" || true
    return 1
  fi
}
export -f run_one
export root
export limit_args="${limit[*]}"
status=0
printf '%s\n' "${targets[@]}" |
  xargs -P "${ZRK_FUZZ_JOBS:-1}" -I{} bash -c 'limit=($limit_args); run_one "$@"' _ {} || status=1
exit $status
