#!/usr/bin/env bash
# own_game_install.sh BUILD -- a game of one's own against the installed development files, as its
# author and its player meet it. The template, copied out of the tree and built against a staged
# install, is itself everywhere: --help, --version, an unknown argument, a missing file's box and
# the lines it writes name it and never sea-scroll, its window's class is its name, and its log
# goes into the state folder of its name. Installed with its own `cmake --install`, it finds its
# data in PREFIX/share/template from anywhere, and its own data folder when run from there. A game
# with its own app/keys.h and display/image.h builds beside the installed headers and uses both;
# the installed headers hold none of the engine's insides.
usage="usage: own_game_install.sh BUILD"
. "$(dirname "$0")/support/window.sh" "$@"
source=$(cd "$(dirname "$0")/.." && pwd)
. "$source/tests/support/install_records.sh"
keep_install_records
at_exit restore_install_records

dest=$work/dest
root=$dest/opt/sea
DESTDIR=$dest cmake --install "$build" --prefix /opt/sea >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$work/install.log")"

# The installed headers offer what a game calls, none of the engine's insides.
inside=$(grep -rlwE 'RestoreSurface|LogSurfaceLost|RestWhileDisplayLost|g_errorCaption|SetLogFolder|SetLogWanted|StandardErrorIsStandardOutput' \
  "$root/include")
[ -z "$inside" ] || fail "installed headers name the engine's insides: $inside"
[ -f "$root/include/sea-scroll/sea-scroll.h" ] || fail "no include/sea-scroll/sea-scroll.h"

# The template out of the tree, built and installed into a prefix of its own.
cp -r "$source/examples/template" "$work/template"
rm -rf "$work/template/build"
games=$work/games
{ cmake -S "$work/template" -B "$work/template-build" -DCMAKE_PREFIX_PATH="$root" -DCMAKE_INSTALL_PREFIX="$games" &&
  cmake --build "$work/template-build" && cmake --install "$work/template-build"; } >"$work/cmake.log" 2>&1 ||
  fail "the template does not build and install against the staged prefix: $(tail -30 "$work/cmake.log")"
game=$games/bin/template
[ -x "$game" ] && [ -f "$games/share/template/sea.bmp" ] || fail "no bin/template with share/template/sea.bmp"
echo "built the template against the staged install, installed it with its data"

# own OUTPUT WHAT: OUTPUT names the program as itself and never sea-scroll.
own() {
  grep -qi 'sea-scroll' <<<"$1" && fail "$2 names sea-scroll: $1"
  return 0
}
mkdir -p "$work/elsewhere" "$work/state"
run() { (cd "$work/elsewhere" && env -u SEAGAME_DATA XDG_STATE_HOME="$work/state" "$game" "$@" 2>&1); }

version=$(run --version)
[ "$version" = "Template 1.0" ] || fail "--version says '$version'"
help=$(run --help) || fail "--help failed: $help"
own "$help" "--help"
[ "$(head -1 <<<"$help")" = "Template: a picture, a ball to move and a line of text, with a sound." ] ||
  fail "--help does not start with the template's own words: $(head -1 <<<"$help")"
grep -q '^usage: template ' <<<"$help" || fail "--help's usage is not the template's: $(grep usage <<<"$help")"
grep -qF "reads from $games/share/template (the installed data)" <<<"$help" ||
  fail "from another folder the installed template does not read share/template: $(grep -A1 ' now ' <<<"$help")"
grep -qF "writes $work/state/template/debug.txt" <<<"$help" ||
  fail "its log is not in the state folder of its name: $(grep -A1 ' now ' <<<"$help")"
unknown=$(run --bogus)
[ $? = 2 ] && [ "$unknown" = "template: unknown argument '--bogus'; try 'template --help'" ] ||
  fail "an unknown argument is answered with '$unknown'"
echo "--help, --version and an unknown argument name the template alone"

here=$( (cd "$games/share/template" && "$game" --help) | grep ' now ')
grep -qF "reads from $games/share/template (the current folder)" <<<"$here" ||
  fail "run from its own data folder it does not read it: $here"
echo "from its own data folder it reads that folder"

