#!/usr/bin/env bash
# template_window.sh BUILD_DIR -- the template game (examples/template/) in a real window under
# Xvfb, started from an empty folder so that it finds its files in game/ beside it: it shows its
# picture, its ball where it starts and its line of text; held, the right arrow moves the ball
# right and nothing else; a left click puts the ball there; Escape ends it with status 0. Screenshots are left in
# BUILD_DIR/template-window-test/.
set -u
build=$(cd "${1:?usage: template_window.sh BUILD_DIR}" && pwd)
program="$build/examples/template/template"
out="$build/template-window-test"
rm -rf "$out" && mkdir -p "$out"
work=$(mktemp -d)
# The player's settings of these runs stay in the scratch folder, out of the user's own.
export XDG_CONFIG_HOME="$work/config"
xvfb_pid=""
demo_pid=""
wm_pid=""

fail() {
  {
    echo "FAIL: $*"
    for f in "$work"/stdout.txt "$work"/stderr.txt; do
      [ -s "$f" ] && { echo "--- ${f#"$work"/}"; cat "$f"; }
    done
  } >&2
  exit 1
}
. "$(dirname "$0")/support/xtest.sh"
trap cleanup EXIT

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (make test installs it)"; exit 77; }
done
[ -x "$program" ] || fail "no template in $build/examples/template"
[ -x "$build/scenecheck" ] || fail "no scenecheck in $build"
[ -f "$build/examples/template/game/sea.bmp" ] || fail "no game files beside the template"

# A screen of the game's own size: full screen, it is shown 1:1.
start_xvfb 640x480x24
xdotool mousemove 320 240
mkdir -p "$work/empty"
(cd "$work/empty" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$program" \
  >"$work/stdout.txt" 2>"$work/stderr.txt") &
demo_pid=$!

# Its first frame: the ball is a disc 31 pixels across at (305, 225) (its 32 by 32 sprite at
# (304, 224)), the line of text is white between x 152 and 496 on rows 16 to 31, and the rest is
# the sea.
window=""
for _ in $(seq 100); do
  kill -0 "$demo_pid" 2>/dev/null || fail "the template ended before showing its window"
  window=$(xdotool search --onlyvisible --name . 2>/dev/null | head -1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window within 10 s"
# The game shows its first frame a moment after its window: screenshots until the ball is there.
for _ in $(seq 5); do
  sleep 0.5
  shot first
  "$build/scenecheck" ball "$out/first.ppm" 305 225 >/dev/null && break
done
judge ball first 305 225
judge text first 152 16 344 16
judge sea first 250000

# The right arrow, held for about half a second: the ball moves right by 2 pixels a frame, and
# keeps its row.
xdotool keydown Right
sleep 0.5
xdotool keyup Right
sleep 0.3
shot moved
judge right first moved 10

# A left click puts the ball's centre under the pointer: its disc then lies at the click, less
# the 15 pixels from its sprite's corner to the disc's.
xdotool mousemove --window "$window" 120 340 click 1
sleep 0.3
shot clicked
judge ball clicked 105 325

xdotool key Escape
wait_exit 10
[ -n "$status" ] || fail "the template was still running 10 s after Escape"
[ "$status" -eq 0 ] || fail "the template ended with status $status"
demo_pid=""
echo "Escape: ended with status 0"
