#!/usr/bin/env bash
# flotsam_window.sh BUILD_DIR -- plays the second game, BUILD_DIR/flotsam/flotsam, in a real window
# under Xvfb as a user would, started from an empty folder so that it must find its own files beside
# it (its own --help says so). Its window is titled Flotsam, of the class flotsam, and its title
# must be pixel for pixel the title the test host presents for the same files (flotsam_frames
# title); after F1 and Right the screenshot must be a frame of the model's round, up to what falls,
# with the boat right of the middle, and after Left left of where it was; the start's tune must come
# out (SDL's disk audio); Escape ends the game with 0 and its line on standard output, the round's
# score counted as the best, which the save folder keeps: a second run says the same best.
# Screenshots are left in BUILD_DIR/window-test/flotsam_window/.
. "$(dirname "$0")/support/window.sh" "$@"
need Xvfb xdotool import convert sox
need_built flotsam/flotsam flotsam/sky.bmp flotsam_frames scenecheck
game="$build/flotsam/flotsam"

# Its own answers to --help and --version, with the folder it found its files in.
help=$(cd "$work" && "$game" --help) || fail "--help failed"
grep -q '^Flotsam: ' <<<"$help" && grep -q 'sky.bmp' <<<"$help" && ! grep -q 'ship' <<<"$help" ||
  fail "--help is not the game's own: $(head -1 <<<"$help")"
grep -q "reads from $build/flotsam " <<<"$help" || fail "--help does not say it reads from $build/flotsam"
[ "$("$game" --version)" = "Flotsam $(sed -n 's/^project(seagame VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../CMakeLists.txt")" ] ||
  fail "--version says $("$game" --version)"

# The title the test host presents for the same files, from a copy so the game's folder stays clean.
mkdir -p "$work/files" && cp "$build"/flotsam/*.bmp "$build"/flotsam/*.wav "$build"/flotsam/sounds.txt "$work/files/"
(cd "$work/files" && "$build/flotsam_frames" title "$out/title-expected.ppm" >/dev/null) || fail "no title from the test host"

# scene NAME: "boat X steps S differences N" for the screenshot NAME, a round with score 0 and 3 lives.
scene() { (cd "$work/files" && "$build/flotsam_frames" scene "$out/$1.ppm" 0 3); }
field() { awk -v k="$2" '{ for (i = 1; i < NF; i++) if ($i == k) print $(i + 1) }' <<<"$1"; }

start_xvfb 640x480x24
xdotool mousemove 320 240
run_in "$work/run" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/run/audio.raw" SEAGAME_WINDOWED=1 \
  XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data" "$game"

# ---- the title, once it is up
same=""
for _ in $(seq 50); do
  kill -0 "$demo_pid" 2>/dev/null || fail "the game ended before showing its title"
  shot_png title
  same=$("$build/scenecheck" same "$out/title.ppm" "$out/title-expected.ppm") && break
  sleep 0.2
done
"$build/scenecheck" same "$out/title.ppm" "$out/title-expected.ppm" >/dev/null ||
  fail "the title is not the test host's: ${same:-no screenshot to judge} (see $out/title.png)"
[ -n "$(xdotool search --name '^Flotsam$' 2>/dev/null)" ] || fail "no window titled Flotsam"
[ -n "$(xdotool search --classname '^flotsam$' 2>/dev/null)" ] || fail "no window of the class flotsam"
echo "title: exactly the test host's, in a window titled Flotsam"

# ---- F1, then the boat to the right and back to the left
xdotool key F1
hold Right 0.5
shot_png right
right=$(scene right) || fail "cannot hold the screenshot against the model"
echo "after F1 and Right: $right"
boat=$(field "$right" boat)
[ "$boat" -gt 300 ] || fail "the boat is at $boat after Right, not right of the middle (272)"
# Only what falls differs: at most a few things of 32 by 32 in the first seconds.
[ "$(field "$right" differences)" -lt 4000 ] || fail "the round differs from the model: $right"
hold Left 0.3
shot_png left
left=$(scene left) || fail "cannot hold the screenshot against the model"
echo "after Left: $left"
[ "$(field "$left" boat)" -lt "$boat" ] || fail "the boat did not move left: $left"
[ "$(field "$left" steps)" -gt "$(field "$right" steps)" ] || fail "the round did not go on: $left"

# ---- sound, and the end
peak=$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/run/audio.raw" -n stat 2>&1 | awk '/Maximum amplitude/ { print $3 }')
awk -v p="${peak:-0}" 'BEGIN { exit !(p > 0.05) }' || fail "no sound came out (peak ${peak:-none})"
echo "sound: peak $peak"
xdotool key Escape
wait_exit 10
[ "$status" = 0 ] || fail "Escape did not end the game with 0 (status ${status:-still running})"
best=$(sed -n 's/^flotsam: best score \([0-9][0-9]*\)$/\1/p' "$work/run/stdout.txt")
[ -n "$best" ] || fail "no best-score line on standard output"
echo "end: status 0, $(cat "$work/run/stdout.txt")"

# ---- the best score, kept for the next run
saved="$work/data/flotsam/best.txt"
if [ "$best" -gt 0 ]; then
  [ "$(cat "$saved" 2>/dev/null)" = "$best" ] || fail "best.txt holds '$(cat "$saved" 2>/dev/null)', not the best $best"
else
  # The round caught nothing before Escape: a best from an earlier run stands in, so that the
  # second run still shows that the saved best is read.
  [ ! -e "$saved" ] || fail "a best of 0 was saved"
  mkdir -p "${saved%/*}" && echo 17 >"$saved" && best=17
fi
run_in "$work/run2" SEAGAME_WINDOWED=1 XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data" "$game"
wait_window '^Flotsam$' >/dev/null
sleep 0.5
shot second-title
xdotool key Escape
wait_exit 10
[ "$status" = 0 ] || fail "Escape did not end the second run with 0 (status ${status:-still running})"
grep -q "^flotsam: best score $best\$" "$work/run2/stdout.txt" ||
  fail "the second run's best is not the first's $best: $(cat "$work/run2/stdout.txt")"
echo "second run: $(cat "$work/run2/stdout.txt"), kept in the save folder"
