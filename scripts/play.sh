#!/usr/bin/env bash
# Builds Quillfern (Release, in build/) and starts it from the repository root.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUILLFERN_TESTS=OFF -DQUILLFERN_BENCHMARKS=OFF
cmake --build build -j "$(nproc)" --target quillfern
exec ./build/quillfern
