#!/usr/bin/env bash
# Configures and builds pickfall (Release) into build/. Used by play and test.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$ROOT/scripts/deps.sh"
JOBS="$(nproc 2>/dev/null || echo 2)"
if [ ! -f "$ROOT/build/CMakeCache.txt" ]; then
  cmake -S "$ROOT" -B "$ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$ROOT/build" -j "$JOBS" "$@"
