#!/usr/bin/env bash
# leak_window.sh BUILD_DIR -- the sanitizer build's demo in real windows under Xvfb, for the leak
# check at the end of whole runs, which only the whole program can give: a run to the report box,
# and a run whose sound list is missing (its box first). Each must end with status 0 and no leak
# reported. `make test` sets the sanitizer options and the system libraries' suppressions
# (tests/lsan_suppressions.txt). Frames go through the window's own surface (SEAGAME_RENDER=software):
# OpenGL's driver keeps memory in a library unloaded before the check, and LeakSanitizer's tracer
# can crash on the driver's threads.
. "$(dirname "$0")/support/window.sh" "$@"
need Xvfb xdotool xwininfo
need_built demo game/sounds.txt

start_xvfb 1024x768x24
xdotool mousemove 512 384

# leak_run NAME [FILE_TO_REMOVE]: the demo in a copy of the default assets, a box answered if one
# comes for the missing file, F1, a second of the scene, Escape, the report box answered; then the
# exit status and the leak check's verdict.
leak_run() {
  local dir="$work/$1" box
  mkdir -p "$dir" && cp "$build"/game/* "$dir"/
  [ -n "${2:-}" ] && rm "$dir/$2"
  run_in "$dir" SEAGAME_RENDER=software "$build/demo"
  if [ -n "${2:-}" ]; then
    box=$(wait_box "Couldn't open sound list!")
    [ -n "$box" ] || fail "$1: no box for the missing $2"
    dismiss "$box"
  fi
  wait_window "^Sea Scroll$" >/dev/null
  sleep 2
  xdotool key F1
  sleep 1
  xdotool key Escape
  box=$(wait_box "Frame Rate")
  [ -n "$box" ] || fail "$1: no report box after Escape"
  dismiss "$box"
  wait_exit 30
  [ -n "$status" ] || fail "$1: the demo did not end after its report box"
  grep -q 'LeakSanitizer' "$dir/stderr.txt" && fail "$1: memory leaked"
  [ "$status" -eq 0 ] || fail "$1: exit status $status"
  echo "$1: exit 0, no leak"
}

leak_run whole
leak_run "no sound list" sounds.txt
echo "PASS"
