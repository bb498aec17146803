#!/usr/bin/env bash
# web_window.sh BUILD_DIR WEB_DIR SCENARIO -- plays the browser version that `make web` built into
# WEB_DIR (build-web/site/, from the native build's assets) in headless Chromium
# (tests/web/web_window.mjs), one scenario a run: desktop (the first frame against the test host's
# title frame from BUILD_DIR/titleframe, F1, the arrows, sound, the "Frame Rate" box after Escape, a
# clean end after Enter and "Play again", nothing served but the page), taps (0 ms taps of F1),
# fullscreen, phone (the buttons of a touch screen), gamepad, file (the page opened as a file),
# screenshot (Print Screen downloads the title as a PNG, Scroll Lock a GIF of the scene), sound
# (F8 mutes the mixer's output, kept for the next visit).
# BUILD_DIR/scenecheck judges the canvas's pictures. Skipped (77) where emcc, Chromium or the
# driver's npm packages are missing: `bash tools/setup.sh web chromium` and `(cd tests/web && npm
# ci)` install them, as .ci/run does. Screenshots are left in BUILD_DIR/window-test/web_window-SCENARIO/.
# variants: desktop taps fullscreen phone gamepad file screenshot sound
usage="usage: web_window.sh BUILD_DIR WEB_DIR SCENARIO"
. "$(dirname "$0")/support/window.sh" "${1:-}" "${3:-}"
here=$(cd "$(dirname "$0")" && pwd)
web=${2:?$usage}
scenario=${3:?$usage}
chromium=${CHROMIUM:-/usr/bin/chromium}

command -v emcmake >/dev/null || skip "emscripten is not installed"
command -v node >/dev/null || skip "node is not installed"
[ -x "$chromium" ] || skip "no Chromium at $chromium"
[ -d "$here/web/node_modules/puppeteer-core" ] || skip "the driver's npm packages are not installed"
[ -x "$build/titleframe" ] && [ -x "$build/scenecheck" ] || fail "no titleframe and scenecheck in $build"
[ -f "$build/game/sounds.txt" ] || fail "no default assets in $build/game"
[ -f "$web/demo.js" ] && [ -f "$web/demo.wasm" ] && [ -f "$web/index.html" ] || fail "no browser build in $web"

# The title frame the test host gets from the same files, in a copy so the game folder stays clean.
mkdir -p "$out/game"
cp "$build"/game/*.bmp "$build"/game/*.wav "$build"/game/sounds.txt "$out/game/"
(cd "$out/game" && "$build/titleframe" "$out/title-expected.ppm") 2>"$out/titleframe.txt" ||
  { cat "$out/titleframe.txt"; fail "no title frame from the test host"; }

CHROMIUM="$chromium" SCENECHECK="$build/scenecheck" GAME_DIR="$out/game" \
  node "$here/web/web_window.mjs" "$web" "$out/title-expected.ppm" "$out" "$scenario"
