#!/usr/bin/env bash
# Builds and runs the whole test suite twice: a normal build, then one with AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
# With Xvfb: the page program's test runs on a display of its own.
scripts/deps.sh --with-display
jobs=$(nproc)

# Every C++ file follows the checked-in .clang-format.
git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIMWICK_WERROR=ON -DBRIMWICK_SDL=ON
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs" --timeout 300)

# The sanitized build reads the demo data the first build generated.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRIMWICK_WERROR=ON -DBRIMWICK_SANITIZE=ON \
      -DBRIMWICK_BENCH=OFF -DBRIMWICK_DEMO=OFF -DBRIMWICK_DATA_DIR="$PWD/build"
cmake --build build-asan -j "$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j "$jobs" --timeout 600)

# The readers of outside bytes under libFuzzer (clang, with the sanitizers), a short fixed time each.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIMWICK_FUZZ=ON \
      -DBRIMWICK_TESTS=OFF -DBRIMWICK_BENCH=OFF -DBRIMWICK_DEMO=OFF -DBRIMWICK_SDL=OFF
cmake --build build-fuzz -j "$jobs" --target bundle_fuzz mp3_fuzz path_data_fuzz records_fuzz \
      record_parse_fuzz
tests/fuzz/run.sh build-fuzz "${FUZZ_SECONDS:-15}" "$PWD/build"
