#!/usr/bin/env bash
# wine_window.sh BUILD_DIR WINDOWS_DIR -- runs the Windows build of the demo that `make windows`
# built into WINDOWS_DIR (build-windows/) under Wine on Xvfb, as a user would, and holds it against
# our own platform: the title must be pixel for pixel the
# title frame that the test host presents for the same assets (tools/titleframe); after F1 the
# running scene must be exactly a frame of the model of sea, ship and band that the whole-program
# tests use (tools/scenecheck scene), with the ship where it starts, then further right after Right and
# further down after Down; Escape shows the "Frame Rate" box, Return ends the program with 0, the
# report line reaches standard output and sound came out (ALSA writes to a file through a private
# HOME's .asoundrc); on a terminal, where standard output and standard error are one, the report
# is said once, as it is in one file or one pipe, and on each stream where they part. Wine does not
# wait for the vertical blank on a flip, so the scene runs at
# whatever rate the machine allows: nothing here assumes one. Screenshots are left in
# BUILD_DIR/window-test/wine_window/. The Wine prefix is made once, in BUILD_DIR/wineprefix, and kept.
usage="usage: wine_window.sh BUILD_DIR WINDOWS_DIR"
. "$(dirname "$0")/support/wine.sh"
windows=${2:?$usage}
[ -f "$windows/demo.exe" ] || fail "no demo.exe in $windows"
need_built titleframe scenecheck game/sounds.txt

make_wine_prefix

# The display mode switch to 640 by 480 only succeeds on a screen of that size.
start_xvfb 640x480x24

