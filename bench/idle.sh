#!/usr/bin/env bash
# CPU time and frames drawn while the windowed program idles under Xvfb (start-up, then the home screen).
# usage: bench/idle.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${2:-10}
scripts/deps.sh --with-display
storage=$(mktemp -d)
trap 'rm -rf "$storage"' EXIT
out=$(xvfb-run -a -s "-screen 0 1280x720x24" /usr/bin/time -f "cpu: %U %S" \
  "$build/brimwick" --storage "$storage" --seconds "$seconds" 2>&1 >/dev/null)
echo "$out" | grep -E "first frame|frames:"
echo "$out" | awk -v s="$seconds" '/^cpu:/ { printf "CPU-s per 10 s: %.2f\n", ($2 + $3) * 10 / s }'
echo "$out" | awk -v s="$seconds" '/^frames:/ { printf "frames drawn per second: %.1f\n", $2 / s }'
