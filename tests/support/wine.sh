# wine.sh -- what the tests that run a Windows build under Wine share, sourced by them with their
# arguments (BUILD_DIR ...): the shared support of every window test (window.sh), the Wine prefix
# (BUILD_DIR/wineprefix, made once and kept, shared by every Wine test, which CTest therefore runs
# one at a time), a cleanup that ends Wine's server too, the tools checked, the sound sent to a
# file, the demo's windows by name and its running scene judged.
. "$(dirname "${BASH_SOURCE[0]}")/window.sh" "${1:-}"

export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
# No Mono or Gecko installers, no desktop menu entries.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# Wine's server ends with the test, and with it every process of the program.
at_exit 'wineserver -k 2>/dev/null'

need Xvfb xdotool xwininfo import convert wine wineserver wineboot

# make_wine_prefix: the prefix, once (its first start takes a while). Direct3D through GDI needs no
# OpenGL.
make_wine_prefix() {
  [ -f "$WINEPREFIX/system.reg" ] && return
  echo "making the Wine prefix in $WINEPREFIX"
  DISPLAY="" wineboot -i >"$work/wineboot.txt" 2>&1 || { cat "$work/wineboot.txt"; fail "wineboot failed"; }
  DISPLAY="" wine reg add 'HKCU\Software\Wine\Direct3D' /v renderer /d gdi /f >/dev/null 2>&1
  wineserver -w
  grep -q '"renderer"="gdi"' "$WINEPREFIX/user.reg" || fail "could not set Wine's Direct3D renderer"
}

# sound_to_file: a private HOME ($work/home, for the program's HOME) whose ALSA default device is a
# file plugin in front of the null device, writing $work/audio.raw.
sound_to_file() {
  mkdir -p "$work/home"
  cat >"$work/home/.asoundrc" <<ASOUND
pcm.!default {
  type file
  slave.pcm "null"
  file "$work/audio.raw"
  format "raw"
}
ASOUND
}

# windows_shown: the windows of the demo, by name, one a line (a window manager's frames included).
windows_shown() { xwininfo -root -tree 2>/dev/null | sed -n 's/^ *0x[0-9a-f]* "\(.*\)": ("demo.exe".*/\1/p'; }

# scene NAME: screenshots of the running scene until one is exactly a frame of it (a screenshot can
# fall between two of Wine's presents), judged against the assets in $work/expected; prints
# scenecheck's last line.
scene() {
  local line=""
  for _ in 1 2 3 4 5; do
    try_shot "$1" || continue
    line=$(cd "$work/expected" && "$build/scenecheck" scene "$out/$1.ppm" | tail -1)
    [ "${line##* }" = "0" ] && break
    sleep 0.1
  done
  echo "$line"
}
