#!/usr/bin/env bash
# nodisplay_window.sh BUILD_DIR -- the demo started with no display at all: it refuses in one line
# ("sea-scroll: no display: ...") and a non-zero status, within 3 s.
. "$(dirname "$0")/support/demo.sh"

start=$(now)
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$build/demo" >"$work/nodisplay.out" 2>"$work/nodisplay.err" </dev/null &
nodisplay=$!
for _ in $(seq 30); do kill -0 $nodisplay 2>/dev/null || break; sleep 0.1; done
kill -0 $nodisplay 2>/dev/null && { kill -9 $nodisplay; fail "without a display the demo was still running after 3 s"; }
wait $nodisplay
status=$?
[ "$status" -ne 0 ] || fail "without a display the demo exited with status 0"
[ "$(wc -l <"$work/nodisplay.err")" -eq 1 ] && grep -q '^sea-scroll: no display: ' "$work/nodisplay.err" ||
  fail "without a display, not the one line: $(cat "$work/nodisplay.err")"
echo "no display: status $status in $(awk -v a="$start" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }') s: $(cat "$work/nodisplay.err")"
echo "PASS"
