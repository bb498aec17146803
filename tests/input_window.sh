#!/usr/bin/env bash
# input_window.sh BUILD_DIR VARIANT -- the mouse and typed text in a real window under Xvfb, through
# build/input_probe, which says what its window procedure hears: clicks at the window's picture's
# corners land on the frame's corners (0 0 and 639 479) at scale 1, at scale 2 and full screen on a
# wider desktop, where the picture is letterboxed and a click on the bars is not heard; a drag that
# ends on the bars is let go at the picture's edge; the wheel; typed text reaches WM_CHAR as the
# font's characters, the rest dropped, and so do the results of the UTF-8 locale's Compose
# sequences (the input method the host opens once the program asks for text).
# variants: scale1 scale2 fullscreen
usage="usage: input_window.sh BUILD_DIR VARIANT"
. "$(dirname "$0")/support/window.sh" "$@"
need_or_skip Xvfb xdotool xwininfo
need_built input_probe
program="$build/input_probe"

# Where the picture lies in the window, in the window's pixels: left top width height.
case $variant in
  scale1) windowed=1 picture="0 0 640 480" ;;
  scale2) windowed=2 picture="0 0 1280 960" ;;
  # 1920 by 1080 holds the frame twice over whole: 1280 by 960, centred, bars all round.
  fullscreen) windowed="" picture="320 60 1280 960" ;;
  *) fail "no variant $variant" ;;
esac
read -r left top width height <<<"$picture"
start_xvfb 1920x1080x24
# A Compose key on the keyboard itself (Right Alt), so that typing it needs no key remapped on the fly.
setxkbmap -option compose:ralt || fail "setxkbmap could not give the keyboard a Compose key"
# The locale's Compose table is the UTF-8 one whatever the machine's locale is.
run_in "$work/probe" LANG=C.UTF-8 LC_ALL=C.UTF-8 ${windowed:+SEAGAME_WINDOWED=$windowed} "$program"
window=$(wait_window '^Input Probe$')
# The window's own size, once it has it.
for _ in $(seq 50); do
  size=$(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
  case $variant in
    fullscreen) [ "$size" = 1920x1080 ] && break ;;
    *) [ "$size" = "${width}x${height}" ] && break ;;
  esac
  sleep 0.1
done

lines=0
# heard LINE: waits up to 5 s for the probe's next line and holds it against LINE.
heard() {
  local line=""
  for _ in $(seq 50); do
    line=$(sed -n "$((lines + 1))p" "$work/probe/stdout.txt")
    [ -n "$line" ] && break
    sleep 0.1
  done
  [ "$line" = "$1" ] || fail "expected \"$1\", heard \"${line:-nothing}\" (window $size)"
  lines=$((lines + 1))
}
click() { xdotool mousemove --window "$window" "$1" "$2" click "${3:-1}"; }

heard ready
right=$((left + width - 1)) bottom=$((top + height - 1))
click "$left" "$top"
heard "down L 0 0"
heard "up L 0 0"
click "$right" "$bottom"
heard "down L 639 479"
heard "up L 639 479"
click "$right" "$top" 3
heard "down R 639 0"
heard "up R 639 0"
click "$((left + width / 2))" "$((top + height / 2))"
heard "down L 320 240"
heard "up L 320 240"
xdotool click 4
heard "wheel 120 320 240"
if [ "$variant" = fullscreen ]; then
  # The bars are not the picture: a click there is not heard, and a drag from the picture onto
  # them is let go at the picture's edge.
  click 100 500
  xdotool mousemove --window "$window" "$((left + 10))" 500 mousedown 1 mousemove --window "$window" 100 500 mouseup 1
  heard "down L 5 220"
  heard "up L 0 220"
fi
xdotool windowfocus "$window"
xdotool type "Hi é!"
xdotool key BackSpace
for code in 72 105 32 33 8; do heard "char $code"; done
# Each sequence is heard as its one character, and the keys it took as nothing else.
xdotool key Multi_key plus plus Multi_key A T Multi_key minus space
for code in 35 64 126; do heard "char $code"; done
xdotool key Escape
heard "char 27"
wait_exit 10
demo_pid=""
[ "$status" = 0 ] || fail "the probe did not end with status 0 on Escape (status ${status:-none})"
more=$(sed -n "$((lines + 1)),\$p" "$work/probe/stdout.txt")
[ -z "$more" ] || fail "more was heard: $more"
echo "input_window ($variant): corners, wheel, typed and composed text heard as the frame's"
