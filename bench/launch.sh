#!/usr/bin/env bash
# Launch time to the first rendered frame and peak resident memory of the windowed program under Xvfb.
# usage: bench/launch.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-5}
scripts/deps.sh --with-display
storage=$(mktemp -d)
trap 'rm -rf "$storage"' EXIT
for i in $(seq "$runs"); do
  xvfb-run -a -s "-screen 0 1280x720x24" /usr/bin/time -f "peak resident: %M KB" \
    "$build/brimwick" --storage "$storage" --seconds 6 2>&1 >/dev/null | grep -E "first frame|peak resident"
done
