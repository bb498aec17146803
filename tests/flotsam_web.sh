#!/usr/bin/env bash
# flotsam_web.sh BUILD_DIR PAGE_DIR -- plays the second game's page that `make web` built into
# PAGE_DIR (build-web/site/flotsam/) in headless Chromium (tests/web/flotsam_web.mjs): its first
# frame against the test host's title (flotsam_frames title), then the round after F1 and Right,
# and after Left, against the model with the boat where the keys took it (flotsam_frames scene),
# sound, the end after Escape, and the best score kept in the page's storage for its next visit.
# Skipped (77) where Chromium or the driver's npm packages are missing, as tests/web_window.sh is.
# Screenshots are left in BUILD_DIR/window-test/flotsam_web/.
usage="usage: flotsam_web.sh BUILD_DIR PAGE_DIR"
. "$(dirname "$0")/support/window.sh" "${1:-}"
here=$(cd "$(dirname "$0")" && pwd)
page=${2:?$usage}
chromium=${CHROMIUM:-/usr/bin/chromium}
command -v node >/dev/null || skip "node is not installed"
[ -x "$chromium" ] || skip "no Chromium at $chromium"
[ -d "$here/web/node_modules/puppeteer-core" ] || skip "the driver's npm packages are not installed"
[ -x "$build/flotsam_frames" ] || fail "no flotsam_frames in $build"
[ -f "$page/flotsam.js" ] && [ -f "$page/index.html" ] || fail "no page in $page"

mkdir -p "$out/files"
cp "$build"/flotsam/*.bmp "$build"/flotsam/*.wav "$build"/flotsam/sounds.txt "$out/files/"
(cd "$out/files" && "$build/flotsam_frames" title "$out/title-expected.ppm" >/dev/null) || fail "no title from the test host"
CHROMIUM="$chromium" node "$here/web/flotsam_web.mjs" "$page" "$out/title-expected.ppm" "$out" || exit 1

field() { awk -v k="$2" '{ for (i = 1; i < NF; i++) if ($i == k) print $(i + 1) }' <<<"$1"; }
right=$(cd "$out/files" && "$build/flotsam_frames" scene "$out/right.ppm" 0 3) || fail "cannot hold right.ppm against the model"
left=$(cd "$out/files" && "$build/flotsam_frames" scene "$out/left.ppm" 0 3) || fail "cannot hold left.ppm against the model"
echo "after F1 and Right: $right"
echo "after Left: $left"
[ "$(field "$right" boat)" -gt 300 ] || fail "the boat is not right of the middle after Right"
[ "$(field "$left" boat)" -lt "$(field "$right" boat)" ] || fail "the boat did not move left"
for line in "$right" "$left"; do
  [ "$(field "$line" differences)" -lt 4000 ] || fail "the round differs from the model: $line"
done
echo "PASS"
