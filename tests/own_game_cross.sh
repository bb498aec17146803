#!/usr/bin/env bash
# own_game_cross.sh BUILD [web|windows] -- a game of one's own, outside this tree, for the browser
# and for Windows: the template is copied out, and the tree's browser build (emcmake) and Windows
# build (mingw-w64) are configured with SEAGAME_GAMES naming that copy, as a game's author would.
# The page (site/template/) runs in headless Chromium, titled from the game's record, and the
# program (template/template.exe, its files beside it) under Wine on Xvfb; each shows its first
# frame with the ball where it starts, judged by BUILD's scenecheck, puts it where a left click
# lands, and ends on Escape with 0.
# Without the one's tools (emscripten, Chromium and the driver's npm packages; mingw-w64 and Wine)
# that host is skipped, and the test with both skipped is (77). Screenshots are left in
# BUILD/own-game-cross-test/.
set -u
source=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: own_game_cross.sh BUILD [web|windows]}" && pwd)
only=${2:-}
out=$build/own-game-cross-test
rm -rf "$out" && mkdir -p "$out"
# Wine's helpers (its prefix, kept in BUILD, and a cleanup that ends its server) where it is here.
wine_here=1
for tool in Xvfb xdotool xwininfo import convert wine wineserver wineboot x86_64-w64-mingw32-g++; do
  command -v "$tool" >/dev/null || wine_here=0
done
if [ $wine_here = 1 ]; then
  . "$source/tests/support/wine.sh"
else
  work=$(mktemp -d)
  xvfb_pid=""
  demo_pid=""
  . "$source/tests/support/xtest.sh"
  trap cleanup EXIT
fi
fail() {
  echo "FAIL: $*"
  [ -f "$work/stderr.txt" ] && { echo "--- program stderr"; tail -20 "$work/stderr.txt"; }
  exit 1
}
[ -x "$build/scenecheck" ] && [ -f "$build/game/sea.bmp" ] || fail "no scenecheck or game files in $build"
cp -r "$source/examples/template" "$work/template"
rm -rf "$work/template/build"
ran=0

# cross NAME CONFIGURE...: the tree's build for NAME in $work/NAME with the game copied out.
cross() {
  local name=$1
  shift
  "$@" -S "$source" -B "$work/$name" -DCMAKE_BUILD_TYPE=Release -DSEAGAME_ASSETS_DIR="$build/game" \
    -DSEAGAME_GAMES="$work/template" >"$work/$name.log" 2>&1 &&
    cmake --build "$work/$name" -j "${JOBS:-4}" >>"$work/$name.log" 2>&1 ||
    fail "the $name build with the game outside the tree failed: $(grep -E 'error|Error' "$work/$name.log" | head -20)"
}

chromium=${CHROMIUM:-/usr/bin/chromium}
if [ "$only" != windows ] && command -v emcmake >/dev/null && command -v node >/dev/null && [ -x "$chromium" ] &&
  [ -d "$source/tests/web/node_modules/puppeteer-core" ]; then
  cross web emcmake cmake -DSEAGAME_HOST=web
  page=$work/web/site/template
  CHROMIUM="$chromium" node "$source/tests/web/game_web.mjs" "$page" template Template "$out" 120 340 ||
    fail "the page of the game outside the tree"
  "$build/scenecheck" ball "$out/first.ppm" 305 225 || fail "no ball at 305,225 on the page's canvas (see $out)"
  # A left click puts the ball's centre under the pointer, in the picture's pixels however the page
  # scales the canvas: its disc then lies 15 pixels up and left of the click.
  "$build/scenecheck" ball "$out/clicked.ppm" 105 325 || fail "the click did not put the ball at 105,325 (see $out)"
  grep -q '<kbd>Space</kbd> a sound' "$page/index.html" || fail "the page does not list the game's keys"
  echo "browser: the page runs the game outside the tree"
  ran=$((ran + 1))
fi

if [ "$only" != web ] && [ $wine_here = 1 ]; then
  cross windows cmake -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-w64-x86_64.cmake"
  game=$work/windows/template
  [ -f "$game/template.exe" ] && [ -f "$game/sea.bmp" ] || fail "no template.exe with its files in $game"
  make_wine_prefix
  start_xvfb 640x480x24
  # Sound goes to a file, through a private HOME's .asoundrc: the machine may have no sound card.
  mkdir -p "$work/home"
  printf 'pcm.!default {\n  type file\n  slave.pcm "null"\n  file "%s"\n  format "raw"\n}\n' "$work/audio.raw" \
    >"$work/home/.asoundrc"
  (cd "$game" && HOME="$work/home" exec wine "$game/template.exe" >"$work/stdout.txt" 2>"$work/stderr.txt") &
  demo_pid=$!
  ball=""
  for _ in $(seq 150); do
    kill -0 "$demo_pid" 2>/dev/null || fail "the game ended before its first frame"
    if import -window root -depth 8 "$out/wine.ppm" 2>/dev/null; then
      ball=$("$build/scenecheck" ball "$out/wine.ppm" 305 225) && break
    fi
    sleep 0.2
  done
  "$build/scenecheck" ball "$out/wine.ppm" 305 225 >/dev/null || fail "no ball at 305,225 under Wine: ${ball:-no screenshot}"
  # The real platform's WM_LBUTTONDOWN, read as the template reads it.
  xdotool mousemove 120 340 click 1
  clicked=""
  for _ in $(seq 20); do
    sleep 0.2
    import -window root -depth 8 "$out/wine-clicked.ppm" 2>/dev/null &&
      clicked=$("$build/scenecheck" ball "$out/wine-clicked.ppm" 105 325) && break
  done
  "$build/scenecheck" ball "$out/wine-clicked.ppm" 105 325 >/dev/null ||
    fail "the click did not put the ball at 105,325 under Wine: ${clicked:-no screenshot}"
  xdotool mousemove 320 240
  xdotool key Escape
  wait_exit 10
  [ "${status:-}" = 0 ] || fail "after Escape the status is '${status:-still running}'"
  demo_pid=""
  echo "Windows: the game outside the tree runs under Wine"
  ran=$((ran + 1))
fi

[ $ran -gt 0 ] || { echo "SKIP: neither emscripten with Chromium nor mingw-w64 with Wine is here"; exit 77; }
echo "PASS"
