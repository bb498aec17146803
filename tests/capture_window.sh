#!/usr/bin/env bash
# capture_window.sh BUILD_DIR VARIANT -- the picture keys in a real window under Xvfb:
#   screenshot  Print Screen on the title: one line names a PNG in $XDG_PICTURES_DIR/sea-scroll/
#               that is the title frame the test host presents, pixel for pixel (ImageMagick reads it)
#   gif         Scroll Lock, steering, then Escape mid-capture: the report still says 60 frames a
#               second, the GIF is whole (every frame decodes) and holds the frames of its seconds
#   disk        a capture onto a disk of one page (a tmpfs): one line says the disk is full, the
#               game goes on to its report, and no file is left on the disk
#   folder      a pictures folder that cannot be written: one line for the PNG and one for the GIF,
#               and the game goes on
# variants: screenshot gif disk folder
# processors: 2
. "$(dirname "$0")/support/demo.sh"
case ${variant:?usage: capture_window.sh BUILD_DIR screenshot|gif|disk|folder} in
  screenshot | gif | disk | folder) ;;
  *) fail "no variant $variant" ;;
esac
[ -x "$build/titleframe" ] || fail "no titleframe in $build"
command -v compare >/dev/null || fail "compare is not installed (make test installs ImageMagick)"

pictures="$work/pictures"
mkdir -p "$pictures"
mounted=""
cleanup_mount() {
  [ -n "$mounted" ] && umount "$mounted" 2>/dev/null
  cleanup
}
trap cleanup_mount EXIT
case $variant in
  disk)
    [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=4k tmpfs "$pictures" 2>/dev/null ||
      { echo "SKIP: a tmpfs cannot be mounted here (it needs root and the right to mount)" >&2; exit 77; }
    mounted=$pictures
    ;;
  folder)
    if [ "$(id -u)" -eq 0 ]; then
      # Root writes into any folder its mode forbids: a read-only file system stops it.
      mount -t tmpfs -o ro,size=4k tmpfs "$pictures" 2>/dev/null ||
        { echo "SKIP: a read-only tmpfs cannot be mounted here, and root writes in any folder" >&2; exit 77; }
      mounted=$pictures
    else
      chmod 555 "$pictures"
    fi
    ;;
esac
folder="$pictures/sea-scroll"

start_xvfb 1024x768x24
xdotool mousemove 512 384
start_demo run SEAGAME_WINDOWED=1 XDG_PICTURES_DIR="$pictures"
demo_window >/dev/null
sleep 1.5
demo_window >/dev/null

# The lines that begin with the program's name on standard output and standard error, waited for
# up to 10 s until there are $2 of them in $1.
wait_lines() {
  for _ in $(seq 100); do
    [ "$(grep -c '^sea-scroll: ' "$work/run/$1")" -ge "$2" ] && return 0
    sleep 0.1
  done
  fail "not $2 lines from the program on $1 within 10 s: $(cat "$work/run/$1")"
}
# Escape, the report box dismissed, the program's end with status 0; the report's frame rate in
# $rate.
end_run() {
  xdotool key Escape
  local box
  box=$(wait_box "Frame Rate")
  [ -n "$box" ] || fail "no report box after Escape$(why_no_box "$work/run")"
  dismiss "$box"
  wait_exit 15
  [ -n "$status" ] || fail "the demo did not end after the report box"
  demo_pid=""
  [ "$status" -eq 0 ] || fail "exit status $status"
  rate=$(report_line run | sed -nE 's/^[0-9]+ Frames for [0-9]+ Seconds = ([0-9]+) FPS\.$/\1/p')
}

