#!/usr/bin/env bash
# Runs every fuzz target for a fixed time on its seed corpus (the files in corpus/<target>/ and, when
# the demo data is there, a few of its files), in a scratch copy so the tree stays as it is.
#   tests/fuzz/run.sh BUILD_DIR SECONDS [DEMO_INSTALL_DIR]
set -euo pipefail
build=$1 seconds=$2 demo=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The targets' own scratch files go there too.
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"

seed() {  # target, then files to add when they exist
    local target=$1; shift
    mkdir -p "$work/$target"
    cp "$here/corpus/$target"/* "$work/$target"/ 2>/dev/null || true
    for f in "$@"; do [ -f "$f" ] && cp "$f" "$work/$target/demo-$(basename "$f" | tr ' ' _)"; done
    return 0
}
data="$demo/Brimwick_Data"
seed bundle "$data/stars.bwb" "$data/GameSWFs/NextButton.bwb" "$data/GameSWFs/Transitions/Loading_Screen.bwb"
seed mp3 "$data/MusicFiles/Sfx/Whistle2.mp3" "$data/MusicFiles/Other Sounds/Bravo!_Zembra.mp3"
seed path_data "$data/JSON/PathData.json"
seed records
seed record_parse

status=0
for target in bundle mp3 path_data records record_parse; do
    echo "fuzz: $target for ${seconds}s"
    if ! "$build/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$work/${target}-" "$work/$target" > "$work/$target.log" 2>&1; then
        tail -n 40 "$work/$target.log"
        for a in "$work/${target}-"*; do [ -f "$a" ] && { echo "fuzz: $target found $a:"; base64 -w0 "$a"; echo; }; done
        status=1
    fi
    grep -E '^stat::number_of_executed_units' "$work/$target.log" || true
done
exit $status
