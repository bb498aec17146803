# wine.sh -- what the tests that run a Windows build under Wine share, sourced after they set build
# and out: the scratch folder, the Wine prefix (BUILD_DIR/wineprefix, made once and kept, shared
# by every Wine test, which CTest therefore runs one at a time), the failure that shows the
# program's output, the X helpers, a cleanup that ends Wine's server too, and the tools checked.
work=$(mktemp -d)
xvfb_pid=""
demo_pid=""

export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
# No Mono or Gecko installers, no desktop menu entries.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

fail() {
  echo "FAIL: $*"
  [ -f "$work/stdout.txt" ] && { echo "--- program stdout"; cat "$work/stdout.txt"; }
  [ -f "$work/stderr.txt" ] && { echo "--- program stderr"; tail -20 "$work/stderr.txt"; }
  exit 1
}
. "$(dirname "$0")/support/xtest.sh"
# In place of the shared cleanup: Wine's server must end too.
cleanup() {
  [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null
  wineserver -k 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

for tool in Xvfb xdotool xwininfo import convert wine wineserver wineboot; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done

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
