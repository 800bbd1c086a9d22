#!/usr/bin/env bash
# measure_memory.sh — the real game's resident memory while it is played on a virtual display.
#
# Starts Xvfb and the game, enters a night in the preselected world through the menus with
# xdotool and plays until the time is up, reading VmRSS from /proc every quarter second: it
# walks the player around in a square and presses Enter after every step, so each level-up
# and barrel choice is taken as it comes (the walking keys move the choice between cards; on
# the reroll button Enter buys a reroll while gold lasts, and the next step up returns to the
# cards) and the world goes on instead of standing still behind the first level-up. A lost
# night goes on the same way: Enter revives while gold lasts, and a step down and Enter start
# the night again. Prints the resident memory at the main menu, the largest seen while
# playing and the high-water mark (VmHWM) at the end. Sound goes to SDL's dummy driver,
# settings to a scratch folder.
#
# Needs Xvfb and xdotool. Usage:
#   bash bench/measure_memory.sh [build folder, default build] [seconds of play, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
seconds="${2:-60}"
source bench/virtual_display.sh

export DISPLAY="$display"

mkdir -p "$work/config"
SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config" "$binary" &
game_pid=$!

kilobytes() { awk -v field="$1:" '$1 == field {print $2}' "/proc/$game_pid/status"; }

for _ in $(seq 100); do
  [ -n "$(xdotool search --name '^Quillfern$' 2>/dev/null)" ] && break
  sleep 0.1
done
sleep 1
menu_rss="$(kilobytes VmRSS)"

# PLAY, then the preselected world.
xdotool key Return
sleep 0.3
xdotool key Return
sleep 0.3

largest=0
keys=(d w a s)
end=$(( SECONDS + seconds ))
step=0
while [ "$SECONDS" -lt "$end" ] && kill -0 "$game_pid" 2>/dev/null; do
  key="${keys[$(( step / 8 % 4 ))]}"
  xdotool keydown "$key"
  sleep 0.25
  xdotool keyup "$key"
  xdotool key Return
  rss="$(kilobytes VmRSS)"
  [ "$rss" -gt "$largest" ] && largest="$rss"
  step=$(( step + 1 ))
done
hwm="$(kilobytes VmHWM)"
rss="$(kilobytes VmRSS)"
anonymous="$(kilobytes RssAnon)"
# Without a GPU, Mesa's software rasteriser (llvmpipe: libLLVM and the DRI driver) is mapped
# into the process; its pages count as the game's resident memory.
driver="$(awk '/^[0-9a-f]+-/ {name = $6} /^Rss:/ && name ~ /libLLVM|\/dri\// {sum += $2} END {print sum + 0}' \
  "/proc/$game_pid/smaps")"
heap="$(awk '/^[0-9a-f]+-/ {name = $6} /^Rss:/ && name == "[heap]" {sum += $2} END {print sum + 0}' \
  "/proc/$game_pid/smaps")"

mb() { printf '%.1f' "$(echo "$1 / 1024" | bc -l)"; }
echo "resident memory (VmRSS): main menu $(mb "$menu_rss") MB, largest while playing $(mb "$largest") MB," \
  "high-water mark $(mb "$hwm") MB"
echo "at the end: VmRSS $(mb "$rss") MB, of it anonymous $(mb "$anonymous") MB (heap $(mb "$heap") MB)," \
  "GL driver libraries $(mb "$driver") MB, everything else $(mb $(( rss - driver ))) MB"
