# screen.sh -- sourced by the present-path benches: one size of their list as the screen it is shown
# on. A size is WIDTHxHEIGHT (the full screen at that size) or WIDTHxHEIGHT:window (a window of that
# size on a 1280x1024 screen). bench_screen SIZE sets geometry, width, height, windowed (1 or 0),
# screen (the X server's size), label (for the report) and mode (window or full), then starts the
# X server at that size with the pointer in its middle, away from the picture's corner.
bench_screen() {
  geometry=${1%%:*}
  width=${geometry%x*}
  height=${geometry#*x}
  windowed=0
  screen=$geometry
  label="$geometry full screen"
  mode=full
  if [ "${1#*:}" = window ]; then
    windowed=1
    screen=1280x1024
    label="$geometry window"
    mode=window
  fi
  start_xvfb "${screen}x24"
  xdotool mousemove $((${screen%x*} / 2)) $((${screen#*x} / 2)) 2>/dev/null
}
