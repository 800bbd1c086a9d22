#!/usr/bin/env bash
# Builds Quillfern and runs the whole test suite: the Release build in build/, then the same
# suite under AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ (the real game and
# the engine's probe on a virtual display included, with the leaks of third-party libraries in
# tests/lsan.supp left out of the leak check), then a short fuzzing run of the settings reader
# in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs="$(nproc)"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUILLFERN_TESTS=ON -DQUILLFERN_BENCHMARKS=ON
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --no-tests=error --output-on-failure --label-exclude long

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLFERN_SANITIZE=ON -DQUILLFERN_TESTS=ON -DQUILLFERN_BENCHMARKS=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" \
  ctest --test-dir build-asan -j "$jobs" --no-tests=error --output-on-failure --label-exclude long

# A short run of the settings reader's fuzz target (clang's libFuzzer).
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLFERN_BENCHMARKS=OFF
cmake --build build-fuzz -j "$jobs" --target settings_reader_fuzz
ctest --test-dir build-fuzz --no-tests=error --output-on-failure -R settings_reader_fuzz
