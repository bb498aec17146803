#!/usr/bin/env bash
# lost_display_window.sh BUILD_DIR -- the X server killed while a box is up (ship.bmp missing),
# again and again: each time the program ends at once with status 1 and one line for it, and the
# process that showed the box ends too.
. "$(dirname "$0")/support/demo.sh"

game_copy "$work/lost" && rm "$work/lost/ship.bmp"
for run in $(seq 10); do
  start_xvfb 640x480x24
  run_in "$work/lost" "$build/demo"
  box=$(wait_box "Couldn't LoadBitmap")
  [ -n "$box" ] || fail "run $run: no box for the missing ship.bmp$(why_no_box "$work/lost")"
  # The processes of the demo's own: the one that shows the box.
  shown_by=$(ps -o pid= --ppid "$demo_pid")
  kill -9 "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
  wait_exit 10
  if [ -z "$status" ]; then
    for pid in $shown_by; do kill -9 "$pid" 2>/dev/null; done
    fail "run $run: the demo went on for 10 s after its X server was killed with a box up"
  fi
  for pid in $shown_by; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && { kill -9 "$pid"; fail "run $run: the box's process $pid outlived the demo"; }
  done
  [ "$status" -eq 1 ] || fail "run $run: exit status $status after the X server went away"
  lost=$(grep -c 'lost the connection to the display' "$work/lost/stderr.txt")
  [ "$lost" -eq 1 ] || fail "run $run: $lost lines for the lost display: $(cat "$work/lost/stderr.txt")"
done
echo "X server killed with a box up: 10 runs, each ended with status 1 and one line"
echo "PASS"
