#!/usr/bin/env bash
# demo_window.sh BUILD_DIR -- runs the real demo in real windows under Xvfb, as a user would.
#  1. No display: the program refuses in one line and a non-zero status.
#  2 and 3 run on each present path (SEAGAME_RENDER=software, then gpu).
#  2. The whole run, full screen: the title (resting), F1, steering, a pause (resting, still), the
#     running rate, Escape and the report box, exit 0, the report line and the sound that came out.
#  3. In a window with standard output on a closed pipe (demo | true): Alt+Enter to full screen and
#     back, minimised and restored (keyboard and whole picture back), then Escape still gives the
#     report box, exit 0.
#  4. SIGTERM while a box is up with more to come: that one box, then the program ends.
#  5. Under a window manager (openbox): Alt+Enter from full screen opens the largest whole multiple
#     of 640 by 480 that fits, the window cannot be made smaller than 640 by 480, and minimised the
#     running scene rests as the title does while it goes on (its frame rate over the whole run).
#  6. The X server killed while a box is up, again and again: each time the program ends at once
#     with status 1 and one line for it, and the process that showed the box ends too.
#  7. Under memory limits (ulimit -v, 256 MB to 1.5 GB), as the machine chooses and forced onto the
#     GPU: the window or a box, and no crash, within 4 s.
# Screenshots are left in BUILD_DIR/window-test/.
set -u
build=$(cd "${1:?usage: demo_window.sh BUILD_DIR}" && pwd)
out="$build/window-test"
rm -rf "$out" && mkdir -p "$out"
work=$(mktemp -d)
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

for tool in Xvfb openbox xdotool xwininfo xlsfonts import convert compare sox; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (make test installs it)"
done
[ -x "$build/demo" ] || fail "no demo in $build"
[ -f "$build/game/sounds.txt" ] || fail "no default assets in $build/game"

# ---- helpers

# Count the pixels of a screenshot that pass an fx test.
count() { convert "$1" -fx "$2" -format '%[fx:round(mean*w*h)]' info: | awk '{ printf "%d", $1 }'; }
sea() { count "$1" '(b>0.25 && b>r+0.1) ? 1 : 0'; }
shot() { import -window root "$out/$1.png" || fail "no screenshot $1"; }
# How many pixels two screenshots differ in.
differ() { compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1 | awk '{ printf "%d", $1 }'; }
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

# ---- 1. no display

start=$(now)
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$build/demo" >"$work/nodisplay.out" 2>"$work/nodisplay.err" </dev/null &
nodisplay=$!
for _ in $(seq 30); do kill -0 $nodisplay 2>/dev/null || break; sleep 0.1; done
kill -0 $nodisplay 2>/dev/null && { kill -9 $nodisplay; fail "without a display the demo was still running after 3 s"; }
wait $nodisplay
status=$?
[ "$status" -ne 0 ] || fail "without a display the demo exited with status 0"
[ "$(wc -l <"$work/nodisplay.err")" -eq 1 ] && grep -q '^sea-scroll: no display: ' "$work/nodisplay.err" ||
  fail "without a display, not the one line: $(cat "$work/nodisplay.err")"
echo "no display: status $status in $(awk -v a="$start" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }') s: $(cat "$work/nodisplay.err")"

# ---- the X server, on a display number of its own choosing

start_xvfb 1280x1024x24
# Keys go to the window under the pointer on a display without a window manager.
xdotool mousemove 640 512

