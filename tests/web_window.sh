#!/usr/bin/env bash
# web_window.sh BUILD_DIR -- builds the browser version with emscripten into BUILD_DIR/web from the
# native build's assets, and plays it in headless Chromium (tests/web/web_window.mjs): the first
# frame against the test host's title frame (BUILD_DIR/titleframe), F1, the arrows, sound, the
# "Frame Rate" box after Escape and a clean end after Enter. Skipped (77) where emcc, Chromium or
# the driver's npm packages are missing: `bash tools/setup.sh web chromium` and
# `(cd tests/web && npm ci)` install them, as .ci/run does. Screenshots are left in
# BUILD_DIR/web-test/.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
build=$(cd "${1:?usage: web_window.sh BUILD_DIR}" && pwd)
web="$build/web"
out="$build/web-test"
chromium=${CHROMIUM:-/usr/bin/chromium}

skip() {
  echo "SKIP: $*"
  exit 77
}
fail() {
  echo "FAIL: $*"
  exit 1
}

command -v emcmake >/dev/null || skip "emscripten is not installed"
command -v node >/dev/null || skip "node is not installed"
[ -x "$chromium" ] || skip "no Chromium at $chromium"
[ -d "$here/web/node_modules/puppeteer-core" ] || skip "the driver's npm packages are not installed"
[ -x "$build/titleframe" ] || fail "no titleframe in $build"
[ -f "$build/game/sounds.txt" ] || fail "no default assets in $build/game"

rm -rf "$out" && mkdir -p "$out"
# Debian's emcc needs its JavaScript optimiser's modules from the system's node folder.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$source_dir" -B "$web" -DCMAKE_BUILD_TYPE=Release -DSEAGAME_HOST=web -DSEAGAME_ASSETS="$build/game" \
  >"$out/configure.txt" 2>&1 || { cat "$out/configure.txt"; fail "the web build did not configure"; }
cmake --build "$web" -j "${JOBS:-2}" >"$out/build.txt" 2>&1 || { cat "$out/build.txt"; fail "the web build failed"; }

# The title frame the test host gets from the same files, in a copy so the game folder stays clean.
mkdir -p "$out/game"
cp "$build"/game/*.bmp "$build"/game/*.wav "$build"/game/sounds.txt "$out/game/"
(cd "$out/game" && "$build/titleframe" "$out/title-expected.ppm") 2>"$out/titleframe.txt" ||
  { cat "$out/titleframe.txt"; fail "no title frame from the test host"; }

CHROMIUM="$chromium" node "$here/web/web_window.mjs" "$web" "$out/title-expected.ppm" "$out"
