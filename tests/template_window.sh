#!/usr/bin/env bash
# template_window.sh BUILD_DIR -- the template game (examples/template/) in a real window under
# Xvfb, started from an empty folder so that it finds its files in game/ beside it: it shows its
# picture, its ball where it starts and its line of text; held, the right arrow moves the ball
# right and nothing else; a left click puts the ball there; Escape ends it with status 0.
# Screenshots are left in
# BUILD_DIR/window-test/template_window/.
. "$(dirname "$0")/support/window.sh" "$@"
need_or_skip Xvfb xdotool import
need_built examples/template/template examples/template/game/sea.bmp scenecheck

# A screen of the game's own size: full screen, it is shown 1:1.
start_xvfb 640x480x24
xdotool mousemove 320 240
run_in "$work/empty" "$build/examples/template/template"

# Its first frame: the ball is a disc 31 pixels across at (305, 225) (its 32 by 32 sprite at
# (304, 224)), the line of text is white between x 152 and 496 on rows 16 to 31, and the rest is
# the sea.
window=$(wait_window .)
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
hold Right 0.5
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
echo "Escape: ended with status 0"