# 2. the whole run, on the present path given (SEAGAME_RENDER)
whole_run() {
  local render=$1

  start_demo "run-$render" SEAGAME_RENDER="$render" SEAGAME_VERBOSE=1
  demo_window >/dev/null
  sleep 1.5
  # SDL may make its window anew for the renderer: the one that stays is found once the title is up.
  win=$(demo_window)
  shot title
  red=$(count "$out/title.png" '(r>0.6 && g<0.2 && b<0.2) ? 1 : 0')
  echo "title: $red red text pixels"
  [ "$red" -gt 500 ] || fail "the title shows no red text"
  title_cpu=$(cpu "$demo_pid" 3)
  echo "title: $title_cpu % of a core over 3 s"
  below "$title_cpu" 5 || fail "the title uses $title_cpu % of a core"

  xdotool key F1
  run_start=$(now)
  sleep 0.5
  xdotool keydown Right
  sleep 1.5
  xdotool keyup Right
  xdotool keydown Down
  sleep 0.7
  xdotool keyup Down
  sleep 0.5
  shot running

  xdotool key F5
  pause_start=$(now)
  sleep 0.5
  shot paused1
  paused_cpu=$(cpu "$demo_pid" 3)
  shot paused2
  echo "paused: $paused_cpu % of a core over 3 s"
  below "$paused_cpu" 5 || fail "the pause uses $paused_cpu % of a core"
  xdotool key F4
  pause_end=$(now)
  sleep 1.5
  shot resumed

  xdotool key Escape
  run_end=$(now)
  box=$(wait_box "Frame Rate")
  [ -n "$box" ] || fail "no report box after Escape$(why_no_box "$work/run-$render")"
  sleep 0.5
  shot report
  dismiss "$box"
  wait_exit 10
  [ -n "$status" ] || fail "the demo did not end after the report box"
  demo_pid=""
  [ "$status" -eq 0 ] || fail "exit status $status"

  want="the window's own surface"
  [ "$render" = gpu ] && want="SDL's accelerated renderer"
  grep -q "frames go through $want" "$work/run-$render/stderr.txt" || fail "SEAGAME_RENDER=$render: not shown through $want"

  # The screenshots are looked at only now: that work would have taken frames from the scene's rate.
  blue=$(sea "$out/running.png")
  echo "running: $blue sea pixels"
  [ "$blue" -gt 300000 ] || fail "the running scene shows no sea"
  moved=$(differ paused1 paused2)
  [ "$moved" -eq 0 ] || fail "F5 did not pause the scene ($moved pixels moved)"
  [ "$(differ paused2 resumed)" -gt 0 ] || fail "F4 did not resume the scene"

  report=$(cat "$work/run-$render/stdout.txt")
  grep -Eq '^[0-9]+ Frames for [0-9]+ Seconds = [0-9]+ FPS\.$' <<<"$report" || fail "no report line on standard output"
  echo "report: $report"
  frames=${report%% *}
  rate=$(awk -v f="$frames" -v a="$run_start" -v b="$run_end" -v p="$pause_start" -v q="$pause_end" \
    'BEGIN { printf "%.1f", f / ((b - a) - (q - p)) }')
  echo "running rate: $rate frames a second"
  awk -v r="$rate" 'BEGIN { exit !(r >= 55 && r <= 65) }' || fail "the scene ran at $rate frames a second, not 55-65"

  [ -s "$work/run-$render/audio.raw" ] || fail "no audio output was written"
  peak=$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/run-$render/audio.raw" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')
  echo "audio: peak $peak"
  awk -v p="$peak" 'BEGIN { exit !(p > 0.01) }' || fail "the audio output is silent"

}

