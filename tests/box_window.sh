#!/usr/bin/env bash
# box_window.sh BUILD_DIR -- every box the demo shows is readable whole under a window manager
# (openbox, on Xvfb), its title included. The demo runs without a sound device and with a ship.bmp
# that is no picture, so that it shows "Couldn't init DirectSound", "Couldn't LoadBitmap" and
# "Couldn't LoadPalette", then "Frame Rate" after Escape. Each box's title bar is held against the
# title bar of a window far wider than its title (an xmessage with the same title): the window
# manager draws the same title there whole, so a box whose title is cut ("Couldn...itmap") shows
# fewer of the title's white pixels; tools/scenecheck counts them. Screenshots of each box are left in
# BUILD_DIR/window-test/box_window/.
. "$(dirname "$0")/support/demo.sh"
need xmessage
reference_pid=""
at_exit '[ -n "$reference_pid" ] && kill "$reference_pid" 2>/dev/null'

# title_bar ID NAME: a screenshot of the title bar of window ID (an active window's title is white in
# openbox's theme), kept as NAME.ppm for scenecheck.
title_bar() {
  local id=$1 x y w extents left right top
  x=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ { print $4 }')
  y=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ { print $4 }')
  w=$(xwininfo -id "$id" | awk '/Width:/ { print $2 }')
  extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | awk -F' = ' '{ print $2 }' | tr -d ' ')
  IFS=, read -r left right top _ <<<"$extents"
  [ -n "${top:-}" ] && [ "$top" -gt 0 ] || fail "window $id has no title bar (frame extents '$extents')"
  import -window root -crop "$((w + left + right))x${top}+$((x - left))+$((y - top))" +repage -depth 8 "$out/$2.ppm" ||
    fail "no screenshot $2"
}

# activate ID: gives window ID the focus, so that its title bar is drawn as the active one's.
activate() {
  xdotool windowactivate --sync "$(($1))" 2>/dev/null || xdotool windowfocus "$(($1))" 2>/dev/null
  sleep 0.5
}

# check_box TITLE: the box called TITLE is up and its title is drawn whole; then it is answered.
check_box() {
  local title=$1 name box reference line
  name=$(echo "$title" | tr -c 'A-Za-z0-9\n' '-')
  box=$(wait_box "$title")
  [ -n "$box" ] || fail "no box \"$title\""
  activate "$box"
  title_bar "$box" "$name-box"
  import -window root "$out/$name-screen.png"
  xmessage -title "$title" -geometry 1000x60+0+600 "the same title, with room for it" &
  reference_pid=$!
  reference=""
  for _ in $(seq 50); do
    reference=$(xdotool search --onlyvisible --class Xmessage 2>/dev/null | head -1)
    [ -n "$reference" ] && break
    sleep 0.1
  done
  [ -n "$reference" ] || fail "no xmessage window to compare \"$title\" with"
  activate "$reference"
  title_bar "$reference" "$name-whole"
  kill "$reference_pid" && wait "$reference_pid" 2>/dev/null
  reference_pid=""
  line=$("$build/scenecheck" titlebar "$out/$name-box.ppm" "$out/$name-whole.ppm") ||
    fail "the box \"$title\": ${line:-scenecheck could not judge it} (see $out/$name-box.ppm)"
  echo "\"$title\": $line, box $(xwininfo -id "$box" | awk '/Width:/ { print $2 }') wide"
  activate "$box"
  xdotool key Return
  for _ in $(seq 50); do
    [ -z "$(box_id "$title")" ] && return
    sleep 0.1
  done
  fail "the box \"$title\" did not go after Return"
}

start_xvfb 1024x768x24
start_openbox

game_copy "$work/run"
printf 'not a picture' >"$work/run/ship.bmp"
run_in "$work/run" SEAGAME_WINDOWED=1 SDL_AUDIODRIVER=none-such "$build/demo"

# A first openbox on a fresh machine was seen to show no window for a minute: skipped, saying so.
shown=""
for _ in $(seq 600); do
  [ -n "$(box_id "Couldn't init DirectSound")" ] && { shown=yes; break; }
  kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended before its first box"
  sleep 0.1
done
[ -n "$shown" ] || skip "openbox showed no box within 60 s"

check_box "Couldn't init DirectSound"
check_box "Couldn't LoadBitmap"
check_box "Couldn't LoadPalette"
game=$(xdotool search --onlyvisible --name "^Sea Scroll$" 2>/dev/null | head -1)
[ -n "$game" ] || fail "no game window after the boxes"
activate "$game"
xdotool key Escape
check_box "Frame Rate"
wait_exit 10
[ "$status" = 0 ] || fail "the demo ended with status '$status' after its report"
echo "PASS"
