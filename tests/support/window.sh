# window.sh -- what every real-window test shares, sourced as `. window.sh BUILD_DIR [VARIANT]`
# before its scenario: the build (build), the variant (variant), the folder its screenshots are
# left in (out, BUILD_DIR/window-test/NAME, NAME the script's with its variant), its scratch folder
# (work, removed at the end), the failure that says what failed with the output of every program
# it ran (each into DIR/stdout.txt and DIR/stderr.txt under work), the skip, the tools and built
# files checked, the program started and its window waited for, keys held, and the cleanup that
# ends whatever the test started (at_exit adds to it). The X server, the boxes, the program's end,
# the screenshots and their judge are in xtest.sh beside it, sourced here. A test sets usage
# before sourcing for a usage line of its own.
set -u
[ -n "${1:-}" ] || { echo "${usage:-usage: $(basename "$0") BUILD_DIR [VARIANT]}" >&2; exit 2; }
build=$(cd "$1" && pwd) || exit 2
variant=${2:-}
name=$(basename "$0" .sh)${variant:+-$variant}
out="$build/window-test/$name"
rm -rf "$out" && mkdir -p "$out"
work=$(mktemp -d)
# The player's settings of these runs stay in the scratch folder, out of the user's own.
export XDG_CONFIG_HOME="$work/config"
xvfb_pid=""
demo_pid=""
wm_pid=""
exit_hooks=()
hz=$(getconf CLK_TCK)

fail() {
  # On standard error, so that a failure inside a helper whose output is kept or thrown away
  # (win=$(wait_window ...), wait_window ... >/dev/null) still says what failed.
  {
    echo "FAIL: $*"
    for f in "$work"/stdout.txt "$work"/stderr.txt "$work"/*/stdout.txt "$work"/*/stderr.txt; do
      [ -s "$f" ] && { echo "--- ${f#"$work"/}"; grep -v '^ALSA' "$f" | tail -40; }
    done
  } >&2
  exit 1
}
skip() {
  echo "SKIP: $*"
  exit 77
}
. "$(dirname "${BASH_SOURCE[0]}")/xtest.sh"
# at_exit COMMAND: run at the end, before the programs and the X server are stopped.
at_exit() { exit_hooks+=("$1"); }
finish() {
  local hook
  for hook in "${exit_hooks[@]}"; do eval "$hook"; done
  cleanup
}
trap finish EXIT

# need TOOL...: each installed, or the test fails; need_or_skip skips it instead.
need() {
  local tool
  for tool in "$@"; do command -v "$tool" >/dev/null || fail "$tool is not installed (make test installs it)"; done
}
need_or_skip() {
  local tool
  for tool in "$@"; do command -v "$tool" >/dev/null || skip "$tool is not installed (make test installs it)"; done
}
# need_built PATH...: each in the build (relative to BUILD_DIR), or the test fails.
need_built() {
  local path
  for path in "$@"; do [ -e "$build/$path" ] || fail "no $path in $build"; done
}

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
now() { date +%s.%N; }
# Per cent of one core the process used over the next $2 seconds.
cpu() {
  local before after
  before=$(ticks "$1")
  sleep "$2"
  after=$(ticks "$1")
  awk -v t=$((after - before)) -v hz="$hz" -v s="$2" 'BEGIN { printf "%.1f", 100 * t / hz / s }'
}
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

# run_in DIR [VAR=VALUE...] PROGRAM [ARGS...]: starts PROGRAM in DIR on the X server, without a
# sound device unless SDL_AUDIODRIVER is given, its output in DIR/stdout.txt and DIR/stderr.txt;
# sets demo_pid.
run_in() {
  local dir=$1
  shift
  mkdir -p "$dir"
  (cd "$dir" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$@" >"$dir/stdout.txt" 2>"$dir/stderr.txt") &
  demo_pid=$!
}

# wait_window PATTERN [SECONDS]: the id of the first visible window whose name matches PATTERN,
# waited for up to SECONDS (10) while the program runs.
wait_window() {
  local id="" tenths=$((${2:-10} * 10))
  for _ in $(seq "$tenths"); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$id" ] && break
    kill -0 "$demo_pid" 2>/dev/null || fail "the program ended before showing its window"
    sleep 0.1
  done
  [ -n "$id" ] || fail "no window within ${2:-10} s"
  echo "$id"
}

# start_openbox: openbox on the X server, waited for until it manages windows; sets wm_pid.
start_openbox() {
  openbox >"$work/openbox.txt" 2>&1 &
  wm_pid=$!
  for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return; sleep 0.1; done
  fail "openbox did not start on $DISPLAY (the X server $(xdotool getdisplaygeometry >/dev/null 2>&1 && echo answers || echo "does not answer"); Xvfb said: $(cat "$work/xvfb.txt")): $(cat "$work/openbox.txt")"
}

# hold KEY SECONDS: the key held down that long.
hold() {
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
}
