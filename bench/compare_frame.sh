#!/usr/bin/env bash
# compare_frame.sh — the real-backend frame benchmark (frame_bench) of an older revision and of the
# working tree, in alternation on one virtual display, with the ratios to the bare window.
#
# Builds frame_bench from the given revision (exported with git archive into
# build-compare-frame/, with this tree's frame_bench.cpp, frame.cmake and scene builders laid over
# it, so both builds draw the same scenes) and from the working tree (build/), starts Xvfb at
# 1920 by 1080 and runs one round of each build after the other, round after round, so both see
# the same machine load. Prints, per window size and scene, the median over the rounds of each
# build's medians: the game's wall and CPU milliseconds per frame, the bare window's, and the
# game / bare ratios.
#
# Usage: bash bench/compare_frame.sh [old revision, default main] [rounds, default 5] [frames, default 120]
set -euo pipefail
cd "$(dirname "$0")/.."
base_ref="${1:-main}"
rounds="${2:-5}"
frames="${3:-120}"
jobs="${JOBS:-4}"
work=build-compare-frame
source bench/revision_builds.sh
build_both frame_bench bench/frame_bench.cpp bench/frame.cmake tests/support/Scenes.hpp

# A server that does not reset when its last client leaves, so the windows opened one after the
# other always find it.
display_file="$(mktemp)"
Xvfb -displayfd 3 -noreset -screen 0 1920x1080x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 100); do
  [[ -s $display_file ]] && break
  sleep 0.05
done
export DISPLAY=":$(tr -d '\n' < "$display_file")"

# One line "build size scene wall bare-wall cpu bare-cpu" per configuration and round.
: > "$work/times.txt"
for round in $(seq 1 "$rounds"); do
  for side in old new; do
    binary=$old
    [[ $side == new ]] && binary=$new
    "$binary" 1 "$frames" 2>/dev/null |
      awk -v side="$side" '$1 ~ /^[0-9]+x[0-9]+$/ { print side, $1, $2, $3, $4, $6, $7 }' >> "$work/times.txt"
  done
  echo "round $round of $rounds done"
done

median() {
  sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
column() { awk -v side="$1" -v size="$2" -v scene="$3" -v col="$4" '$1 == side && $2 == size && $3 == scene { print $col }' "$work/times.txt" | median; }

echo
echo "Milliseconds per frame, median of $rounds rounds of $frames frames each, $base_ref and the working tree"
echo "alternating (machine: $(nproc) cores, $(lscpu | sed -n 's/^Model name: *//p'), load average $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%-10s %-12s %-8s %8s %8s %7s %8s %8s %7s\n' size scene build wall bare ratio cpu "bare cpu" ratio
for size in 1280x720 1920x1080; do
  for scene in early-night peak-load; do
    for side in old new; do
      label=$base_ref
      [[ $side == new ]] && label=working
      wall="$(column "$side" "$size" "$scene" 4)"
      bare="$(column "$side" "$size" "$scene" 5)"
      cpu="$(column "$side" "$size" "$scene" 6)"
      bare_cpu="$(column "$side" "$size" "$scene" 7)"
      printf '%-10s %-12s %-8s %8.2f %8.2f %6.2fx %8.2f %8.2f %6.2fx\n' "$size" "$scene" "$label" "$wall" "$bare" \
        "$(awk -v a="$wall" -v b="$bare" 'BEGIN { print a / b }')" "$cpu" "$bare_cpu" \
        "$(awk -v a="$cpu" -v b="$bare_cpu" 'BEGIN { print a / b }')"
    done
  done
done
