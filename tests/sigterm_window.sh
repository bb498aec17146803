#!/usr/bin/env bash
# sigterm_window.sh BUILD_DIR -- SIGTERM while a box is up with more to come (five missing sounds):
# that one box stays until it is answered, no other follows, the program then ends, and the boxes
# not shown still reach standard error.
. "$(dirname "$0")/support/demo.sh"

start_xvfb 1280x1024x24
mkdir -p "$work/term" && cp "$build"/game/*.bmp "$work/term"/
printf 'gone1.wav\ngone2.wav\ngone3.wav\ngone4.wav\ngone5.wav\n' >"$work/term/sounds.txt"
run_in "$work/term" SEAGAME_WINDOWED=1 "$build/demo"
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
no_other_box() { [ "$(boxes | wc -l)" -eq 0 ] || fail "another box after SIGTERM: $(boxes | tr '\n' ',')"; }
wait_exit 5 no_other_box
[ -n "$status" ] || fail "the demo went on after SIGTERM and its box"
lines=$(grep -c "^sea-scroll: Couldn't open WAV file!: gone[0-9]\.wav: missing; " "$work/term/stderr.txt")
[ "$lines" -ge 2 ] || fail "the boxes not shown after SIGTERM left no lines on standard error"
echo "SIGTERM: one box ('$first'), then exit $status; $lines box lines on standard error"
echo "PASS"