# A data folder given without its sound list: the box's line, and every line it writes, under its
# name; its window's class is its name; its log goes into state/template/, the data folder not
# being the current one. Under Xvfb the box is answered;
# without it, SDL's dummy driver has no boxes and says so under the program's name.
mkdir -p "$work/partial"
cp "$games/share/template/sea.bmp" "$work/partial/"
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v xprop >/dev/null; then
  start_xvfb 640x480x24
  (cd "$work/elsewhere" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy XDG_STATE_HOME="$work/state" \
    "$game" --data "$work/partial" >"$work/out.txt" 2>"$work/err.txt") &
  demo_pid=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --classname '^template$' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    kill -0 "$demo_pid" 2>/dev/null || fail "the template ended before its window: $(cat "$work/err.txt")"
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window of the class template: $(xdotool search --name . getwindowname %@ 2>/dev/null)"
  class=$(xprop -id "$window" WM_CLASS)
  own "$class" "the window's class"
  title=$(xdotool getwindowname "$window")
  [ "$title" = "Template" ] || fail "the window is titled '$title', not its record's 'Template'"
  box=$(wait_box "Couldn't open sound list!")
  [ -n "$box" ] || fail "no box for the missing sounds.txt: $(cat "$work/err.txt")"
  dismiss "$box"
  xdotool key Escape
  wait_exit 10
  [ "$status" = 0 ] || fail "after Escape the status is '$status': $(cat "$work/err.txt")"
  demo_pid=""
else
  (cd "$work/elsewhere" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_STATE_HOME="$work/state" \
    timeout 3 "$game" --data "$work/partial" >"$work/out.txt" 2>"$work/err.txt")
fi
said=$(cat "$work/out.txt" "$work/err.txt")
own "$said" "what it printed"
grep -qx "template: Couldn't open sound list!: sounds.txt: missing; the game goes on without sound" "$work/err.txt" ||
  fail "no line of its own for the missing sounds.txt: $said"
grep -v '^template: ' "$work/err.txt" | grep -q . && fail "a line not under its name: $(grep -v '^template: ' "$work/err.txt")"
[ -f "$work/state/template/debug.txt" ] || fail "no debug.txt in state/template/: $(ls -R "$work/state")"
[ -e "$work/state/sea-scroll" ] && fail "it wrote into state/sea-scroll/"
echo "a missing file: $(grep -m1 'sounds\.txt' "$work/err.txt")"

# A game with headers of its own named as the engine's are: both are found, each by its own name.
mkdir -p "$work/collide/app" "$work/collide/display"
cat >"$work/collide/app/keys.h" <<'HEADER'
#pragma once
inline int OwnKeys() { return 3; }
HEADER
cat >"$work/collide/display/image.h" <<'HEADER'
#pragma once
struct OwnImage {
  int width = 4;
};
HEADER
cat >"$work/collide/game.cpp" <<'GAME'
#include "app/keys.h"
#include "display/image.h"
#include <sea-scroll/sea-scroll.h>
#include <sea-scroll/display/image.h>

namespace {
const char* const kFiles[] = {"nothing.bmp", nullptr};
void Frame() {
  if (IsKeyDown(VK_ESCAPE)) QuitGame();
}
}  // namespace

const ProgramRecord g_program = {"collide", "Collide", "0.1", nullptr, "Collide.\n\n", "\n", kFiles};

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  Image* image = nullptr;
  OwnImage own;
  (void)image;
  return RunGame(instance, showCommand, GameHooks{nullptr, Frame, nullptr, nullptr, nullptr}) + own.width - 4 +
         OwnKeys() - 3;
}
GAME
export PKG_CONFIG_PATH=$root/lib/pkgconfig
flags=$(pkg-config --cflags --libs sea-scroll) || fail "pkg-config does not know sea-scroll"
# shellcheck disable=SC2086
(cd "$work/collide" && g++ -std=c++17 -Wall -Wextra -Werror -I . -o collide game.cpp $flags) >"$work/collide.log" 2>&1 ||
  fail "a game with its own app/keys.h and display/image.h does not build: $(head -30 "$work/collide.log")"
[ "$("$work/collide/collide" --version)" = "Collide 0.1" ] || fail "the colliding game says $("$work/collide/collide" --version)"
echo "a game with its own app/keys.h and display/image.h builds and runs beside the installed headers"
