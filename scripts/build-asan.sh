#!/usr/bin/env bash
# Configures and builds the checking build into build-asan/: clang with AddressSanitizer and
# UndefinedBehaviorSanitizer, asserts on, no object pools, at -O1 with line tables, the fuzz
# targets, no benchmarks. Used by sanitize and fuzz; arguments go to the build (e.g. --target X).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$ROOT/scripts/deps.sh" --clang
JOBS="${PICKFALL_JOBS:-$(nproc 2>/dev/null || echo 2)}"
BUILD="$ROOT/build-asan"
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DPICKFALL_SANITIZE=ON -DPICKFALL_FUZZ=ON \
    -DPICKFALL_OBJECT_POOLS=OFF -DPICKFALL_BENCH=OFF >/dev/null
fi
cmake --build "$BUILD" -j "$JOBS" "$@"