# 3. standard output on a closed pipe
pipe_run() {
  local render=$1

  mkdir -p "$work/pipe-$render" && cp "$build"/game/* "$work/pipe-$render"/
  (cd "$work/pipe-$render" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SEAGAME_WINDOWED=1 SEAGAME_RENDER="$render" \
    bash -c '"$0" 2>stderr.txt | true; exit "${PIPESTATUS[0]}"' "$build/demo") &
  pipe_pid=$!
  demo_pid=""
  for _ in $(seq 50); do
    demo_pid=$(pgrep -P "$pipe_pid" -x demo)
    [ -n "$demo_pid" ] && break
    sleep 0.1
  done
  [ -n "$demo_pid" ] || fail "the piped demo did not start"
  demo_window >/dev/null
  sleep 1.5
  win=$(demo_window)

  # Alt+Enter: to full screen and back to a window, as the game runs.
  windowed=$(width "$win")
  xdotool key alt+Return
  wait_width "$win" 1280 || fail "Alt+Enter did not make the window full screen (width $(width "$win"), was $windowed)"
  sleep 0.5
  shot fullscreen
  xdotool key alt+Return
  wait_width "$win" "$windowed" || fail "the second Alt+Enter did not bring the window back (width $(width "$win"))"
  echo "Alt+Enter: width $windowed, then 1280, then $windowed again"
  sleep 0.5

  # Minimised and restored: the keyboard and the whole picture come back.
  xdotool windowunmap --sync "$win"
  sleep 0.5
  xdotool windowmap --sync "$win"
  sleep 0.7
  xdotool key F1
  sleep 1
  shot restored
  blue=$(sea "$out/restored.png")
  echo "restored: $blue sea pixels after F1"
  [ "$blue" -gt 250000 ] || fail "after being unmapped and mapped again, F1 gave $blue sea pixels (no keyboard, or not the whole picture)"

  xdotool key Escape
  box=$(wait_box "Frame Rate")
  [ -n "$box" ] || fail "with standard output on a closed pipe, no report box after Escape$(why_no_box "$work/pipe-$render")"
  dismiss "$box"
  demo_pid=$pipe_pid
  wait_exit 10
  demo_pid=""
  [ "$status" = 0 ] || fail "with standard output on a closed pipe the demo ended with status '$status'"
  echo "closed pipe: the report box, then exit 0"
}

# ---- 2 and 3 on each present path, with the screenshots of each in its own folder

for render in software gpu; do
  echo "== SEAGAME_RENDER=$render"
  out="$build/window-test/$render"
  mkdir -p "$out"
  whole_run "$render"
  pipe_run "$render"
done
out="$build/window-test"

# ---- 4. SIGTERM while a box is up, with more to come

mkdir -p "$work/term" && cp "$build"/game/*.bmp "$work/term"/
printf 'gone1.wav\ngone2.wav\ngone3.wav\ngone4.wav\ngone5.wav\n' >"$work/term/sounds.txt"
(cd "$work/term" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SEAGAME_WINDOWED=1 \
  "$build/demo" >stdout.txt 2>stderr.txt) &
demo_pid=$!
first=""
for _ in $(seq 100); do
  first=$(boxes | head -1)
  [ -n "$first" ] && break
  sleep 0.1
done
[ -n "$first" ] || fail "no box for a missing sound$(why_no_box "$work/term")"
kill -TERM "$demo_pid"
sleep 1
[ "$(boxes | wc -l)" -eq 1 ] || fail "after SIGTERM the boxes are: $(boxes | tr '\n' ',')"
kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended with its box still up"
dismiss "$(box_id "$first")"
status=""
for _ in $(seq 50); do
  [ "$(boxes | wc -l)" -eq 0 ] || fail "another box after SIGTERM: $(boxes | tr '\n' ',')"
  if ! kill -0 "$demo_pid" 2>/dev/null; then
    wait "$demo_pid"
    status=$?
    break
  fi
  sleep 0.1
done
[ -n "$status" ] || fail "the demo went on after SIGTERM and its box"
demo_pid=""
lines=$(grep -c "^sea-scroll: Couldn't open WAV file!: gone[0-9]\.wav: missing; " "$work/term/stderr.txt")
[ "$lines" -ge 2 ] || fail "the boxes not shown after SIGTERM left no lines on standard error"
echo "SIGTERM: one box ('$first'), then exit $status; $lines box lines on standard error"

# ---- 5. under a window manager, on a desktop with room for a window twice 640 by 480 (skipped, and
# said to be, where the window manager shows no window within a minute)

kill "$xvfb_pid" && wait "$xvfb_pid" 2>/dev/null
xvfb_pid=""
start_xvfb 1400x1050x24
openbox >"$work/openbox.txt" 2>&1 &
wm_pid=$!
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "openbox did not start: $(cat "$work/openbox.txt")"
start_demo wm
# On a fresh machine the first minute of a first openbox was seen to show no window at all (the
# same test passed there a few minutes later): the window manager's checks are then skipped, and
# said to be.
wm_shown=""
for _ in $(seq 600); do
  xdotool search --onlyvisible --name "^Sea Scroll$" >/dev/null 2>&1 && { wm_shown=yes; break; }
  kill -0 "$demo_pid" 2>/dev/null || fail "under openbox the demo ended before showing its window"
  sleep 0.1
done
if [ -z "$wm_shown" ]; then
  echo "under openbox: skipped, openbox showed no window within 60 s"
  kill -9 "$demo_pid" 2>/dev/null
  wait "$demo_pid" 2>/dev/null
  demo_pid=""
else
  sleep 1.5
  win=$(demo_window)
  xdotool key alt+Return
  wait_width "$win" 1280 || fail "Alt+Enter from full screen opened a window $(width "$win") wide, not 1280 (twice 640)"
  [ "$(height "$win")" = 960 ] || fail "Alt+Enter from full screen opened a window $(height "$win") high, not 960"
  echo "window from full screen: $(width "$win") by $(height "$win")"
  xdotool windowsize "$win" 300 200
  sleep 0.5
  [ "$(width "$win")" -ge 640 ] && [ "$(height "$win")" -ge 480 ] ||
    fail "the window was shrunk to $(width "$win") by $(height "$win")"
  echo "asked to shrink to 300 by 200: $(width "$win") by $(height "$win")"

  xdotool key F1
  wm_start=$(now)
  sleep 1
  xdotool windowminimize --sync "$win"
  sleep 0.5
  minimised_cpu=$(cpu "$demo_pid" 3)
  echo "minimised while running: $minimised_cpu % of a core over 3 s (the title: $title_cpu %)"
  below "$minimised_cpu" 2 || fail "minimised, the running scene uses $minimised_cpu % of a core"
  xdotool windowactivate --sync "$win" 2>/dev/null
  sleep 1
  xdotool key Escape
  wm_end=$(now)
  box=$(wait_box "Frame Rate")
  [ -n "$box" ] || fail "under openbox, no report box after Escape$(why_no_box "$work/wm")"
  dismiss "$box"
  wait_exit 10
  demo_pid=""
  [ "$status" = 0 ] || fail "under openbox the demo ended with status '$status'"
  report=$(cat "$work/wm/stdout.txt")
  rate=$(awk -v f="${report%% *}" -v a="$wm_start" -v b="$wm_end" 'BEGIN { printf "%.1f", f / (b - a) }')
  echo "under openbox: $report, $rate frames a second with the time minimised"
  awk -v r="$rate" 'BEGIN { exit !(r >= 55 && r <= 65) }' || fail "minimised, the scene did not go on ($rate frames a second)"
fi

# ---- 6. the X server killed while a box is up, in a loop

kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
wm_pid=""
kill "$xvfb_pid" && wait "$xvfb_pid" 2>/dev/null
mkdir -p "$work/lost" && cp "$build"/game/* "$work/lost"/ && rm "$work/lost/ship.bmp"
for run in $(seq 10); do
  start_xvfb 640x480x24
  (cd "$work/lost" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$build/demo" >stdout.txt 2>stderr.txt) &
  demo_pid=$!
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
  demo_pid=""
  for pid in $shown_by; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && { kill -9 "$pid"; fail "run $run: the box's process $pid outlived the demo"; }
  done
  [ "$status" -eq 1 ] || fail "run $run: exit status $status after the X server went away"
  lost=$(grep -c 'lost the connection to the display' "$work/lost/stderr.txt")
  [ "$lost" -eq 1 ] || fail "run $run: $lost lines for the lost display: $(cat "$work/lost/stderr.txt")"
done
echo "X server killed with a box up: 10 runs, each ended with status 1 and one line"

# ---- 7. under memory limits: a GL driver that would crash there is never reached

start_xvfb 1024x768x24
for limit in 262144 524288 1048576 1572864; do
  for render in "" gpu; do
    dir="$work/limit-$limit${render:+-$render}"
    mkdir -p "$dir" && cp "$build"/game/* "$dir"/
    (cd "$dir" && ulimit -v "$limit" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SEAGAME_RENDER="$render" \
      "$build/demo" >stdout.txt 2>stderr.txt) &
    demo_pid=$!
    # The window comes before the renderer: a crash in the GL driver comes after it, so the whole
    # time is watched.
    shown=""
    for _ in $(seq 40); do
      kill -0 "$demo_pid" 2>/dev/null || break
      [ -z "$shown" ] && { xdotool search --onlyvisible --name "^Sea Scroll$" >/dev/null 2>&1 || [ -n "$(boxes)" ]; } &&
        shown=yes
      sleep 0.1
    done
    if kill -0 "$demo_pid" 2>/dev/null; then
      kill -9 "$demo_pid"
      wait "$demo_pid" 2>/dev/null
      status=""
    else
      wait "$demo_pid"
      status=$?
    fi
    demo_pid=""
    what="ulimit -v $limit, SEAGAME_RENDER=${render:-unset}"
    [ -z "$status" ] || [ "$status" -lt 128 ] || fail "$what: the demo died of signal $((status - 128))"
    [ -n "$shown" ] || [ -s "$dir/stderr.txt" ] || fail "$what: neither a window nor a box nor a line"
    echo "$what: ${shown:+shown}${status:+ended with status $status}; $(head -1 "$dir/stderr.txt")"
  done
done
echo "PASS"
