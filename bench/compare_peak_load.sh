#!/usr/bin/env bash
# compare_peak_load.sh — the peak-load benchmark of an older revision and of the working tree,
# side by side in one run, with the ratios.
#
# Builds peak_load from the given revision (exported with git archive into build-compare/) and
# from the working tree (build/), then runs the two in alternation, round after round, so both
# see the same machine load; prints the median CPU time of every benchmark for each and the
# ratio old / new. When valgrind is installed it also counts the instructions of one world
# step, one drawing and one submission of the peak frame under callgrind: those counts repeat
# exactly from run to run, whatever else the machine does.
#
# Usage: bash bench/compare_peak_load.sh [old revision, default main] [rounds, default 7]
set -euo pipefail
cd "$(dirname "$0")/.."
base_ref="${1:-main}"
rounds="${2:-7}"
jobs="${JOBS:-6}"
work=build-compare
source bench/revision_builds.sh
build_both peak_load

# One line "build benchmark cpu-microseconds" per benchmark and round.
: > "$work/times.txt"
for round in $(seq 1 "$rounds"); do
  for side in old new; do
    binary=$old
    [[ $side == new ]] && binary=$new
    "$binary" --benchmark_format=csv --benchmark_time_unit=us 2>/dev/null |
      awk -F, -v side="$side" '$1 ~ /^"peakLoad/ { gsub(/"/, "", $1); print side, $1, $4 }' >> "$work/times.txt"
  done
  echo "round $round of $rounds done"
done

echo
echo "CPU time in microseconds, median of $rounds runs each, old and new alternating (machine: $(nproc) cores,"
echo "load average $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%-20s %12s %12s %10s\n' benchmark "$base_ref" "working" "old / new"
for name in peakLoadFrame peakLoadWorldStep peakLoadRender peakLoadSubmit; do
  median() { awk -v side="$1" -v name="$name" '$1 == side && $2 == name { print $3 }' "$work/times.txt" | sort -g |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
  o="$(median old)"
  n="$(median new)"
  printf '%-20s %12.1f %12.1f %9.2fx\n' "$name" "$o" "$n" "$(awk -v o="$o" -v n="$n" 'BEGIN { print o / n }')"
done

if ! command -v valgrind > /dev/null; then
  exit 0
fi
# Instructions inside one call of a function of the peak frame, in the steady state: callgrind
# collects only inside the function and writes a profile after each call; the smallest counts,
# since the first calls also grow the buffers that the later ones reuse.
instructions() {
  local binary=$1 function=$2 dumps="$work/callgrind"
  rm -rf "$dumps"
  mkdir -p "$dumps"
  valgrind --tool=callgrind --callgrind-out-file="$dumps/out" --collect-atstart=no --toggle-collect="$function" \
    --dump-after="$function" "$binary" --benchmark_filter='^peakLoadFrame$' --benchmark_min_time=0.3 \
    > /dev/null 2>&1
  awk '/^summary:/ && $2 > 0 { print $2 }' "$dumps"/out.* | sort -n | head -1
}
echo
echo "Instructions per call under callgrind (exact, repeatable)"
printf '%-20s %12s %12s %10s\n' step "$base_ref" "working" "old / new"
for row in "world step:QuillfernGame::updateWorld(float)" "drawing:QuillfernGame::render(kelvo::Renderer2D&)" \
           "submission:(anonymous namespace)::Submitter::submit(std::vector<kelvo::headless::DrawCall, std::allocator<kelvo::headless::DrawCall> > const&)"; do
  label="${row%%:*}"
  function="${row#*:}"
  o="$(instructions "$old" "$function")"
  n="$(instructions "$new" "$function")"
  printf '%-20s %12s %12s %9.2fx\n' "$label" "$o" "$n" "$(awk -v o="$o" -v n="$n" 'BEGIN { print o / n }')"
done
