#!/usr/bin/env bash
# timedemo.sh BUILD_DIR -- the present path's throughput, under Xvfb: the demo's timedemo of the kept
# session (tests/recordings/session.rec) in a 640x480 window and at 1920x1080 and 3840x2160 full
# screen, beside the floor program (bench/present_floor.cpp) unpaced, which puts the next frame as
# soon as one of its two images is free, over as many frames as the session has (198: its
# TIMEDEMO_FLOOR_SECONDS, 3.3, at 60 a second), since on a shared machine a longer run meets
# other load than a short one does. Each round runs the two in
# turn, the floor first in odd rounds and the demo first in even ones, TIMEDEMO_REPS rounds (9);
# TIMEDEMO_SIZES names fewer screens. For each it prints the frames a second (the timedemo's own
# figure; the floor's frames whose put the server completed, over its time), and the X server's CPU
# over every thread (/proc/PID/task/*/schedstat) from the program's start to its end divided by
# the frames it put: the server's cost per frame, its start of the window included (a few frames'
# worth against the hundreds of a run). Ratios are taken in each round, demo over floor, and
# summed up with bench/support/summary.awk: "median (lowest-highest)".
# A measurement, not a test: it fails only when something could not be run.
set -u
build=$(cd "${1:?usage: timedemo.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
reps=${TIMEDEMO_REPS:-9}
floor_seconds=${TIMEDEMO_FLOOR_SECONDS:-3.3}
session=${TIMEDEMO_SESSION:-$here/../tests/recordings/session.rec}
work=$(mktemp -d)
xvfb_pid=""
# shellcheck disable=SC2034 # read by cleanup (tests/support/xtest.sh)
demo_pid=""
fail() {
  echo "timedemo.sh: $*" >&2
  exit 1
}
. "$here/../tests/support/xtest.sh"
. "$here/support/screen.sh"
trap cleanup EXIT

command -v Xvfb >/dev/null || fail "Xvfb is not installed"
for program in demo present_floor; do [ -x "$build/$program" ] || fail "no $program in $build"; done
[ -f "$session" ] || fail "no recording $session"
mkdir -p "$work/game" && cp "$build"/game/* "$work/game"/ && cp "$session" "$work/session.rec"

# CPU time of every thread of a process so far, in nanoseconds (printed whole: awk's %d stops at 2^31).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ t += $1 } END { printf "%.0f", t }'; }

# run_demo WINDOWED: prints "frames_a_second x_server_us_per_frame".
run_demo() {
  local before after line
  before=$(cpu_ns "$xvfb_pid")
  line=$(cd "$work/game" && env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SEAGAME_WINDOWED="$1" \
    "$build/demo" --timedemo "$work/session.rec" 2>&1 | grep -E '^[0-9]+ Frames for .* FPS\.$' | tail -1)
  after=$(cpu_ns "$xvfb_pid")
  # "N Frames for S Seconds = F FPS."
  awk -v l="$line" -v a="$before" -v b="$after" 'BEGIN {
    split(l, w, " "); f = w[1]; fps = w[7]
    printf "%s %.1f", (fps + 0 > 0 ? fps : "none"), (f > 0 ? (b - a) / 1000 / f : 0) }'
}

# run_floor WIDTH HEIGHT MODE: prints "frames_a_second x_server_us_per_frame".
run_floor() {
  local before after line=""
  for _ in 1 2 3; do
    before=$(cpu_ns "$xvfb_pid")
    line=$("$build/present_floor" "$1" "$2" "$floor_seconds" "$3" "$work/game" unpaced)
    after=$(cpu_ns "$xvfb_pid")
    # "U us a frame over N frames, F frames a second"
    [ -n "$line" ] && break
    sleep 0.5
  done
  [ -n "$line" ] || fail "the floor program did not run at $1x$2"
  awk -v l="$line" -v a="$before" -v b="$after" 'BEGIN {
    split(l, w, " "); f = w[6]; fps = w[8]
    printf "%s %.1f", fps, (f > 0 ? (b - a) / 1000 / f : 0) }'
}

summary() { printf '%s\n' "${@:2}" | awk -v f="$1" -f "$here/support/summary.awk"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a + 0 > 0 && b + 0 > 0) printf "%.3f", a / b; else printf "none" }'; }

echo "$reps rounds, the floor (unpaced, ${floor_seconds} s of frames) and the demo's timedemo in turn, the order alternated"
printf '%-22s %20s %20s %18s %18s %18s %18s\n' "screen" "demo fps" "floor fps" "fps ratio" "X us/frame demo" \
  "X us/frame floor" "X ratio"
for size in ${TIMEDEMO_SIZES:-640x480:window 1920x1080 3840x2160}; do
  bench_screen "$size"
  dfps=() ffps=() dx=() fx=() rfps=() rx=()
  for round in $(seq "$reps"); do
    if [ $((round % 2)) = 1 ]; then
      read -r f_fps f_x <<<"$(run_floor "$width" "$height" "$mode")" || exit 1
      read -r d_fps d_x <<<"$(run_demo "$windowed")"
    else
      read -r d_fps d_x <<<"$(run_demo "$windowed")"
      read -r f_fps f_x <<<"$(run_floor "$width" "$height" "$mode")" || exit 1
    fi
    dfps+=("$d_fps") ffps+=("$f_fps") dx+=("$d_x") fx+=("$f_x")
    rfps+=("$(ratio "$d_fps" "$f_fps")") rx+=("$(ratio "$d_x" "$f_x")")
  done
  printf '%-22s %20s %20s %17sx %18s %18s %17sx\n' "$label" "$(summary %.0f "${dfps[@]}")" \
    "$(summary %.0f "${ffps[@]}")" "$(summary %.2f "${rfps[@]}")" "$(summary %.0f "${dx[@]}")" \
    "$(summary %.0f "${fx[@]}")" "$(summary %.2f "${rx[@]}")"
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
done
