#!/usr/bin/env bash
# present.sh BUILD_DIR -- the present path's cost, under Xvfb: the demo's CPU per running frame at
# 640x480 in a window and at 1024x768, 1920x1080 and 3840x2160 full screen, on each path (forced,
# and as the machine chooses), beside the floor program (bench/present_floor.cpp) showing the
# same letterboxed picture at the same rate in the same run, as a ratio; with the demo's memory,
# its threads and the time from exec to the title on screen (bench/title_time.cpp).
# A measurement, not a test: it prints figures and fails only when something could not be run.
set -u
build=$(cd "${1:?usage: present.sh BUILD_DIR}" && pwd)
seconds=${PRESENT_SECONDS:-4}
work=$(mktemp -d)
xvfb_pid=""
demo_pid=""
fail() {
  echo "present.sh: $*" >&2
  exit 1
}
. "$(dirname "$0")/../tests/support/xtest.sh"
trap cleanup EXIT

for tool in Xvfb xdotool; do command -v "$tool" >/dev/null || fail "$tool is not installed"; done
for program in demo present_floor title_time; do [ -x "$build/$program" ] || fail "no $program in $build"; done
mkdir -p "$work/game" && cp "$build"/game/* "$work/game"/

# CPU time of every thread of a process so far, in nanoseconds (printed whole: awk's %d stops at 2^31).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ t += $1 } END { printf "%.0f", t }'; }

# run_demo RENDER WINDOWED: prints "title_ms cpu_us_per_frame rss_kb threads".
run_demo() {
  local render=$1 windowed=$2 line title before after
  line=$(cd "$work/game" && env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SEAGAME_RENDER="$render" \
    SEAGAME_WINDOWED="$windowed" "$build/title_time" "$build/demo" 2>/dev/null)
  title=${line% *}
  demo_pid=${line#* }
  sleep 0.5
  xdotool key F1
  sleep 1
  before=$(cpu_ns "$demo_pid")
  sleep "$seconds"
  after=$(cpu_ns "$demo_pid")
  local rss threads
  rss=$(awk '/^VmHWM:/ { print $2 }' /proc/"$demo_pid"/status)
  threads=$(awk '/^Threads:/ { print $2 }' /proc/"$demo_pid"/status)
  kill -9 "$demo_pid"
  wait "$demo_pid" 2>/dev/null
  demo_pid=""
  awk -v t="$title" -v a="$before" -v b="$after" -v s="$seconds" -v r="$rss" -v n="$threads" \
    'BEGIN { printf "%s %.1f %d %d", t, (b - a) / 1000 / (s * 60), r, n }'
}

printf '%-22s %-9s %9s %9s %7s %9s %8s %s\n' "screen" "path" "us/frame" "floor us" "ratio" "MB" "threads" "title ms"
for size in 640x480:window 1024x768 1920x1080 3840x2160; do
  geometry=${size%%:*}
  width=${geometry%x*}
  height=${geometry#*x}
  windowed=0
  screen=$geometry
  label="$geometry full screen"
  if [ "${size#*:}" = window ]; then
    windowed=1
    screen=1280x1024
    label="$geometry window"
  fi
  start_xvfb "${screen}x24"
  xdotool mousemove $((${screen%x*} / 2)) $((${screen#*x} / 2))
  floor=$("$build/present_floor" "$width" "$height" "$seconds" $([ $windowed = 1 ] && echo window) | awk '{ print $1 }')
  for render in "" software gpu; do
    read -r title us rss threads <<<"$(run_demo "$render" "$windowed")"
    awk -v l="$label" -v p="${render:-chosen}" -v u="$us" -v f="$floor" -v r="$rss" -v n="$threads" -v t="$title" \
      'BEGIN { printf "%-22s %-9s %9.1f %9.1f %6.2fx %9.1f %8d %s\n", l, p, u, f, u / f, r / 1024, n, t }'
  done
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
done
