#!/usr/bin/env bash
# replay_window.sh BUILD_DIR VARIANT -- recordings in a real window (Xvfb), each variant a test of its
# own with its own X server and recording: session (1 to 3), hosts (4 and 5), disk (6).
#  1. A player's session recorded in the window (tests/recordings/record.sh), which the test host
#     plays back with every frame matching.
#  2. --play of it in the window: the scene shown, no box waited for, the same report, every frame
#     matched, exit 0.
#  3. --timedemo of it: its frames and rate in the report's form, last and the only line of that form
#     on standard output (the replayed run's own report is the replay's line, named so), exit 0.
#  4. A run recorded on the test host, played in the window to the same frames.
#  5. Refused files (from that run): one cut short, one made with other data files: one line each,
#     exit 2.
#  6. Where a small file system can be mounted (as root): a recording into one that fills says so
#     in one line, the game goes on to its end, and the file plays back as far as it goes.
# variants: session hosts disk
usage="usage: replay_window.sh BUILD_DIR session|hosts|disk"
. "$(dirname "$0")/support/window.sh" "$@"
[ -n "$variant" ] || fail "$usage"
here=$(cd "$(dirname "$0")" && pwd)
small=""
at_exit '[ -n "$small" ] && umount "$small" 2>/dev/null'
need_or_skip Xvfb xdotool xwininfo import
need_built demo replaycheck scenecheck game/sounds.txt

# play NAME MODE FILE [ARGS...]: the demo in a copy of the default assets, replaying FILE.
play() {
  local dir="$work/$1" mode=$2 file=$3
  shift 3
  mkdir -p "$dir" && cp "$build"/game/* "$dir"/
  run_in "$dir" SEAGAME_WINDOWED=1 "$build/demo" "--$mode" "$file" "$@"
}

# A window of its own for the replays.
x_server() {
  start_xvfb 1024x768x24
  xdotool mousemove 512 384
}

session() {
  # ---- 1. a session recorded in the window, played back on the test host

  bash "$here/recordings/record.sh" "$build" "$work/window.rec" >"$work/record.txt" 2>&1 ||
    { cat "$work/record.txt" >&2; fail "no session recorded in the window"; }
  echo "window: $(tail -1 "$work/record.txt")"
  frames=$(sed -n 's/.*every frame matched (\([0-9]*\) frames).*/\1/p' "$work/record.txt")
  [ -n "$frames" ] && [ "$frames" -gt 100 ] || fail "the recorded session holds ${frames:-no} frames"

  x_server

  # ---- 2. --play in the window

  play replay play "$work/window.rec"
  sleep 3
  shot replay
  wait_exit 20
  [ -n "$status" ] || fail "the replay did not end by itself (a box waited for?)"
  [ "$status" -eq 0 ] || fail "--play ended with status $status"
  grep -qx "replay: every frame matched ($frames frames)" "$work/replay/stdout.txt" ||
    fail "--play did not say that all $frames frames matched"
  grep -Eq '^[0-9]+ Frames for [0-9]+ Seconds = [0-9]+ FPS\.$' "$work/replay/stdout.txt" || fail "--play gave no report"
  echo "--play: $(tail -1 "$work/replay/stdout.txt")"
  judge sea replay 150000

  # ---- 3. --timedemo

  play timedemo timedemo "$work/window.rec"
  wait_exit 20
  [ "${status:-}" = 0 ] || fail "--timedemo ended with status ${status:-none}"
  rate=$(tail -1 "$work/timedemo/stdout.txt")
  [[ $rate =~ ^$frames\ Frames\ for\ [0-9]+\.[0-9]+\ Seconds\ =\ [0-9.]+\ FPS\.$ ]] ||
    fail "--timedemo did not end with its $frames frames and rate"
  [ "$(grep -c 'Frames for' "$work/timedemo/stdout.txt")" -eq 2 ] &&
    grep -Eq "^replay: the replayed run's own line, in the recording's time: [0-9]+ Frames for [0-9]+ Seconds = [0-9]+ FPS\.$" \
      "$work/timedemo/stdout.txt" || fail "--timedemo's replayed report is not the replay's own line"
  echo "--timedemo: $rate"
}

# refused NAME LINE FILE [ARGS...]: --play of FILE ends with status 2 and the one line LINE.
refused() {
  local name=$1 want=$2
  shift 2
  play "$name" play "$@"
  wait_exit 10
  [ "${status:-}" = 2 ] || fail "$name: status ${status:-none}, not 2"
  [ "$(grep -vc '^ALSA' "$work/$name/stderr.txt")" -eq 1 ] && grep -q "$want" "$work/$name/stderr.txt" ||
    fail "$name: not the one line '$want'"
  echo "$name: $(cat "$work/$name/stderr.txt")"
}

hosts() {
  x_server

  # ---- 4. a run recorded on the test host, played in the window

  (cd "$build/game" && "$build/replaycheck" --record "$work/testhost.rec") >/dev/null 2>&1 ||
    fail "the test host could not record a run"
  play testhost play "$work/testhost.rec"
  wait_exit 20
  [ "${status:-}" = 0 ] || fail "the test host's run played in the window ended with ${status:-none}"
  grep -q "^replay: every frame matched" "$work/testhost/stdout.txt" || fail "the test host's run did not match in the window"
  echo "test host's run in the window: $(tail -1 "$work/testhost/stdout.txt")"

  # ---- 5. refused files

  head -c 100 "$work/testhost.rec" >"$work/cut.rec"
  mkdir -p "$work/changed" && cp "$build"/game/* "$work/changed"/
  printf 'x' | dd of="$work/changed/sea.bmp" bs=1 seek=2000 conv=notrunc 2>/dev/null
  refused cut "cut.rec: cut short inside block 1$" "$work/cut.rec"
  refused otherdata "recorded with other data files: sea.bmp differs$" "$work/testhost.rec" --data "$work/changed"
}

disk() {
  # ---- 6. a disk that fills

  small="$work/small"
  mkdir -p "$small"
  if mount -t tmpfs -o size=4k tmpfs "$small" 2>/dev/null; then
    # Six seconds of frames make a file larger than the file system's one page.
    bash "$here/recordings/record.sh" "$build" "$small/full.rec" 6 >"$work/full.txt" 2>&1 ||
      { cat "$work/full.txt" >&2; fail "the run recorded onto a full disk did not end well"; }
    [ "$(grep -c 'the recording stopped' "$work/full.txt")" -eq 1 ] &&
      grep -q "^sea-scroll: the recording stopped at frame [0-9]*: No space left on device; " "$work/full.txt" ||
      { cat "$work/full.txt" >&2; fail "a full disk was not said in one line"; }
    grep -q "its disk having filled" "$work/full.txt" || fail "the shorter recording did not play back"
    echo "full disk: $(grep "the recording stopped" "$work/full.txt")"
    echo "full disk: $(tail -1 "$work/full.txt")"
  else
    echo "full disk: skipped (no small file system can be mounted here)"
  fi
}

case $variant in
  session | hosts | disk) "$variant" ;;
  *) fail "no variant '$variant' (session, hosts or disk)" ;;
esac
