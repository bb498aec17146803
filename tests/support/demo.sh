# demo.sh -- what the real-window tests of the demo share, sourced by each with its arguments
# (BUILD_DIR [VARIANT]): the shared support of every window test (window.sh: the scratch folder,
# the screenshots' folder BUILD_DIR/window-test/NAME/, the failure, the cleanup, the X server), the
# demo and the tools it needs checked, and the helpers that start the demo, find its window and its
# boxes, take screenshots and have tools/scenecheck judge them. The shell only starts programs,
# presses keys and takes screenshots; scenecheck says what is in them.
. "$(dirname "${BASH_SOURCE[0]}")/window.sh" "$@"

need Xvfb openbox xdotool xwininfo xlsfonts xprop import sox
need_built demo scenecheck game/sounds.txt

# The names of the top-level windows other than the game's own: its message boxes.
boxes() { xwininfo -root -children 2>/dev/null | awk -F'"' '/^ +0x/ && NF >= 3 && $2 != "Sea Scroll" { print $2 }'; }
# Why a box may not have appeared, when that can be told.
why_no_box() {
  local dir=$1 reason
  reason=$(grep -h 'the box could not be shown' "$dir/stderr.txt" 2>/dev/null | head -1)
  [ -n "$reason" ] && { echo " ($reason)"; return; }
  [ "$(xlsfonts 2>/dev/null | wc -l)" -eq 0 ] && { echo " (the X server has no core fonts: install xfonts-base)"; return; }
  kill -0 "$demo_pid" 2>/dev/null || echo " (the demo has already ended)"
}
# Starts the demo in a copy of the default assets: start_demo NAME [VAR=VALUE...]
start_demo() {
  local dir="$work/$1"
  shift
  game_copy "$dir"
  run_in "$dir" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/audio.raw" "$@" "$build/demo"
}
# game_copy DIR: a copy of the default assets in DIR, for a run of the demo there.
game_copy() { mkdir -p "$1" && cp "$build"/game/* "$1"/; }
# The demo's visible window, waited for up to 10 s.
demo_window() { wait_window "^Sea Scroll$"; }
width() { xwininfo -id "$1" | awk '/Width:/ { print $2 }'; }
height() { xwininfo -id "$1" | awk '/Height:/ { print $2 }'; }
# Waits up to 5 s for the window's width to become $2.
wait_width() {
  for _ in $(seq 50); do
    [ "$(width "$1")" = "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
# The report line on standard output of the run in $work/$1, checked.
report_line() {
  local report
  report=$(cat "$work/$1/stdout.txt")
  grep -Eq '^[0-9]+ Frames for [0-9]+ Seconds = [0-9]+ FPS\.$' <<<"$report" || fail "no report line on standard output"
  echo "$report"
}
