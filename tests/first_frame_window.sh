#!/usr/bin/env bash
# first_frame_window.sh BUILD_DIR -- before its first frame the demo's window is black, on both
# present paths, not whatever lay under it: under Xvfb with a white root window, the demo started
# without its sound list stops at that box before any frame, and the window's corners must be
# black while the box is up. (On the window's own surface the X server paints that black, where
# the host's own would cost a whole frame's transfer before the title.)
. "$(dirname "$0")/support/demo.sh"

# corner X Y: the screen's pixel there, as "R,G,B".
pixel() {
  import -window root -crop "1x1+$1+$2" +repage -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -1
}

game_copy "$work/game" && rm "$work/game/sounds.txt"
for render in software gpu; do
  # A server of its own each round, with a white root window (-wr).
  start_xvfb 1024x768x24 -wr
  [ "$(pixel 5 5)" = "255,255,255" ] || fail "the root window is not white: $(pixel 5 5)"
  run_in "$work/game" SEAGAME_RENDER=$render "$build/demo"
  box=$(wait_box "Couldn't open sound list!")
  [ -n "$box" ] || fail "$render: no box for the missing sound list"
  sleep 0.5
  for corner in "5 5" "1018 5" "5 762" "1018 762"; do
    # shellcheck disable=SC2086
    got=$(pixel $corner)
    [ "$got" = "0,0,0" ] || fail "$render: the window shows $got at ($corner) before its first frame"
  done
  kill -9 "$demo_pid" 2>/dev/null
  wait "$demo_pid" 2>/dev/null
  demo_pid=""
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
  echo "$render: black before the first frame"
done
echo "PASS"
