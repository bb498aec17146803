#!/usr/bin/env bash
# wine_openbox.sh BUILD_DIR WINDOWS_DIR -- the Windows build of the demo (WINDOWS_DIR/demo.exe, as
# `make windows` built it) under Wine with a window manager (openbox), switched away from and back
# as a player does: another window over the full-screen display takes the focus, and the platform
# hides the game's window and gives the desktop its own mode back; the window shown again must show
# the title pixel for pixel as the test host presents it (tools/titleframe), and, after F1 and the
# same again, the running scene must be exactly a frame of the model (tools/scenecheck scene).
# Escape then ends the run with 0. Skipped (77), saying so, where openbox shows no window of the
# demo within a minute. Screenshots are left in BUILD_DIR/window-test/wine_openbox/; the Wine
# prefix is the one tests/wine_window.sh makes, BUILD_DIR/wineprefix.
usage="usage: wine_openbox.sh BUILD_DIR WINDOWS_DIR"
. "$(dirname "$0")/support/wine.sh"
windows=${2:?$usage}
[ -f "$windows/demo.exe" ] || fail "no demo.exe in $windows"
need_built titleframe scenecheck game/sounds.txt
need openbox xmessage xprop

make_wine_prefix

# The display mode switch to 640 by 480 only succeeds on a screen of that size.
start_xvfb 640x480x24
start_openbox

mkdir -p "$work/expected" "$work/game"
cp "$build"/game/* "$work/expected/"
cp "$build"/game/* "$work/game/"
(cd "$work/expected" && "$build/titleframe" "$out/expected-title.ppm" >/dev/null) || fail "titleframe failed"
sound_to_file
(cd "$work/game" && HOME="$work/home" exec wine "$windows/demo.exe" >"$work/stdout.txt" 2>"$work/stderr.txt") &
demo_pid=$!

# title_shown NAME: screenshots for up to 5 s until one is the test host's title; false otherwise.
title_shown() {
  for _ in $(seq 25); do
    if try_shot "$1"; then
      line=$("$build/scenecheck" same "$out/$1.ppm" "$out/expected-title.ppm") && return 0
    fi
    sleep 0.2
  done
  return 1
}

# The game's own window: the 640 by 480 one of demo.exe.
game_window() { xwininfo -root -tree 2>/dev/null | awk '/\("demo.exe" "demo.exe"\) +640x480/ { print $1; exit }'; }

# switch_away NAME: a window over the game takes the focus and goes again; the game's window,
# hidden meanwhile, is shown again. Leaves $out/NAME-away.png and NAME-back.png.
switch_away() {
  local win cover
  win=$(game_window)
  [ -n "$win" ] || fail "$1: no window of the demo"
  xmessage -geometry 300x150+100+150 "over the game" >/dev/null 2>&1 &
  cover=$!
  at_exit "kill $cover 2>/dev/null"
  sleep 1.5
  try_shot "$1-away"
  echo "$1: with a window over it the game's window is $(xprop -id "$win" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p')"
  kill "$cover" 2>/dev/null
  wait "$cover" 2>/dev/null
  sleep 0.5
  timeout 10 xdotool windowactivate "$win" 2>/dev/null || timeout 10 xdotool windowmap "$win" 2>/dev/null
  sleep 1
}

shown=""
for _ in $(seq 600); do
  kill -0 "$demo_pid" 2>/dev/null || fail "under openbox the demo ended before showing its title"
  [ -n "$(game_window)" ] && { shown=yes; break; }
  sleep 0.1
done
if [ -z "$shown" ]; then
  echo "SKIP: openbox showed no window of the demo within 60 s"
  exit 77
fi
title_shown title || fail "the title is not the test host's title frame (see $out): $line"
echo "title: $line"

switch_away title
title_shown title-back || fail "back from another window the title is not whole (see $out/title-back.png): $line"
echo "title back: $line"

xdotool key F1
sleep 0.5
line=$(scene running)
echo "running: $line"
[ "${line##* }" = "0" ] || fail "the running scene is no frame of the model"
switch_away running
line=$(scene running-back)
echo "running back: $line"
[ "${line##* }" = "0" ] || fail "back from another window the running scene is no frame of the model (see $out/running-back.png)"

xdotool key Escape
box=$(wait_box "Frame Rate")
[ -n "$box" ] || fail "no report box after Escape"
dismiss "$box"
wait_exit 10
[ "$status" = 0 ] || fail "exit status ${status:-none}"
echo "PASS"
