#!/usr/bin/env bash
# flotsam_wine.sh BUILD_DIR GAME_DIR -- runs the Windows build of the second game that `make windows`
# built into GAME_DIR (build-windows/flotsam/, its files beside flotsam.exe) under Wine on Xvfb, as
# a user would: the title must be pixel for pixel the test host's (flotsam_frames title); after F1
# and Right, and after Left, the screenshot must be a frame of the model's round, up to what falls,
# with the boat where the keys took it. Wine's flip does not wait for the vertical blank, so the
# passes come as fast as the machine goes: the round must still make sixty steps a second, which
# the boat's travel in a held key's time shows. Escape ends the game with 0 and its line on
# standard output, and sound came out (ALSA writes to a file through a private HOME's .asoundrc).
# The best score is kept in the game's save folder, %APPDATA%\flotsam: a second run starts from it.
# Screenshots are left in BUILD_DIR/window-test/flotsam_wine/; the Wine prefix is BUILD_DIR/wineprefix,
# made once and kept, as tests/wine_window.sh makes it.
usage="usage: flotsam_wine.sh BUILD_DIR GAME_DIR"
. "$(dirname "$0")/support/wine.sh"
game=$(cd "${2:?$usage}" && pwd)
[ -f "$game/flotsam.exe" ] && [ -f "$game/sky.bmp" ] || fail "no flotsam.exe and its files in $game"
need_built flotsam_frames scenecheck

make_wine_prefix

# The display mode switch to 640 by 480 only succeeds on a screen of that size.
start_xvfb 640x480x24
mkdir -p "$work/files"
cp "$game"/*.bmp "$game"/*.wav "$game"/sounds.txt "$work/files/"
(cd "$work/files" && "$build/flotsam_frames" title "$out/title-expected.ppm" >/dev/null) || fail "no title from the test host"
sound_to_file
saves="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/flotsam"
rm -rf "$saves"
(cd "$game" && HOME="$work/home" exec wine "$game/flotsam.exe" >"$work/stdout.txt" 2>"$work/stderr.txt") &
demo_pid=$!

scene() { (cd "$work/files" && "$build/flotsam_frames" scene "$out/$1.ppm" 0 3); }
field() { awk -v k="$2" '{ for (i = 1; i < NF; i++) if ($i == k) print $(i + 1) }' <<<"$1"; }

same=""
for _ in $(seq 150); do
  kill -0 "$demo_pid" 2>/dev/null || fail "the game ended before showing its title"
  if try_shot title; then
    same=$("$build/scenecheck" same "$out/title.ppm" "$out/title-expected.ppm") && break
  fi
  sleep 0.2
done
"$build/scenecheck" same "$out/title.ppm" "$out/title-expected.ppm" >/dev/null ||
  fail "the title is not the test host's: ${same:-no screenshot to judge} (see $out)"
echo "title: exactly the test host's"

xdotool mousemove 320 240
xdotool key F1
# Held for half a second: at sixty steps a second the boat goes about 210 pixels of its 272 to the
# right edge; at Wine's own rate it would be at the edge in a moment.
xdotool keydown Right sleep 0.5 keyup Right
sleep 0.2
try_shot right || fail "no screenshot"
right=$(scene right) || fail "cannot hold the screenshot against the model"
echo "after F1 and Right for 0.5 s: $right"
boat=$(field "$right" boat)
[ "$boat" -gt 300 ] || fail "the boat is at $boat after Right, not right of the middle (272)"
[ "$boat" -lt 544 ] || fail "the boat reached the edge in half a second: the steps are not held to the clock"
[ "$(field "$right" differences)" -lt 4000 ] || fail "the round differs from the model: $right"
xdotool keydown Left sleep 0.3 keyup Left
sleep 0.2
try_shot left || fail "no screenshot"
left=$(scene left) || fail "cannot hold the screenshot against the model"
echo "after Left for 0.3 s: $left"
[ "$(field "$left" boat)" -lt "$boat" ] || fail "the boat did not move left: $left"
[ "$(field "$left" differences)" -lt 4000 ] || fail "the round differs from the model: $left"

xdotool key Escape
wait_exit 10
[ -n "$status" ] || fail "the game did not end after Escape"
[ "$status" -eq 0 ] || fail "exit status $status"
[ -s "$work/audio.raw" ] || fail "no audio output was written"
sounding=$(tr -d '\000' <"$work/audio.raw" | wc -c)
echo "audio: $(stat -c %s "$work/audio.raw") bytes, $sounding of them not silent"
[ "$sounding" -gt 10000 ] || fail "the audio output is silent"
best=$(tr -d '\r' <"$work/stdout.txt" | sed -n 's/^flotsam: best score \([0-9][0-9]*\)$/\1/p')
[ -n "$best" ] || fail "no best-score line on standard output"
if [ "$best" -gt 0 ]; then
  [ "$(tr -d '\r' <"$saves/best.txt" 2>/dev/null)" = "$best" ] || fail "best.txt does not hold the best $best"
else
  # The round caught nothing: a best from an earlier run stands in for the second run to read.
  mkdir -p "$saves" && echo 23 >"$saves/best.txt" && best=23
fi
(cd "$game" && HOME="$work/home" exec wine "$game/flotsam.exe" >"$work/stdout2.txt" 2>"$work/stderr2.txt") &
demo_pid=$!
for _ in $(seq 100); do
  [ -n "$(xdotool search --name '^Flotsam$' 2>/dev/null)" ] && break
  kill -0 "$demo_pid" 2>/dev/null || fail "the second run ended before showing its window"
  sleep 0.2
done
sleep 1
xdotool key Escape
wait_exit 20
[ "${status:-}" = 0 ] || fail "Escape did not end the second run with 0 (status ${status:-still running})"
tr -d '\r' <"$work/stdout2.txt" | grep -q "^flotsam: best score $best\$" ||
  fail "the second run's best is not $best: $(cat "$work/stdout2.txt")"
rm -rf "$saves"
echo "best score: $best, kept in the save folder for the second run"
echo "PASS"
