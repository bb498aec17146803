#!/usr/bin/env bash
# demo_window.sh BUILD_DIR -- runs the real demo in a real window under Xvfb, as a user would:
# looks at the title, presses F1, steers, looks at the running scene, presses Escape, dismisses the
# report box, and checks the exit status, the report line on standard output and that sound came
# out (through SDL's disk audio driver). Screenshots are left in BUILD_DIR/window-test/.
set -u
build=$(cd "${1:?usage: demo_window.sh BUILD_DIR}" && pwd)
out="$build/window-test"
rm -rf "$out" && mkdir -p "$out"
work=$(mktemp -d)
xvfb_pid=""
demo_pid=""

fail() {
  echo "FAIL: $*"
  [ -f "$work/stdout.txt" ] && { echo "--- demo stdout"; cat "$work/stdout.txt"; }
  [ -f "$work/stderr.txt" ] && { echo "--- demo stderr"; cat "$work/stderr.txt"; }
  exit 1
}
cleanup() {
  [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

for tool in Xvfb xdotool xwininfo import convert sox; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (make test installs it)"
done
[ -x "$build/demo" ] || fail "no demo in $build"
[ -f "$build/game/sounds.txt" ] || fail "no default assets in $build/game"

# A display number nobody uses.
display=""
for n in $(seq 71 99); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || fail "no free X display number"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.txt" 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb did not start"

# Count the pixels of a screenshot that pass an fx test.
count() { convert "$1" -fx "$2" -format '%[fx:round(mean*w*h)]' info: | awk '{ printf "%d", $1 }'; }

cp "$build"/game/* "$work"/
(cd "$work" && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" \
  exec "$build/demo" >"$work/stdout.txt" 2>"$work/stderr.txt") &
demo_pid=$!

# The window, then the title on it.
xdotool search --sync --onlyvisible --pid "$demo_pid" >/dev/null 2>&1 &
search=$!
for _ in $(seq 100); do kill -0 "$search" 2>/dev/null || break; sleep 0.1; done
kill "$search" 2>/dev/null
kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended before showing its window"
sleep 1.5
import -window root "$out/title.png" || fail "no screenshot of the title"
red=$(count "$out/title.png" '(r>0.6 && g<0.2 && b<0.2) ? 1 : 0')
echo "title: $red red text pixels"
[ "$red" -gt 500 ] || fail "the title shows no red text"

# Keys go to the window under the pointer on a display without a window manager.
xdotool mousemove 640 512
xdotool key F1
sleep 0.5
xdotool keydown Right
sleep 1.5
xdotool keyup Right
xdotool keydown Down
sleep 0.7
xdotool keyup Down
sleep 2.5
import -window root "$out/running.png" || fail "no screenshot of the running scene"
blue=$(count "$out/running.png" '(b>0.25 && b>r+0.1) ? 1 : 0')
echo "running: $blue sea pixels"
[ "$blue" -gt 300000 ] || fail "the running scene shows no sea"

xdotool key Escape
# The report box is a window of its own (SDL draws it with plain X11 calls); give it the keyboard
# and press Return, as a user dismissing it would.
box=""
for _ in $(seq 100); do
  box=$(xwininfo -name "Frame Rate" 2>/dev/null | awk '/Window id:/ {print $4}')
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "no report box after Escape"
sleep 0.5
import -window root "$out/report.png"
xdotool windowfocus "$((box))"
xdotool key Return
status=""
for _ in $(seq 100); do
  if ! kill -0 "$demo_pid" 2>/dev/null; then wait "$demo_pid"; status=$?; break; fi
  sleep 0.1
done
[ -n "$status" ] || fail "the demo did not end after the report box"
demo_pid=""
[ "$status" -eq 0 ] || fail "exit status $status"

grep -Eq '^[0-9]+ Frames for [0-9]+ Seconds = [0-9]+ FPS\.$' "$work/stdout.txt" || fail "no report line on standard output"
echo "report: $(cat "$work/stdout.txt")"

[ -s "$work/audio.raw" ] || fail "no audio output was written"
peak=$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/audio.raw" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')
echo "audio: peak $peak"
awk -v p="$peak" 'BEGIN { exit !(p > 0.01) }' || fail "the audio output is silent"
echo "PASS"
