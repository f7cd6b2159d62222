#!/usr/bin/env bash
# Instructions per frame of the play scene at a stage, counted by valgrind's callgrind. Unlike a
# clock, the count comes out the same run after run whatever else the machine is doing, so two
# builds, settings or level folders can be compared on a busy machine where frame times swing by a
# third. It counts work, not waiting: the main thread's and the rasterizer threads' together.
#
# The game runs headless twice, to frame FROM and to frame TO, every frame drawn, with a finger held
# from frame 5 (at X Y; by default the middle of the lower half, which fires the kiln and sprays the
# pot); the difference over TO - FROM frames is the count per frame. SELL opens the selling screen
# over the won pot and taps its SELL! button at frame 150, so that coins fly from about 152 to 215:
# measure it over 160 190, say. Mesa's shader cache is off, so
# both runs compile the same shaders. Needs a build (cmake --build --preset default).
#
# Usage: scripts/frame-instructions.sh [FIX|FIRE|SPRAY|SELL] [FROM TO] [X Y] [-- runner options...]
#   e.g. scripts/frame-instructions.sh FIRE 20 50 -- --set renderSamples=1
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
positional=()
extra=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--" ]; then
    shift
    extra=("$@")
    break
  fi
  positional+=("$1")
  shift
done
stage="${positional[0]:-FIRE}"
from="${positional[1]:-20}"
to="${positional[2]:-50}"
x="${positional[3]:-360}"
y="${positional[4]:-900}"
case "$stage" in FIX | FIRE | SPRAY | SELL) ;; *) echo "unknown stage '$stage' (FIX, FIRE, SPRAY or SELL)" >&2; exit 2 ;; esac
if ! [[ "$from" =~ ^[0-9]+$ && "$to" =~ ^[0-9]+$ && "$to" -gt "$from" && "$from" -ge 6 ]]; then
  echo "FROM and TO must be frame numbers with 6 <= FROM < TO (got '$from' '$to')" >&2
  exit 2
fi
game="$here/build/bin/potwise"
if [ ! -x "$game" ]; then
  echo "no game at $game: build it first (cmake --build --preset default)" >&2
  exit 1
fi
if ! command -v valgrind > /dev/null; then
  bash "$here/scripts/install-deps.sh" valgrind
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if [ "$stage" = SELL ]; then
  echo "150 tap AcceptOfferButton" > "$work/finger.txt"
else
  echo "5 down $x $y" > "$work/finger.txt"
fi

# Instructions of a run to frame $1, into the file $work/count.$1 (empty when the run failed).
count() {
  local out
  if out=$(MESA_SHADER_CACHE_DISABLE=true LP_NUM_THREADS="${LP_NUM_THREADS:-2}" valgrind --tool=callgrind \
    --callgrind-out-file="$work/callgrind.$1" "$game" --headless --scene IngameScene --stage "$stage" \
    --data-dir "$work/data.$1" --frames "$1" --render every --input "$work/finger.txt" "${extra[@]}" 2>&1); then
    echo "$out" | grep -o "Collected : [0-9]*" | awk '{print $3}' > "$work/count.$1"
  else
    echo "$out" | tail -20 >&2
    : > "$work/count.$1"
  fi
}

# Both runs at once: valgrind runs a program on one core.
count "$from" &
count "$to" &
wait
first=$(cat "$work/count.$from")
second=$(cat "$work/count.$to")
if [ -z "$first" ] || [ -z "$second" ]; then
  echo "a run failed (its last lines are above)" >&2
  exit 1
fi
per=$(((second - first) / (to - from)))
echo "$stage: $per instructions per frame (frames $from to $to; $first and $second in all)"
