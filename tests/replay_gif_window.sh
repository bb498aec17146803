#!/usr/bin/env bash
# replay_gif_window.sh BUILD_DIR -- the kept session made into a GIF in a real window, by
# --timedemo FILE --gif OUT and by --play FILE --gif OUT: each is, byte for byte, the GIF the test
# host writes of the same replay (build/replaycheck FILE --gif OUT), which holds every frame it was
# shown (capture_test); the report's box, answered from the file, leaves no trace. A damaged
# recording is refused in one line with status 2, and nothing is written under the name or beside it.
# Flotsam's kept recording (its README's picture) plays back too.
. "$(dirname "$0")/support/demo.sh"
[ -x "$build/replaycheck" ] || fail "no replaycheck in $build"
session="$(cd "$(dirname "$0")" && pwd)/recordings/session.rec"

dir="$work/gifs"
mkdir -p "$dir" && cp "$build"/game/* "$dir"/
(cd "$dir" && "$build/replaycheck" "$session" --gif "$work/host.gif" >"$work/host.out" 2>"$work/host.err") ||
  fail "the test host's replay: $(cat "$work/host.out" "$work/host.err")"
frames=$(sed -nE 's/^replay: every frame matched \(([0-9]+) frames\)$/\1/p' "$work/host.out")
[ -n "$frames" ] || fail "the test host's replay did not match: $(cat "$work/host.out")"
[ "$(identify "$work/host.gif" | wc -l)" -eq "$frames" ] || fail "the test host's GIF does not hold $frames frames"
seconds=$(identify -format '%T\n' "$work/host.gif" | awk '{ s += $1 } END { printf "%.2f", s / 100 }')
echo "the test host: $frames frames, $seconds s, $(stat -c %s "$work/host.gif") bytes"

start_xvfb 1024x768x24
for mode in timedemo play; do
  (cd "$dir" && env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SEAGAME_WINDOWED=1 "$build/demo" --$mode "$session" \
    --gif "$work/$mode.gif" >"$work/$mode.out" 2>"$work/$mode.err") ||
    fail "--$mode --gif: status $?: $(cat "$work/$mode.out" "$work/$mode.err")"
  grep -qx "replay: every frame matched ($frames frames)" "$work/$mode.out" || fail "--$mode: $(cat "$work/$mode.out")"
  cmp -s "$work/host.gif" "$work/$mode.gif" || fail "--$mode --gif wrote another GIF than the test host's"
  echo "--$mode --gif: the test host's GIF, byte for byte"
done

# Flotsam's kept recording, from which its README's picture is made, still plays back.
mkdir -p "$work/flotsam" && cp "$build"/flotsam/* "$work/flotsam"/
(cd "$work/flotsam" && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ./flotsam --timedemo "$(dirname "$session")/flotsam.rec" \
  >"$work/flotsam.out" 2>&1)
grep -q "^replay: every frame matched" "$work/flotsam.out" || fail "Flotsam's kept recording: $(cat "$work/flotsam.out")"
echo "Flotsam's kept recording: $(grep '^replay: ' "$work/flotsam.out")"

head -c 1000 "$session" >"$work/cut.rec"
mkdir -p "$work/out"
(cd "$dir" && env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$build/demo" --timedemo "$work/cut.rec" \
  --gif "$work/out/cut.gif" >"$work/cut.out" 2>"$work/cut.err")
status=$?
[ "$status" -eq 2 ] || fail "a damaged recording: status $status"
[ "$(wc -l <"$work/cut.err")" -eq 1 ] && grep -q "^sea-scroll: .*cut.rec: " "$work/cut.err" ||
  fail "a damaged recording, not one line: $(cat "$work/cut.err")"
[ -z "$(ls -A "$work/out")" ] || fail "a damaged recording left $(ls -A "$work/out")"
echo "a damaged recording: status 2, $(cat "$work/cut.err"), no file"
echo "PASS"
