#!/usr/bin/env bash
# Remakes the README's screenshots in docs/ by playing the real game on a virtual display.
# Takes a minute or so (it waits for a level-up and for a lost night). Needs Xvfb, xdotool and
# ImageMagick. Usage: bash tests/game_e2e/screenshots.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$(nproc)" --target quillfern quillfern_screenshot_tour
"$build/tests/quillfern_screenshot_tour" "$build/quillfern" docs
