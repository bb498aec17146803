#!/usr/bin/env bash
# present.sh BUILD_DIR -- the present path's cost, under Xvfb: the demo's CPU per frame it showed at
# 640x480 in a window and at 1024x768, 1920x1080 and 3840x2160 full screen, on each path (forced,
# and as the machine chooses), beside the floor program (bench/present_floor.cpp) drawing the same
# scene and showing the same letterboxed picture at the same rate, run in turn with the demo,
# PRESENT_REPS rounds (5), the floor first in odd rounds and last in even ones; with the demo's
# memory, its threads, the time from exec to the title on screen beside the floor's first frame
# (bench/title_time.cpp), and at 1920x1080 the time from a key to the picture beside the floor's
# (bench/key_time.cpp). PRESENT_PATHS names fewer paths (for
# example chosen). bench/README.md says how each is measured.
# A measurement, not a test: it prints figures and fails only when something could not be run.
set -u
build=$(cd "${1:?usage: present.sh BUILD_DIR}" && pwd)
seconds=${PRESENT_SECONDS:-4}
reps=${PRESENT_REPS:-5}
# The demo's paths run in each round: as the machine chooses, and each forced.
paths=${PRESENT_PATHS:-chosen software gpu}
presses=${PRESENT_PRESSES:-40}
work=$(mktemp -d)
xvfb_pid=""
demo_pid=""
fail() {
  echo "present.sh: $*" >&2
  exit 1
}
. "$(dirname "$0")/../tests/support/xtest.sh"
. "$(dirname "$0")/support/screen.sh"
trap cleanup EXIT

for tool in Xvfb xdotool; do command -v "$tool" >/dev/null || fail "$tool is not installed"; done
for program in demo present_floor title_time frame_count key_time; do
  [ -x "$build/$program" ] || fail "no $program in $build"
