#!/usr/bin/env bash
# readme_gifs.sh BUILD_DIR -- the READMEs' moving pictures, made from the kept recordings the way a
# player makes one (--timedemo FILE --gif OUT, with SDL's dummy display: no window is needed), then
# made small for a page with tools/gifthin: every second frame, each held for both, and the picture
# halved. Their pace stays the run's, their colours exact; each says its size.
#   docs/demo.gif                 the demo, from tests/recordings/session.rec
#   examples/flotsam/flotsam.gif  Flotsam, from tests/recordings/flotsam.rec
set -eu
build=$(cd "${1:?usage: readme_gifs.sh BUILD_DIR}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

make_gif() {
  local program=$1 data=$2 recording=$3 gif=$4
  mkdir -p "$work/$program"
  cp "$data"/* "$work/$program"/
  (cd "$work/$program" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$program_path" --timedemo "$recording" \
    --gif "$work/$program.gif" >"$work/$program.out" 2>&1) ||
    { cat "$work/$program.out" >&2; echo "readme_gifs: $program could not make its GIF" >&2; exit 1; }
  "$build/gifthin" "$work/$program.gif" "$gif" 2 half
  local seconds
  seconds=$(identify -format '%T\n' "$gif" | awk '{ s += $1 } END { printf "%.1f", s / 100 }')
  echo "$(basename "$gif"): $(identify "$gif" | wc -l) frames, $seconds s, $(($(stat -c %s "$gif") / 1024)) KiB (${gif#"$root"/})"
}

program_path="$build/demo"
make_gif demo "$build/game" "$root/tests/recordings/session.rec" "$root/docs/demo.gif"
program_path="$build/flotsam/flotsam"
make_gif flotsam "$build/flotsam" "$root/tests/recordings/flotsam.rec" "$root/examples/flotsam/flotsam.gif"
