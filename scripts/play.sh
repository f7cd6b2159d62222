#!/usr/bin/env bash
# Builds the game and starts it: a window when there is a display, otherwise the headless autoplay,
# which writes screenshots and prints a summary.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
bash scripts/install-deps.sh
cmake --preset default > /dev/null
cmake --build --preset default -j "$(nproc)"
headless=0
if [ "${1:-}" = "--headless" ]; then headless=1; shift; fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then headless=1; fi
if [ "$headless" = 0 ]; then
  exec build/bin/potwise "$@"
fi
out="$here/build/play"
mkdir -p "$out"
exec build/bin/potwise --headless --autoplay --frames 900 --data-dir "$out/data" \
  --screenshot-at 60:"$out/frame-0060.png" --screenshot-at 450:"$out/frame-0450.png" \
  --screenshot-at 900:"$out/frame-0900.png" --dump-state "$out/state.json" "$@"
