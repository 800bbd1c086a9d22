#!/usr/bin/env bash
# measure_startup.sh — how long the real game takes from its launch to its first frames, on a
# virtual display.
#
# Starts Xvfb, then the game several times, each with a small preloaded library that notes the
# wall-clock time right after each of the first two buffer swaps: the first shows the cleared
# window, the second the first frame the game drew (its main menu). Prints both times from the
# launch, per run and as the median. The engine is not changed for this; the library wraps
# SDL's swap call. Sound goes to SDL's dummy driver, settings to a scratch folder.
#
# Needs Xvfb and a C compiler. Usage:
#   bash bench/measure_startup.sh [build folder, default build] [runs, default 10]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
runs="${2:-10}"
source bench/virtual_display.sh

cat > "$work/swaps.c" <<'SOURCE'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

/* Appends "swap-number epoch-microseconds" for the first two swaps to $SWAP_LOG. */
void SDL_GL_SwapWindow(void* window) {
    static void (*real)(void*);
    static int swaps;
    if (real == NULL) {
        real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    }
    real(window);
    if (++swaps > 2) {
        return;
    }
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    FILE* log = fopen(getenv("SWAP_LOG"), "a");
    if (log != NULL) {
        fprintf(log, "%d %lld\n", swaps, (long long)now.tv_sec * 1000000LL + now.tv_nsec / 1000);
        fclose(log);
    }
}
SOURCE
cc -shared -fPIC -O2 -o "$work/swaps.so" "$work/swaps.c" -ldl

# Xvfb picks a free display and writes its number once it accepts clients.

microseconds() { echo "${EPOCHREALTIME/./}"; }

cleared=()
drawn=()
for run in $(seq "$runs"); do
  log="$work/swaps-$run.log"
  config="$work/config-$run"
  mkdir -p "$config"
  # The launch time is taken in the child just before it becomes the game.
  (
    microseconds > "$work/launch-$run"
    export DISPLAY="$display" SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$config" SWAP_LOG="$log" \
      LD_PRELOAD="$work/swaps.so"
    exec "$binary"
  ) &
  game_pid=$!
  for _ in $(seq 400); do
    [ -s "$log" ] && [ "$(wc -l < "$log")" -ge 2 ] && break
    sleep 0.025
  done
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  if [ ! -s "$log" ] || [ "$(wc -l < "$log")" -lt 2 ]; then
    echo "run $run: the game did not show two frames" >&2
    exit 1
  fi
  launch="$(cat "$work/launch-$run")"
  first=$(( $(awk '$1 == 1 {print $2}' "$log") - launch ))
  second=$(( $(awk '$1 == 2 {print $2}' "$log") - launch ))
  cleared+=("$first")
  drawn+=("$second")
  printf 'run %2d: cleared window after %6.1f ms, first drawn frame after %6.1f ms\n' "$run" \
    "$(echo "$first / 1000" | bc -l)" "$(echo "$second / 1000" | bc -l)"
done

median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
printf 'median of %d runs: cleared window %.1f ms, first drawn frame %.1f ms\n' "$runs" \
  "$(echo "$(median "${cleared[@]}") / 1000" | bc -l)" "$(echo "$(median "${drawn[@]}") / 1000" | bc -l)"