done
mkdir -p "$work/game" && cp "$build"/game/* "$work/game"/

# CPU time of every thread of a process so far, in nanoseconds (printed whole: awk's %d stops at 2^31).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ t += $1 } END { printf "%.0f", t }'; }

# start_demo RENDER WINDOWED: starts the demo, waits for its title and starts the scene; sets
# demo_pid and title (ms from exec to the title on screen).
start_demo() {
  local line
  line=$(cd "$work/game" && env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SEAGAME_RENDER="$1" \
    SEAGAME_WINDOWED="$2" "$build/title_time" "$build/demo" 2>/dev/null)
  title=${line% *}
  demo_pid=${line#* }
  sleep 0.5
  xdotool key F1
  sleep 1
}

stop_demo() {
  kill -9 "$demo_pid"
  wait "$demo_pid" 2>/dev/null
  demo_pid=""
}

# run_demo RENDER WINDOWED: prints "title_ms cpu_us_per_frame_shown rss_kb threads frames
# x_server_us_per_frame_shown".
run_demo() {
  local before after xbefore xafter frames rss threads
  start_demo "$1" "$2"
  before=$(cpu_ns "$demo_pid")
  xbefore=$(cpu_ns "$xvfb_pid")
  frames=$("$build/frame_count" "$seconds")
  xafter=$(cpu_ns "$xvfb_pid")
  after=$(cpu_ns "$demo_pid")
  rss=$(awk '/^VmHWM:/ { print $2 }' /proc/"$demo_pid"/status)
  threads=$(awk '/^Threads:/ { print $2 }' /proc/"$demo_pid"/status)
  stop_demo
  awk -v t="$title" -v a="$before" -v b="$after" -v f="$frames" -v r="$rss" -v n="$threads" \
    -v xa="$xbefore" -v xb="$xafter" 'BEGIN { printf "%s %.1f %d %d %d %.1f", t, (f > 0 ? (b - a) / 1000 / f : 0),
      r, n, f, (f > 0 ? (xb - xa) / 1000 / f : 0) }'
}

# run_floor WIDTH HEIGHT MODE: the floor's CPU per frame shown and the X server's, read as the
# demo's are: once it has run as long as the demo runs before its figures are read, over the frames
# that frame_count counts, the same seconds of both; a run that could not reach the X server (seen
# once in a while just after another's server went away) is tried again.
run_floor() {
  local line="" before after xbefore xafter frames pid
  for _ in 1 2 3; do
    "$build/present_floor" "$1" "$2" $((seconds + 4)) "$3" "$work/game" >/dev/null 2>&1 &
    pid=$!
    sleep 1.5
    if kill -0 "$pid" 2>/dev/null; then
      before=$(cpu_ns "$pid")
      xbefore=$(cpu_ns "$xvfb_pid")
      frames=$("$build/frame_count" "$seconds")
      xafter=$(cpu_ns "$xvfb_pid")
      after=$(cpu_ns "$pid")
      line=$(awk -v a="$before" -v b="$after" -v xa="$xbefore" -v xb="$xafter" -v f="$frames" \
        'BEGIN { if (f > 0 && b > a) printf "%.1f %.1f", (b - a) / 1000 / f, (xb - xa) / 1000 / f }')
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    [ -n "$line" ] && break
    sleep 0.5
  done
  [ -n "$line" ] || fail "the floor program did not run at $1x$2"
  echo "$line"
}

# The floor's time from exec to its first frame on screen, for start_to_title beside the demo's.
floor_first_frame() {
  local line pid
  line=$("$build/title_time" --any "$build/present_floor" "$1" "$2" 1 full "$work/game")
  pid=${line#* }
  wait_pid "$pid"
  echo "${line% *}"
}
wait_pid() { while kill -0 "$1" 2>/dev/null; do sleep 0.1; done; }

# summary FORMAT VALUES...: "median (lowest-highest)" of the values, each printed with FORMAT, by
# the benchmarks' one median (bench/support/summary.awk); a round that measured nothing (no title
# within 10 s, no frame counted: "none" or 0) is left out and counted after a slash.
summary() { printf '%s\n' "${@:2}" | awk -v f="$1" -f "$(dirname "$0")/support/summary.awk"; }
# percentile P VALUES...: the value at or above P per cent of the values.
percentile() { printf '%s\n' "${@:2}" | awk -v p="$1" -v f=%.1f -f "$(dirname "$0")/support/summary.awk"; }

echo "$reps rounds of ${seconds} s each, the floor and the demo's paths in turn, the order alternated; cost is CPU per frame shown"
printf '%-22s %-9s %18s %18s %22s %18s %18s %22s %7s %8s %16s %16s\n' "screen" "path" "us/frame" "floor us" "ratio" \
  "X us/frame" "X floor us" "X ratio" "MB" "threads" "title ms" "floor first ms"
for size in ${PRESENT_SIZES:-640x480:window 1024x768 1920x1080 3840x2160}; do
  bench_screen "$size"
  declare -A us=() ratio=() titles=() mb=() threads=() xus=() xratio=()
  floors=() xfloors=() firsts=()
  for round in $(seq "$reps"); do
    # The floor runs first in odd rounds and after the demo's paths in even ones, so that a load on
    # the machine that grows or fades over a round meets both sides alike over the rounds.
    if [ $((round % 2)) = 1 ]; then
      read -r floor xfloor <<<"$(run_floor "$width" "$height" "$mode")" || exit 1
      order=$paths
    else
      # shellcheck disable=SC2086
      order=$(printf '%s\n' $paths | tac | tr '\n' ' ')
    fi
    [ $windowed = 0 ] && firsts+=("$(floor_first_frame "$width" "$height")")
    declare -A got=()
    for render in $order; do
      got[$render]=$(run_demo "${render#chosen}" "$windowed")
    done
    if [ $((round % 2)) = 0 ]; then
      read -r floor xfloor <<<"$(run_floor "$width" "$height" "$mode")" || exit 1
    fi
    floors+=("$floor")
    xfloors+=("$xfloor")
    for render in $paths; do
      read -r t u r n _ x <<<"${got[$render]}"
      us[$render]+="$u "
      xus[$render]+="$x "
      xratio[$render]+="$(awk -v u="$x" -v f="$xfloor" 'BEGIN { if (u > 0 && f > 0) printf "%.3f", u / f; else printf "none" }') "
      ratio[$render]+="$(awk -v u="$u" -v f="$floor" 'BEGIN { printf "%.3f", u / f }') "
      titles[$render]+="$t "
      mb[$render]=$(awk -v r="$r" 'BEGIN { printf "%.1f", r / 1024 }')
      threads[$render]=$n
    done
  done
  for render in $paths; do
    # shellcheck disable=SC2086
    printf '%-22s %-9s %18s %18s %21sx %18s %18s %21sx %7s %8s %16s %16s\n' "$label" "$render" \
      "$(summary %.1f ${us[$render]})" "$(summary %.1f "${floors[@]}")" "$(summary %.2f ${ratio[$render]})" \
      "$(summary %.0f ${xus[$render]})" "$(summary %.0f "${xfloors[@]}")" "$(summary %.2f ${xratio[$render]})" \
      "${mb[$render]}" "${threads[$render]}" \
      "$(summary %d ${titles[$render]})" "$([ $windowed = 0 ] && summary %d "${firsts[@]}" || echo -)"
  done
  if [ "$geometry" = 1920x1080 ]; then
    declare -A samples=() medians=() missed=()
    for _ in $(seq "$reps"); do
      "$build/present_floor" "$width" "$height" 600 full "$work/game" >/dev/null &
      floor_pid=$!
      sleep 0.5
      read -r _ never waits <<<"$("$build/key_time" "$work/game" "$presses")"
      kill "$floor_pid"
      wait "$floor_pid" 2>/dev/null
      samples[floor]+="$waits "
      medians[floor]+="$(summary %.2f $waits | cut -d' ' -f1) "
      missed[floor]=$((${missed[floor]:-0} + never))
      for render in chosen gpu; do
        start_demo "${render#chosen}" 0
        read -r _ never waits <<<"$("$build/key_time" "$work/game" "$presses")"
        stop_demo
        samples[$render]+="$waits "
        medians[$render]+="$(summary %.2f $waits | cut -d' ' -f1) "
        missed[$render]=$((${missed[$render]:-0} + never))
      done
    done
    echo "key to picture at 1920x1080, $reps runs of $presses presses each (ms: the median of the runs' medians"
    echo "and their range; the 90th percentile of every press):"
    for who in floor chosen gpu; do
      # shellcheck disable=SC2086
      printf '  %-8s median %18s   p90 %6s   (%d presses shown, %d never)\n' "$who" "$(summary %.1f ${medians[$who]})" \
        "$(percentile 90 ${samples[$who]})" "$(wc -w <<<"${samples[$who]}")" "${missed[$who]}"
    done
    unset samples medians missed
  fi
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
done
