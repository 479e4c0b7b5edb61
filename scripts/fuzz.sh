#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/*_fuzz.cpp, clang) and runs each over
# its seed corpus in fuzz/corpus/<target>/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]   each target for SECONDS (default 5)
#   scripts/fuzz.sh --long [TARGET...]      each target for 10 million
#                                           executions or an hour, whichever
#                                           comes first
# ZRK_FUZZ_JOBS=N runs N targets at the same time (default 1);
# ZRK_BUILD_JOBS=N builds with N jobs (default ZRK_FUZZ_JOBS, else 6);
# ZRK_WERROR=ON makes warnings errors in that build.
# ZRK_FUZZ_BUILD=DIR builds and works in DIR instead of build-fuzz, so that a
# long run and a short one do not share their findings and logs. Inputs the
# fuzzer finds go to DIR/corpus/<target>/, never into the committed seeds; a
# crash leaves its input in DIR/artifacts/ and fails the run.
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
needs="fuzzing needs clang++ with its fuzzer runtime (scripts/install-deps.sh, or apt-get install clang libclang-rt-14-dev)"
command -v clang++ >/dev/null || { echo "$needs" >&2; exit 1; }

build_dir=${ZRK_FUZZ_BUILD:-build-fuzz}
# Only the compiler's complaints are shown, never the progress lines.
if ! cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DZRK_FUZZ=ON \
       ${ZRK_WERROR:+-DZRK_WERROR="$ZRK_WERROR"} >/dev/null ||
   ! cmake --build "$build_dir" --target zrk_fuzz -j"${ZRK_BUILD_JOBS:-${ZRK_FUZZ_JOBS:-6}}" >/dev/null; then
  echo "the fuzz targets did not build; $needs" >&2
  exit 1
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
mkdir -p "$build_dir/artifacts" "$build_dir/logs"
case $build_dir in /*) out=$build_dir ;; *) out="$root/$build_dir" ;; esac

run_one() {
  local target=$1 log="$out/logs/$1.log"
  local found="$out/corpus/$target" seeds="$root/fuzz/corpus/$target"
  mkdir -p "$found" "$seeds"
  if ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
       "$out/zrk_$target" "${limit[@]}" -print_final_stats=1 \
       -artifact_prefix="$out/artifacts/$target-" "$found" "$seeds" >"$log" 2>&1; then
    echo "$target: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log" | tail -1)"
  else
    echo "$target: FAILED, see $log"
    grep -m3 -E 'ERROR|SUMMARY|deadly signal' "$log" || true
    return 1
  fi
}
export -f run_one
export root out
export limit_args="${limit[*]}"
status=0
printf '%s\n' "${targets[@]}" |
  xargs -P "${ZRK_FUZZ_JOBS:-1}" -I{} bash -c 'limit=($limit_args); run_one "$@"' _ {} || status=1
exit $status
