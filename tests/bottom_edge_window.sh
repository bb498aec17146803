#!/usr/bin/env bash
# bottom_edge_window.sh BUILD_DIR -- the ship steered down until the screen's bottom edge cuts it,
# in a real window under Xvfb, full screen at 640 by 480: paused there, the screenshot is exactly a
# frame of the running scene with the ship low on the screen (tools/scenecheck scene), however
# little of it shows.
. "$(dirname "$0")/support/demo.sh"

start_xvfb 640x480x24
xdotool mousemove 320 240
start_demo bottom
demo_window >/dev/null
sleep 1.5
demo_window >/dev/null
xdotool key F1
sleep 0.3
# Down in short presses, the ship judged after each while it stands still, until its top is below
# 380 (of its 290 rows, at most 100 on the screen). A press of a quarter of a second moves it
# about 30 pixels (2 a frame), so it stops well above the edge.
low="" line=""
for _ in $(seq 40); do
  xdotool keydown Down
  sleep 0.25
  xdotool keyup Down
  sleep 0.1
  import -window root -depth 8 "$work/now.ppm" 2>/dev/null || continue
  line=$(cd "$work/bottom" && "$build/scenecheck" scene "$work/now.ppm" | tail -1)
  y=$(awk '{ for (i = 1; i < NF; i++) if ($i == "ship") print $(i + 2) }' <<<"$line")
  [ -n "$y" ] && [ "$y" -ge 380 ] && { low=$y; break; }
done
[ -n "$low" ] || fail "the ship was not seen below y 380 after Down was pressed: ${line:-no judged screenshot}"
xdotool key F5
sleep 0.5
import -window root -depth 8 "$out/paused.ppm" || fail "no screenshot"
line=$(cd "$work/bottom" && "$build/scenecheck" scene "$out/paused.ppm" | tail -1)
[ "${line##* }" = 0 ] || fail "paused with the ship cut by the bottom edge, not a frame of the scene: $line"
read -r y seen <<<"$(awk '{ for (i = 1; i < NF; i++) if ($i == "ship") print $(i + 2), $(i + 3) }' <<<"$line")"
[ "$seen" = seen ] && [ "$y" -ge 380 ] && [ "$y" -lt 480 ] ||
  fail "the ship is not cut by the bottom edge in the paused frame: $line"
echo "paused at the bottom edge: $line"
xdotool key Escape
box=$(wait_box "Frame Rate")
[ -n "$box" ] || fail "no report box after Escape$(why_no_box "$work/bottom")"
dismiss "$box"
wait_exit 10
[ "${status:-}" = 0 ] || fail "exit status ${status:-none}"
demo_pid=""
echo "PASS"
