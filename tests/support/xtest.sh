# xtest.sh -- the X part of the real-window tests' support (window.sh sources it): an X server on a
# display number of its own choosing, a window looked up by its name, a box answered, the program's
# end waited for. Sourced alone, the test sets work (its scratch folder) and demo_pid, and defines
# fail. Screenshots are taken
# with shot and judged by the build's tools/scenecheck with judge: the shell only takes them.

# cleanup: what a test ends with (trap cleanup EXIT): its demo, window manager and X server
# stopped, its scratch folder removed.
cleanup() {
  [ -n "${demo_pid:-}" ] && kill -9 "$demo_pid" 2>/dev/null
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}

# start_xvfb GEOMETRY [ARGS...]: starts Xvfb (for example 640x480x24) with any further arguments
# of its own (-wr), exports its DISPLAY once it answers, and sets xvfb_pid.
start_xvfb() {
  # The file is made anew by the server's own start, which runs apart from this shell: one left by
  # an earlier server would be read as this one's number, which another server may have by now.
  rm -f "$work/display.txt"
  # -noreset: an X server resets itself when its last client leaves, and a client that connects
  # meanwhile (the program, right after the check below has gone) can be refused.
  Xvfb -displayfd 3 -screen 0 "$1" "${@:2}" -nolisten tcp -noreset 3>"$work/display.txt" >"$work/xvfb.txt" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display.txt" ] && break; sleep 0.1; done
  [ -s "$work/display.txt" ] || fail "Xvfb did not start: $(cat "$work/xvfb.txt")"
  export DISPLAY=":$(head -1 "$work/display.txt")"
  unset WAYLAND_DISPLAY
  for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && return; sleep 0.1; done
  fail "Xvfb on $DISPLAY does not answer: $(cat "$work/xvfb.txt")"
}

# box_id NAME: the id of the window called NAME, or nothing.
box_id() { xwininfo -name "$1" 2>/dev/null | awk '/Window id:/ { print $4 }'; }

# wait_box NAME: waits up to 10 s, while the program runs, for the window called NAME; prints its
# id, or nothing.
wait_box() {
  local id=""
  for _ in $(seq 100); do
    id=$(box_id "$1")
    [ -n "$id" ] && break
    kill -0 "$demo_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "$id"
}

# dismiss ID: answers the box with Return (without a window manager it must be given the focus).
dismiss() {
  xdotool windowfocus "$(($1))" 2>/dev/null
  xdotool key Return
}

# wait_exit SECONDS [CHECK]: waits up to that long for demo_pid to end, running the command CHECK
# (which fails the test itself) every tenth of a second meanwhile; sets status to its exit status
# and demo_pid to nothing (there is nothing left to stop), or status to nothing when it went on.
wait_exit() {
  status=""
  for _ in $(seq $(($1 * 10))); do
    [ -n "${2:-}" ] && $2
    if ! kill -0 "$demo_pid" 2>/dev/null; then
      wait "$demo_pid"
      status=$?
      demo_pid=""
      return
    fi
    sleep 0.1
  done
}

# shot NAME: a screenshot of the whole screen, $out/NAME.ppm (the test sets out and build), for
# scenecheck.
shot() { import -window root -depth 8 "$out/$1.ppm" || fail "no screenshot $1"; }
# try_shot NAME: the same as $out/NAME.png and .ppm, its status returned rather than failing (a
# screenshot taken while the program changes its mode may fail, and is taken again).
try_shot() { import -window root -depth 8 "$out/$1.png" 2>/dev/null && convert "$out/$1.png" -depth 8 "$out/$1.ppm"; }
# shot_png NAME: the same kept as $out/NAME.png too, for a reader of the test's results.
shot_png() {
  import -window root "$out/$1.png" || fail "no screenshot $1"
  convert "$out/$1.png" -depth 8 "$out/$1.ppm" || fail "cannot convert $1"
}
# judge CHECK ARGS...: scenecheck's verdict (screenshots named without folder or .ppm); says its
# line, and fails with it.
judge() {
  local check=$1 args=() arg line
  shift
  for arg in "$@"; do
    case $arg in
      [0-9]*) args+=("$arg") ;;
      *) args+=("$out/$arg.ppm") ;;
    esac
  done
  line=$("$build/scenecheck" "$check" "${args[@]}")
  local verdict=$?
  echo "$check ($*): $line"
  [ $verdict -eq 0 ] || fail "$check ($*): ${line:-scenecheck could not judge it}"
}
