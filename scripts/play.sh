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
# The bot boots into the game and plays level after level: shards, kiln, spray, the sale, the next.
exec build/bin/potwise --headless --autoplay --frames 2400 --data-dir "$out/data" \
  --screenshot-at 300:"$out/frame-0300.png" --screenshot-at 700:"$out/frame-0700.png" \
  --screenshot-at 1150:"$out/frame-1150.png" --screenshot-at 1260:"$out/frame-1260.png" \
  --screenshot-at 2400:"$out/frame-2400.png" --dump-state "$out/state.json" "$@"
