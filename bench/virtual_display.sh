# virtual_display.sh — shared start of the measuring scripts: checks the game binary, makes a
# scratch folder and starts Xvfb on a free display; everything is cleaned up on exit.
# Sourced with the build folder in $build; sets binary, work, display, and game_pid for cleanup.
binary="$build/quillfern"
if [ ! -x "$binary" ]; then
  echo "no $binary: build the game first (cmake --build $build --target quillfern)" >&2
  exit 1
fi

work="$(mktemp -d)"
xvfb_pid=""
game_pid=""
cleanup() {
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -noreset -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
display=":$(tr -d '\n' < "$work/display")"
