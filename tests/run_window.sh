#!/usr/bin/env bash
# run_window.sh BUILD_DIR RENDER -- the demo's whole run in a real window under Xvfb, full screen,
# on the present path given (SEAGAME_RENDER; software-sdl is the window's surface put through SDL's
# own update, SEAGAME_XSHM=0, rather than the host's MIT-SHM put): the title (its red text, resting), F1, steering (the
# sea shown), a pause (resting, still) and the resume (moving again), the running rate, Escape and the
# report box, exit 0, the report line and the sound that came out. At rest is held against the
# running scene's own cost in the same run (CONTRIBUTING.md says how such a bound is chosen).
# variants: software software-sdl gpu
# processors: 2
. "$(dirname "$0")/support/demo.sh"
variant=${variant:?usage: run_window.sh BUILD_DIR software|software-sdl|gpu}
render=${variant%-sdl}
xshm=1
[ "$variant" = software-sdl ] && xshm=0

start_xvfb 1280x1024x24
# Keys go to the window under the pointer on a display without a window manager.
xdotool mousemove 640 512

start_demo run SEAGAME_RENDER="$render" SEAGAME_XSHM=$xshm SEAGAME_VERBOSE=1
demo_window >/dev/null
sleep 1.5
# SDL may make its window anew for the renderer: the one that stays is found once the title is up.
win=$(demo_window)
echo "focus: window $(xdotool getwindowfocus 2>/dev/null), the demo's $win"
shot title
title_cpu=$(cpu "$demo_pid" 3)

xdotool key F1
run_start=$(now)
sleep 0.5
running_ticks=$(ticks "$demo_pid") running_from=$(now)
xdotool keydown Right
sleep 1.5
xdotool keyup Right
xdotool keydown Down
sleep 0.7
xdotool keyup Down
running_cpu=$(awk -v t=$(($(ticks "$demo_pid") - running_ticks)) -v hz="$hz" -v a="$running_from" -v b="$(now)" \
  'BEGIN { printf "%.1f", 100 * t / hz / (b - a) }')
sleep 0.5
shot running

xdotool key F5
pause_start=$(now)
sleep 0.5
shot paused1
paused_cpu=$(cpu "$demo_pid" 3)
shot paused2
xdotool key F4
pause_end=$(now)
sleep 1.5
shot resumed

xdotool key Escape
run_end=$(now)
box=$(wait_box "Frame Rate")
[ -n "$box" ] || fail "no report box after Escape$(why_no_box "$work/run")"
sleep 0.5
shot report
dismiss "$box"
wait_exit 10
[ -n "$status" ] || fail "the demo did not end after the report box"
[ "$status" -eq 0 ] || fail "exit status $status"

want="the window's own surface"
[ "$render" = gpu ] && want="SDL's accelerated renderer"
grep -q "frames go through $want" "$work/run/stderr.txt" || fail "SEAGAME_RENDER=$render: not shown through $want"
if [ "$render" = software ]; then
  put="through MIT-SHM, two images and completion events"
  [ "$xshm" = 0 ] && put="through SDL's update of the window's surface"
  grep -q "frames are put $put" "$work/run/stderr.txt" || fail "SEAGAME_XSHM=$xshm: frames not put $put"
fi

# At rest: under half of what the running scene cost in this same run (a title or a pause drawn
# every frame costs as much as the scene), or under 1 % where half of that is less, so that a busy
# machine, which makes both dearer, does not tip the balance.
rest=$(awk -v r="$running_cpu" 'BEGIN { q = r / 2; printf "%.1f", (q > 1 ? q : 1) }')
echo "running: $running_cpu % of a core while steering; at rest means under $rest %"
echo "title: $title_cpu % of a core over 3 s"
below "$title_cpu" "$rest" || fail "the title uses $title_cpu % of a core, the running scene $running_cpu %"
echo "paused: $paused_cpu % of a core over 3 s"
below "$paused_cpu" "$rest" || fail "the pause uses $paused_cpu % of a core, the running scene $running_cpu %"

# The screenshots are looked at only now: that work would have taken frames from the scene's rate.
judge title title
judge sea running 300000
judge still paused1 paused2
judge moved paused2 resumed

report=$(report_line run)
echo "report: $report"
frames=${report%% *}
rate=$(awk -v f="$frames" -v a="$run_start" -v b="$run_end" -v p="$pause_start" -v q="$pause_end" \
  'BEGIN { printf "%.1f", f / ((b - a) - (q - p)) }')
echo "running rate: $rate frames a second"
awk -v r="$rate" 'BEGIN { exit !(r >= 55 && r <= 65) }' || fail "the scene ran at $rate frames a second, not 55-65"

[ -s "$work/run/audio.raw" ] || fail "no audio output was written"
peak=$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/run/audio.raw" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')
echo "audio: peak $peak"
awk -v p="$peak" 'BEGIN { exit !(p > 0.01) }' || fail "the audio output is silent"
echo "PASS"