case $variant in
  screenshot)
    xdotool key Print
    wait_lines stdout.txt 1
    line=$(grep '^sea-scroll: ' "$work/run/stdout.txt")
    png=${line#sea-scroll: saved the screen in }
    [ "$png" != "$line" ] || fail "not the line that names the picture: $line"
    case $png in "$folder"/sea-scroll-*.png) ;; *) fail "the picture is not in $folder: $png" ;; esac
    [ -f "$png" ] || fail "no file $png"
    echo "$line"
    (cd "$work/run" && "$build/titleframe" "$work/title.ppm") || fail "titleframe failed"
    [ "$(identify -format '%w %h' "$png")" = "640 480" ] || fail "the PNG is $(identify -format '%w by %h' "$png")"
    differ=$(compare -metric AE "$png" "$work/title.ppm" null: 2>&1)
    [ "$differ" = 0 ] || fail "$differ pixels of the screenshot differ from the test host's title"
    cp "$png" "$out/screenshot.png"
    echo "the screenshot is the test host's title, pixel for pixel"
    kill -TERM "$demo_pid"
    wait_exit 10
    ;;
  gif)
    xdotool key F1
    sleep 0.3
    xdotool key Scroll_Lock
    wait_lines stdout.txt 1
    xdotool keydown Right
    sleep 2
    xdotool keyup Right
    sleep 0.5
    end_run
    line=$(grep '^sea-scroll: saved ' "$work/run/stdout.txt") || fail "no line for the GIF: $(cat "$work/run/stdout.txt")"
    echo "$line"
    gif=${line##* in }
    case $gif in "$folder"/sea-scroll-*.gif) ;; *) fail "the GIF is not in $folder: $gif" ;; esac
    frames=$(sed -E 's/.* saved ([0-9]+) frames .*/\1/' <<<"$line")
    seconds=$(sed -E 's/.* frames \(([0-9.]+) seconds\).*/\1/' <<<"$line")
    # Every frame decodes, whole: ImageMagick reads every one, and their delays.
    identify -format '%T\n' "$gif" >"$work/delays.txt" 2>"$work/identify.err"
    [ -s "$work/identify.err" ] && fail "the GIF does not decode: $(cat "$work/identify.err")"
    decoded=$(wc -l <"$work/delays.txt")
    [ "$decoded" -eq "$frames" ] || fail "the GIF holds $decoded frames; the line says $frames"
    [ "$(ls -A "$folder")" = "$(basename "$gif")" ] || fail "beside the GIF: $(ls -A "$folder")"
    cp "$gif" "$out/capture.gif" && cp "$work/delays.txt" "$out/delays.txt"
    # The frames' pace while the game ran, up to Escape: the frames around the report's box are
    # held while it comes and while it is up.
    shown=$(awk '$1 > 5 { exit } { s += $1; n++ } END { printf "%.1f", n / (s / 100) }' "$work/delays.txt")
    echo "report: $rate FPS while capturing (its seconds are whole); the GIF: $frames frames in $seconds s, $shown a second up to Escape"
    [ "$rate" -ge 58 ] || fail "the game showed $rate frames a second while capturing, not 60"
    awk -v s="$seconds" -v r="$shown" 'BEGIN { exit !(s >= 2 && r >= 56 && r <= 64) }' ||
      fail "the GIF's frames came $shown a second over $seconds s"
    ;;
  disk)
    xdotool key F1
    sleep 0.3
    xdotool key Scroll_Lock
    wait_lines stderr.txt 1
    line=$(grep '^sea-scroll: ' "$work/run/stderr.txt")
    echo "$line"
    grep -Eq "^sea-scroll: cannot save $folder/sea-scroll-[0-9-]+\.gif: No space left on device; the game goes on$" <<<"$line" ||
      fail "not the line for a full disk: $line"
    sleep 1
    kill -0 "$demo_pid" 2>/dev/null || fail "the game did not go on"
    end_run
    [ -z "$(ls -A "$folder")" ] || fail "left on the disk: $(ls -A "$folder")"
    echo "the game went on to its report ($rate FPS); nothing is left on the disk"
    ;;
  folder)
    xdotool key Print
    wait_lines stderr.txt 1
    xdotool key Scroll_Lock
    wait_lines stderr.txt 2
    grep '^sea-scroll: ' "$work/run/stderr.txt"
    [ "$(grep -c "^sea-scroll: cannot save the screen in $folder: .*; the game goes on$" "$work/run/stderr.txt")" = 1 ] ||
      fail "not one line for the PNG"
    [ "$(grep -c "^sea-scroll: cannot capture the screen into $folder: .*; the game goes on$" "$work/run/stderr.txt")" = 1 ] ||
      fail "not one line for the GIF"
    xdotool key F1
    sleep 1
    end_run
    echo "the game went on to its report ($rate FPS)"
    ;;
esac
echo "PASS"
