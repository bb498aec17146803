#!/usr/bin/env bash
# wakeups.sh BUILD_DIR -- the system calls a frame costs at 60 frames a second, under Xvfb: the demo's
# scene (its default path, started with F1 as present.sh starts it) beside the floor program
# (bench/present_floor.cpp) at the same size, in a 640x480 window and at 1920x1080 full screen
# (WAKEUP_SIZES names others). Each round runs the two in turn, the floor first in odd rounds and
# the demo first in even ones, WAKEUP_REPS rounds (3): once a program runs, strace follows every
# thread of it for WAKEUP_SECONDS (3) while frame_count counts the frames that reached the screen,
# and each kind of call is divided by those frames: the sleeps (nanosleep, clock_nanosleep), the
# polls (poll, ppoll, select, pselect6, epoll_wait, epoll_pwait), the reads of the X connection
# (recvmsg, recvfrom), the futex calls, and every call; the first three are given for the main
# thread alone as well. Medians of the rounds with their range (bench/support/summary.awk); the
# demo's figure over the floor's is taken in each round. strace slows each call, not their count.
# A measurement, not a test: it fails only when something could not be run.
set -u
build=$(cd "${1:?usage: wakeups.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
reps=${WAKEUP_REPS:-3}
seconds=${WAKEUP_SECONDS:-3}
work=$(mktemp -d)
xvfb_pid=""
demo_pid=""
fail() {
  echo "wakeups.sh: $*" >&2
  exit 1
}
. "$here/../tests/support/xtest.sh"
. "$here/support/screen.sh"
trap cleanup EXIT

for tool in Xvfb xdotool strace; do command -v "$tool" >/dev/null || fail "$tool is not installed"; done
for program in demo present_floor title_time frame_count; do
  [ -x "$build/$program" ] || fail "no $program in $build"
done
mkdir -p "$work/game" && cp "$build"/game/* "$work/game"/

# trace PID: follows every thread of PID for the time given while counting the frames shown; prints
# "frames sleeps polls reads futexes calls main_sleeps main_polls main_reads", the counts a frame.
trace() {
  local frames
  rm -f "$work/trace.txt"
  timeout -s INT "$seconds" strace -f -qq -o "$work/trace.txt" -p "$1" 2>/dev/null &
  local strace_pid=$!
  frames=$("$build/frame_count" "$seconds")
  wait "$strace_pid" 2>/dev/null
  awk -v f="$frames" -v main="$1" '
    / resumed>/ || / exited with / || /^[0-9]+ \+\+\+/ || /^[0-9]+ ---/ { next }
    {
      tid = $1; call = $2; sub(/\(.*/, "", call)
      kind = ""
      if (call == "nanosleep" || call == "clock_nanosleep") kind = "sleep"
      else if (call ~ /^(poll|ppoll|select|pselect6|epoll_wait|epoll_pwait)$/) kind = "poll"
      else if (call == "recvmsg" || call == "recvfrom") kind = "read"
      else if (call == "futex") kind = "futex"
      calls++
      if (kind != "") { n[kind]++; if (tid == main) m[kind]++ }
    }
    END {
      if (f <= 0) { print 0; exit }
      printf "%d %.2f %.2f %.2f %.2f %.2f %.2f %.2f %.2f\n", f, n["sleep"] / f, n["poll"] / f, n["read"] / f,
        n["futex"] / f, calls / f, m["sleep"] / f, m["poll"] / f, m["read"] / f
    }' "$work/trace.txt"
}

run_demo() {
  local line
  line=$(cd "$work/game" && env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SEAGAME_WINDOWED="$1" \
    "$build/title_time" "$build/demo" 2>/dev/null)
  demo_pid=${line#* }
  sleep 0.5
  xdotool key F1
  sleep 1
  trace "$demo_pid"
  kill -9 "$demo_pid"
  wait "$demo_pid" 2>/dev/null
  demo_pid=""
}

run_floor() {
  "$build/present_floor" "$1" "$2" $((seconds + 3)) "$3" "$work/game" >/dev/null &
  local pid=$!
  sleep 1
  trace "$pid"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

# A count a frame can be 0 (no futex call at all): that is a value here, not a round that failed.
summary() { printf '%s\n' "${@:2}" | awk -v f="$1" -v zero=1 -f "$here/support/summary.awk"; }

echo "$reps rounds of ${seconds} s, the floor and the demo in turn, the order alternated; calls per frame shown"
names=(sleeps polls "X reads" futexes "all calls" "main sleeps" "main polls" "main X reads")
for size in ${WAKEUP_SIZES:-640x480:window 1920x1080}; do
  bench_screen "$size"
  declare -A demo=() floor=() ratio=()
  for round in $(seq "$reps"); do
    if [ $((round % 2)) = 1 ]; then
      read -ra f <<<"$(run_floor "$width" "$height" "$mode")"
      read -ra d <<<"$(run_demo "$windowed")"
    else
      read -ra d <<<"$(run_demo "$windowed")"
      read -ra f <<<"$(run_floor "$width" "$height" "$mode")"
    fi
    for i in "${!names[@]}"; do
      demo[$i]+="${d[$((i + 1))]:-none} "
      floor[$i]+="${f[$((i + 1))]:-none} "
      ratio[$i]+="$(awk -v a="${d[$((i + 1))]:-0}" -v b="${f[$((i + 1))]:-0}" \
        'BEGIN { if (a > 0 && b > 0) printf "%.3f", a / b; else printf "none" }') "
    done
  done
  echo "$label:"
  printf '  %-14s %20s %20s %22s\n' "per frame" "demo" "floor" "ratio"
  for i in "${!names[@]}"; do
    # shellcheck disable=SC2086
    printf '  %-14s %20s %20s %21sx\n' "${names[$i]}" "$(summary %.2f ${demo[$i]})" "$(summary %.2f ${floor[$i]})" \
      "$(summary %.2f ${ratio[$i]})"
  done
  unset demo floor ratio
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
done
