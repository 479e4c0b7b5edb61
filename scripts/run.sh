#!/usr/bin/env bash
# Builds ZRK (installing what is missing) and starts it in the directory it
# was called from, where it keeps its files; an event file given as the first
# argument is opened at start-up.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
"$repo/scripts/install-deps.sh"
cmake -S "$repo" -B "$repo/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$repo/build" --target zrk -j"$(nproc)"
exec "$repo/build/zrk" "$@"
