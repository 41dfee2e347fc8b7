#!/usr/bin/env bash
# Builds the game and opens its window on the bundled demo data. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIMWICK_SDL=ON
cmake --build build -j "$(nproc)"
exec build/brimwick "$@"
