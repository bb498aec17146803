#!/usr/bin/env bash
# title_time.sh BUILD_DIR -- the time from exec to the title on screen (bench/title_time.cpp), under
# Xvfb at 1920x1080 and 3840x2160, on the default path, SEAGAME_RENDER=software and =gpu, beside the
# floor program (bench/title_floor.cpp: a minimal X11 program's first frame of the screen's size).
# TITLE_RUNS rounds (default 5), each running every contender once in turn, so that a machine's
# drift spreads over all of them; prints each one's median and range, and the median and range of
# its ratio to the floor's time of the same round (bench/support/summary.awk).
# A measurement, not a test: it fails only when something could not be run.
set -u
build=$(cd "${1:?usage: title_time.sh BUILD_DIR}" && pwd)
runs=${TITLE_RUNS:-5}
work=$(mktemp -d)
xvfb_pid=""
demo_pid=""
fail() {
  echo "title_time.sh: $*" >&2
  exit 1
}
. "$(dirname "$0")/../tests/support/xtest.sh"
trap cleanup EXIT

command -v Xvfb >/dev/null || fail "Xvfb is not installed"
for program in demo title_time title_floor; do [ -x "$build/$program" ] || fail "no $program in $build"; done
mkdir -p "$work/game" && cp "$build"/game/* "$work/game"/

# once RENDER|floor: the milliseconds to the title of one run, its program ended after.
once() {
  local line
  if [ "$1" = floor ]; then
    line=$("$build/title_time" "$build/title_floor")
  else
    line=$(cd "$work/game" && env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SEAGAME_RENDER="$1" \
      "$build/title_time" "$build/demo" 2>/dev/null)
  fi
  demo_pid=${line#* }
  kill -9 "$demo_pid" 2>/dev/null
  # Until the X server has taken its window away, the next run would find this one's title.
  while kill -0 "$demo_pid" 2>/dev/null; do sleep 0.05; done
  demo_pid=""
  sleep 0.5
  echo "${line% *}"
}

summary() { printf '%s\n' "${@:2}" | awk -v f="$1" -f "$(dirname "$0")/support/summary.awk"; }

printf '%-10s %-9s %18s %22s  %s\n' "screen" "path" "ms" "ratio" "runs (ms)"
for geometry in 1920x1080 3840x2160; do
  start_xvfb "${geometry}x24"
  declare -A times=() ratios=()
  for _ in $(seq "$runs"); do
    floor=""
    for who in floor "" software gpu; do
      t=$(once "$who")
      [ "$who" = floor ] && floor=$t
      times[${who:-default}]+="$t "
      ratios[${who:-default}]+="$(awk -v t="$t" -v f="$floor" 'BEGIN { if (t + 0 > 0 && f + 0 > 0) printf "%.3f", t / f; else printf "none" }') "
    done
  done
  for who in floor default software gpu; do
    # shellcheck disable=SC2086
    printf '%-10s %-9s %18s %21sx  %s\n' "$geometry" "$who" "$(summary %.1f ${times[$who]})" \
      "$(summary %.2f ${ratios[$who]})" "${times[$who]}"
  done
  unset times ratios
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
done
