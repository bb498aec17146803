# demo.sh -- what the real-window tests of the demo share, sourced by each with its arguments
# (BUILD_DIR [VARIANT]): its scratch folder and its screenshots' folder, BUILD_DIR/window-test/NAME/
# (NAME the script's, with the variant), the failure that says what failed, the X tools checked, and
# the helpers that start the demo, find its window, take screenshots and have tools/scenecheck judge
# them. The shell only starts programs, presses keys and takes screenshots; scenecheck says what is
# in them.
set -u
build=$(cd "${1:?usage: $(basename "$0") BUILD_DIR [VARIANT]}" && pwd)
variant=${2:-}
name=$(basename "$0" .sh)${variant:+-$variant}
out="$build/window-test/$name"
rm -rf "$out" && mkdir -p "$out"
work=$(mktemp -d)
# The player's settings of these runs stay in the scratch folder, out of the user's own.
export XDG_CONFIG_HOME="$work/config"
xvfb_pid=""
demo_pid=""
wm_pid=""
hz=$(getconf CLK_TCK)

fail() {
  # On standard error, so that a failure inside a helper whose output is kept or thrown away
  # (win=$(demo_window), demo_window >/dev/null) still says what failed.
  {
    echo "FAIL: $*"
    for f in "$work"/*/stdout.txt "$work"/*/stderr.txt; do
      [ -s "$f" ] && { echo "--- ${f#"$work"/}"; cat "$f"; }
    done
  } >&2
  exit 1
}
. "$(dirname "$0")/support/xtest.sh"
trap cleanup EXIT

for tool in Xvfb openbox xdotool xwininfo xlsfonts xprop import sox; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (make test installs it)"
done
[ -x "$build/demo" ] || fail "no demo in $build"
[ -x "$build/scenecheck" ] || fail "no scenecheck in $build"
[ -f "$build/game/sounds.txt" ] || fail "no default assets in $build/game"

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
now() { date +%s.%N; }
# Per cent of one core the process used over the next $2 seconds.
cpu() {
  local before after
  before=$(ticks "$1")
  sleep "$2"
  after=$(ticks "$1")
  awk -v t=$((after - before)) -v hz="$hz" -v s="$2" 'BEGIN { printf "%.1f", 100 * t / hz / s }'
}
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }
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
  mkdir -p "$dir" && cp "$build"/game/* "$dir"/
  (cd "$dir" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/audio.raw" "$@" \
    "$build/demo" >"$dir/stdout.txt" 2>"$dir/stderr.txt") &
  demo_pid=$!
}
# The demo's visible window, waited for up to 10 s.
demo_window() {
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^Sea Scroll$" 2>/dev/null | head -1)
    [ -n "$id" ] && break
    kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended before showing its window"
    sleep 0.1
  done
  [ -n "$id" ] || fail "no window within 10 s"
  echo "$id"
}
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
