#!/usr/bin/env bash
# Builds everything and runs every test. With --sanitize: the same under address and
# undefined-behaviour sanitizers (clang-14), plus the short fuzz runs.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
preset=default
if [ "${1:-}" = "--sanitize" ]; then preset=sanitize; fi
bash scripts/install-deps.sh
# No sound card here: OpenAL's null output. Headless GL on Mesa's software rasterizer.
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
export LIBGL_ALWAYS_SOFTWARE=1
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
cmake --preset "$preset" > /dev/null
cmake --build --preset "$preset" -j "$(nproc)"
if [ "$preset" = sanitize ]; then
  # Leaks are checked everywhere but in the tests that drive real GL and windows: the Mesa and SDL
  # drivers keep allocations LeakSanitizer cannot attribute (llvmpipe's generated code).
  ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" ctest --preset "$preset" -j "$(nproc)" -LE render
  ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" ctest --preset "$preset" -j "$(nproc)" -L render
else
  ctest --preset "$preset" -j "$(nproc)"
  # Every committed scene and prefab file loads strictly.
  build/bin/potwise-scenecheck assets
  # The code is formatted as .clang-format says, and the engine's folders include each other in no cycle.
  bash scripts/check-format.sh
  python3 scripts/check-includes.py
fi
