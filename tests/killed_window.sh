#!/usr/bin/env bash
# killed_window.sh BUILD_DIR -- a demo killed (SIGKILL) while a box is up takes its window and its
# box with it: SDL shows the box from a process forked from the program, which holds the program's
# connection to the display, and which would otherwise live on with the program's window frozen on
# the screen (where a search by the window's name then finds the dead program's window).
. "$(dirname "$0")/support/demo.sh"

start_xvfb 1024x768x24
game_copy "$work/game" && rm "$work/game/sounds.txt"
for render in software gpu; do
  run_in "$work/game" SEAGAME_RENDER=$render SEAGAME_WINDOWED=1 "$build/demo"
  box=$(wait_box "Couldn't open sound list!")
  [ -n "$box" ] || fail "$render: no box for the missing sound list"
  xdotool search --name "^Sea Scroll$" >/dev/null 2>&1 || fail "$render: no window behind the box"
  kill -9 "$demo_pid"
  wait "$demo_pid" 2>/dev/null
  demo_pid=""
  gone=""
  for _ in $(seq 30); do
    if [ -z "$(box_id "Couldn't open sound list!")" ] && ! xdotool search --name "^Sea Scroll$" >/dev/null 2>&1; then
      gone=yes
      break
    fi
    sleep 0.1
  done
  [ -n "$gone" ] || fail "$render: 3 s after the demo was killed, its window or its box is still there"
  echo "$render: the window and the box went with the killed demo"
done
echo "PASS"
