#!/usr/bin/env bash
# record.sh BUILD_DIR [FILE [SECONDS]] -- records a player's session of the demo in a real window (its own
# Xvfb) into FILE, by default tests/recordings/session.rec, the recording that CTest plays back on
# the test host (replay_test) so that any change to what the program shows or plays is seen. The
# session: the title, F1, the ship steered right (SECONDS long, by default 1), up and left, F5 and
# F4, Escape and the report's box answered. The run is recorded beside FILE (FILE.part, on the same disk), and the test host
# plays it back: only if every frame matched does it become FILE. What the demo said of its
# recording (a disk that filled) is shown. Run it again, and commit the file, when the program is
# meant to show or play something new.
usage="usage: record.sh BUILD_DIR [FILE [SECONDS]]"
# Named after the recording, so that two runs at once (the window tests' variants) keep apart.
. "$(dirname "$0")/../support/window.sh" "${1:-}" "$(basename "${2:-session.rec}" .rec)"
here=$(cd "$(dirname "$0")" && pwd)
file=${2:-$here/session.rec}
case $file in /*) ;; *) file=$PWD/$file ;; esac
steer=${3:-1}
at_exit 'rm -f "$file.part"'
need_or_skip Xvfb xdotool xwininfo
need_built demo replaycheck game/sounds.txt

start_xvfb 1024x768x24
xdotool mousemove 512 384

dir="$work/session"
mkdir -p "$dir" && cp "$build"/game/* "$dir"/
run_in "$dir" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/audio.raw" SEAGAME_WINDOWED=1 \
  "$build/demo" --record "$file.part"
wait_window "^Sea Scroll$" >/dev/null
sleep 1
xdotool key F1
sleep 0.5
hold Right "$steer"
hold Up 0.5
xdotool key F5
sleep 0.7
xdotool key F4
hold Left 0.8
sleep 0.3
xdotool key Escape
box=$(wait_box "Frame Rate")
[ -n "$box" ] || fail "no report box after Escape"
dismiss "$box"
wait_exit 10
[ "${status:-}" = 0 ] || fail "the recorded run ended with status ${status:-none}"

grep -h 'recording' "$dir/stderr.txt"
(cd "$build/game" && "$build/replaycheck" "$file.part") >"$dir/check.txt" 2>&1 ||
  fail "the test host does not play the session back: $(tail -1 "$dir/check.txt")"
mv "$file.part" "$file" || fail "cannot write $file"
echo "recorded $(stat -c %s "$file") bytes, $(sed -n 's/^replay: //p' "$dir/check.txt")"
