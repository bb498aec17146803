#!/usr/bin/env bash
# openbox_window.sh BUILD_DIR -- the demo under a window manager (openbox), on a desktop with room
# for a window twice 640 by 480: Alt+Enter from full screen opens the largest whole multiple of 640
# by 480 that fits, the window cannot be made smaller than 640 by 480, and minimised the running
# scene rests (under a margin CONTRIBUTING.md explains) while it goes on (its frame
# rate over the whole run). Skipped (77), saying so, where openbox shows no window within a minute:
# on a fresh machine the first minute of a first openbox was seen to show no window at all, where
# the same test passed a few minutes later.
# processors: 2
. "$(dirname "$0")/support/demo.sh"

start_xvfb 1400x1050x24
start_openbox
start_demo wm
wm_shown=""
for _ in $(seq 600); do
  xdotool search --onlyvisible --name "^Sea Scroll$" >/dev/null 2>&1 && { wm_shown=yes; break; }
  kill -0 "$demo_pid" 2>/dev/null || fail "under openbox the demo ended before showing its window"
  sleep 0.1
done
if [ -z "$wm_shown" ]; then
  echo "SKIP: openbox showed no window within 60 s"
  exit 77
fi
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
sleep 0.5
shown_cpu=$(cpu "$demo_pid" 2)
xdotool windowminimize --sync "$win"
sleep 0.5
minimised_cpu=$(cpu "$demo_pid" 3)
# Minimised, the scene goes on but presents nothing. Its drawing costs too little here to be told
# from its game by the processor's time (shown and minimised are within a point of each other), so
# the bound is a margin, 5 % of a core: three times the 1.7 % measured on a quiet machine and over
# twice the 2.0 % seen on one busy building, while a loop that spins while minimised takes a core.
rest=5
echo "minimised while running: $minimised_cpu % of a core over 3 s (shown: $shown_cpu %; at rest means under $rest %)"
below "$minimised_cpu" "$rest" || fail "minimised, the running scene uses $minimised_cpu % of a core, shown $shown_cpu %"
xdotool windowactivate --sync "$win" 2>/dev/null
sleep 1
xdotool key Escape
wm_end=$(now)
box=$(wait_box "Frame Rate")
[ -n "$box" ] || fail "under openbox, no report box after Escape$(why_no_box "$work/wm")"
dismiss "$box"
wait_exit 10
[ "$status" = 0 ] || fail "under openbox the demo ended with status '$status'"
report=$(report_line wm)
rate=$(awk -v f="${report%% *}" -v a="$wm_start" -v b="$wm_end" 'BEGIN { printf "%.1f", f / (b - a) }')
echo "under openbox: $report, $rate frames a second with the time minimised"
awk -v r="$rate" 'BEGIN { exit !(r >= 55 && r <= 65) }' || fail "minimised, the scene did not go on ($rate frames a second)"
echo "PASS"
