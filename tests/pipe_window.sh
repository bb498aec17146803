#!/usr/bin/env bash
# pipe_window.sh BUILD_DIR RENDER -- the demo in a window under Xvfb, with standard output on a
# closed pipe (demo | true), on the present path given (SEAGAME_RENDER): Alt+Enter to full screen and
# back, minimised and restored (the keyboard and the whole picture back: F1 then shows the sea), then
# Escape still gives the report box, and the program ends with 0.
# variants: software gpu
. "$(dirname "$0")/support/demo.sh"
render=${variant:?usage: pipe_window.sh BUILD_DIR software|gpu}

start_xvfb 1280x1024x24
# Keys go to the window under the pointer on a display without a window manager.
xdotool mousemove 640 512

game_copy "$work/pipe"
(cd "$work/pipe" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SEAGAME_WINDOWED=1 SEAGAME_RENDER="$render" \
  bash -c '"$0" 2>stderr.txt | true; exit "${PIPESTATUS[0]}"' "$build/demo") &
pipe_pid=$!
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

xdotool key Escape
box=$(wait_box "Frame Rate")
[ -n "$box" ] || fail "with standard output on a closed pipe, no report box after Escape$(why_no_box "$work/pipe")"
dismiss "$box"
demo_pid=$pipe_pid
wait_exit 10
[ "$status" = 0 ] || fail "with standard output on a closed pipe the demo ended with status '$status'"
echo "closed pipe: the report box, then exit 0"

# After being unmapped and mapped again, F1 shows the sea: the keyboard and the whole picture are back.
judge sea restored 250000
echo "PASS"