# The expected title, from the test host.
mkdir -p "$work/expected" "$work/game"
cp "$build"/game/* "$work/expected/"
(cd "$work/expected" && "$build/titleframe" "$out/expected-title.ppm" >/dev/null) || fail "titleframe failed"

sound_to_file

cp "$build"/game/* "$work/game/"
# Sounds whose chunk sizes run backwards, named after the game's own: the real platform's search
# for a chunk (mmioDescend with MMIO_FINDCHUNK) goes round for ever on them, so the title comes
# only if the sound bank walks the chunks itself and refuses these.
fmt='fmt \x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0'
long_fmt='fmt \xf7\xff\xff\xff\x01\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0'
data='data\x04\0\0\0\0\0\0\0'
# backwards NAME RIFF_SIZE CHUNKS: writes the file (printf's escapes) and names it in the list.
backwards() { printf "RIFF$2WAVE$3" >"$work/game/$1" && echo "$1" >>"$work/game/sounds.txt"; }
backwards fmt-7.wav '\x28\0\0\0' "$long_fmt$data"
backwards junk-8.wav '\x30\0\0\0' 'JUNK\xf8\xff\xff\xff'"$fmt$data"
backwards junk-9.wav '\x30\0\0\0' "$fmt"'JUNK\xf7\xff\xff\xff'"$data"
backwards junk-32.wav '\x30\0\0\0' "$fmt"'JUNK\xe0\xff\xff\xff'"$data"
(cd "$work/game" && HOME="$work/home" exec wine "$windows/demo.exe" >"$work/stdout.txt" 2>"$work/stderr.txt") &
demo_pid=$!

# The title, pixel for pixel (scenecheck same).
line="" same=""
for _ in $(seq 150); do
  kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended before showing its title"
  if try_shot title; then
    line=$("$build/scenecheck" same "$out/title.ppm" "$out/expected-title.ppm") && { same=yes; break; }
  fi
  sleep 0.2
done
echo "title against the test host's title frame: $line"
[ -n "$same" ] || fail "the title is not the test host's title frame (see $out)"
boxes=$(windows_shown | grep -v '^Default IME$')
[ -z "$boxes" ] || fail "the demo showed a box: $boxes"

xdotool mousemove 320 240
xdotool key F1
sleep 0.5
line=$(scene running)
echo "running: $line"
[ "${line##* }" = "0" ] || fail "the running scene is no frame of the model"
read -r _ _ _ _ _ x0 y0 seen _ <<<"$line"
[ "$x0 $y0 $seen" = "10 10 seen" ] || fail "the ship is not where it starts"

# Holds a key for a moment from one xdotool, longer each time the ship has not moved yet: how far
# it goes in that moment depends on the machine's rate, and it must stay on the screen to be found.
# Sets x and y from the screenshot after it.
steer() {
  local key=$1 name=$2 oldx=$3 oldy=$4 hold line seen
  for hold in 0.01 0.05 0.2; do
    xdotool keydown "$key" sleep "$hold" keyup "$key"
    sleep 0.3
    line=$(scene "$name")
    echo "after $key for $hold s: $line"
    [ "${line##* }" = "0" ] || fail "after $key the scene is no frame of the model"
    read -r _ _ _ _ _ x y seen _ <<<"$line"
    [ "$seen" = "seen" ] || fail "$key took the ship off the screen"
    [ "$x $y" != "$oldx $oldy" ] && return
  done
}
steer Right right "$x0" "$y0"
[ "$x" -gt "$x0" ] && [ "$y" -eq "$y0" ] || fail "Right did not move the ship right"
x1=$x y1=$y
steer Down down "$x1" "$y1"
[ "$x" -eq "$x1" ] && [ "$y" -gt "$y1" ] || fail "Down did not move the ship down"

xdotool key Escape
box=$(wait_box "Frame Rate")
[ -n "$box" ] || fail "no report box after Escape"
sleep 0.3
try_shot report
dismiss "$box"
wait_exit 10
[ -n "$status" ] || fail "the demo did not end after the report box"
[ "$status" -eq 0 ] || fail "exit status $status"

tr -d '\r' <"$work/stdout.txt" | grep -Eq '^[0-9]+ Frames for [0-9]+ Seconds = [0-9]+ FPS\.$' || fail "no report line on standard output"
echo "report: $(tr -d '\r' <"$work/stdout.txt")"

# Silence is all zero bytes in every format Wine may choose; the effects are not.
[ -s "$work/audio.raw" ] || fail "no audio output was written"
sounding=$(tr -d '\000' <"$work/audio.raw" | wc -c)
echo "audio: $(stat -c %s "$work/audio.raw") bytes, $sounding of them not silent"
[ "$sounding" -gt 10000 ] || fail "the audio output is silent"

# report_and_end WHAT: the demo just started (demo_pid) shows its window, Escape on the title brings
# the report's box, which is answered, and the run ends with status 0; WHAT names the run in a failure.
report_and_end() {
  for _ in $(seq 100); do
    [ -n "$(windows_shown)" ] && break
    kill -0 "$demo_pid" 2>/dev/null || fail "$1: the demo ended before showing its window"
    sleep 0.1
  done
  sleep 1
  xdotool key Escape
  box=$(wait_box "Frame Rate")
  [ -n "$box" ] || fail "$1: no report box after Escape"
  dismiss "$box"
  wait_exit 10
  demo_pid=""
  [ "$status" = 0 ] || fail "$1: exit status ${status:-none}"
}

# On a terminal standard output and standard error are one stream: the report is said once there,
# its box's line not repeating it. Escape on the title ends the run.
command -v script >/dev/null || fail "script is not installed"
(cd "$work/game" && HOME="$work/home" exec script -qfec "wine '$windows/demo.exe'" "$work/terminal.txt" \
  </dev/null >/dev/null 2>&1) &
demo_pid=$!
sleep 1
report_and_end "on a terminal"
# Wine's console draws each character between cursor sequences, and moves the cursor for a space.
said=$(sed -E 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$work/terminal.txt" | tr -d '\r')
count=$(grep -ao 'FPS\.' <<<"$said" | wc -l)
[ "$count" -eq 1 ] || fail "on a terminal the report was said $count times: $(grep -a 'FPS' <<<"$said")"
echo "on a terminal: the report once"

# Redirected as a user redirects: the report is read once where both streams meet (one file, by
# 2>&1 or by two appending opens, or one pipe), and on each stream where they part.
# streams NAME REDIRECTIONS: a run from the title to the report's box with the shell's redirections
# ({O} and {E} in them the files $work/NAME/o.txt and e.txt: marks no path holds, so that neither
# substitution rewrites the other's path), Escape, the box answered; the status 0.
streams() {
  local to="$work/$1" redirections=$2
  mkdir -p "$to"
  redirections=${redirections//\{O\}/"'$to/o.txt'"}
  redirections=${redirections//\{E\}/"'$to/e.txt'"}
  (cd "$work/game" && HOME="$work/home" exec sh -c "wine '$windows/demo.exe' $redirections" </dev/null) &
  demo_pid=$!
  report_and_end "$1"
}
# said FILE PATTERN: how many lines of FILE (none when it is missing) match the whole PATTERN.
said() { [ -f "$1" ] && tr -d '\r' <"$1" | grep -Ec "^$2\$"; [ -f "$1" ] || echo 0; }
report='[0-9]+ Frames for [0-9]+ Seconds = [0-9]+ FPS\.'
line="sea-scroll: Frame Rate: $report"
# name; redirections; report lines in {O}; box lines in {O}; report lines in {E}; box lines in {E}
while IFS=';' read -r name redirections out_report out_line err_report err_line; do
  streams "$name" "$redirections"
  got="$(said "$work/$name/o.txt" "$report") $(said "$work/$name/o.txt" "$line") $(said "$work/$name/e.txt" "$report") $(said "$work/$name/e.txt" "$line")"
  [ "$got" = "$out_report $out_line $err_report $err_line" ] ||
    fail "$name: the report and its line $got times on out and err (expected $out_report $out_line $err_report $err_line): $(cat "$work/$name"/*.txt 2>/dev/null)"
  echo "$name: report and its line $got times on out and err"
done <<'CASES'
one-file;>{O} 2>&1;1;0;0;0
two-appends;>>{O} 2>>{O};1;0;0;0
own-files;>{O} 2>{E};1;0;0;1
one-pipe;2>&1 | cat >{O};1;0;0;0
out-piped;2>{E} | cat >{O};1;0;0;1
CASES
echo "PASS"
