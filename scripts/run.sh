#!/usr/bin/env bash
# Builds ZRK (installing what is missing) and starts it; an event file given
# as the first argument is opened at start-up.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target zrk -j"$(nproc)"
exec build/zrk "$@"
