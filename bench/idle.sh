#!/usr/bin/env bash
# CPU time and frames drawn while the windowed program idles under Xvfb: on the home screen and on a game
# screen, both reached by mouse clicks sent through the X server (skip the intro, play, the first set, the
# first star), as a child's would come.
# Before it, the floor: what a bare window keeping 60 frames a second costs here (bench/idle_floor.cpp).
# usage: bench/idle.sh [BUILD_DIR] [SECONDS]     (prints CPU-s per 10 s and frames drawn per second)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${2:-10}
if [ -z "${BRIMWICK_IDLE_INNER:-}" ]; then
  scripts/deps.sh --with-display
  export BRIMWICK_IDLE_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$build" "$seconds"
fi

[ -x "$build/bench/idle_floor" ] && "$build/bench/idle_floor" "$seconds"

work=$(mktemp -d)
"$build/brimwick" --storage "$work" --frame-stats --screenshot "$build/idle-game.png" \
  >/dev/null 2>"$work/stderr" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^Brimwick$' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no window" >&2; exit 1; }
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
drawn() { grep '^frames at' "$work/stderr" | tail -1 | awk '{ print $5 }'; }
measure() {
  local c0 f0 c1 f1 hz
  hz=$(getconf CLK_TCK)
  c0=$(cpu_ticks)
  f0=$(drawn)
  sleep "$seconds"
  c1=$(cpu_ticks)
  f1=$(drawn)
  awk -v n="$1" -v c="$((c1 - c0))" -v hz="$hz" -v f="$((f1 - f0))" -v s="$seconds" \
    'BEGIN { printf "%s: %.2f CPU-s per 10 s, %.1f frames drawn per second\n", n, c / hz * 10 / s, f / s }'
}

grep -m1 '^first frame' "$work/stderr" || true
# The skip button shows some seconds into the intro; a click before it lands on nothing.
sleep 10
for _ in 1 2 3; do
  sleep 1
  click 80 36
done
sleep 4
measure "home screen"
click 640 411 # play
sleep 4
click 257 445 # the first set
sleep 5
click 566 445 # its first star
sleep 8
measure "game screen"
