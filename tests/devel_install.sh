#!/usr/bin/env bash
# devel_install.sh BUILD -- the development package as a game's author meets it: `cmake --install`
# into a temporary DESTDIR whose name holds a space; the public headers, the static libraries, the
# CMake package, sea-scroll.pc, the guide and the template in their places, and the engine's
# insides not; the template copied from the installed examples builds against that prefix alone,
# with CMake (-DCMAKE_PREFIX_PATH) and with a plain g++ line from pkg-config (its output taken as
# the shell takes escaped words), without a warning; its own test of its frames passes under ctest
# and built with pkg-config's sea-scroll-testing, on the installed test host; and each program so
# built shows its first frame in a window under Xvfb (or, without Xvfb, runs on SDL's dummy driver)
# and ends on Escape with status 0.
usage="usage: devel_install.sh BUILD"
. "$(dirname "$0")/support/window.sh" "$@"
source=$(cd "$(dirname "$0")/.." && pwd)
. "$source/tests/support/install_records.sh"
keep_install_records
at_exit restore_install_records

dest="$work/staging dir"
root=$dest/opt/sea
DESTDIR=$dest cmake --install "$build" --prefix /opt/sea >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$work/install.log")"
for file in include/sea-scroll/platform/platform.h include/sea-scroll/common/program.h include/sea-scroll/draw/sprite.h \
  include/sea-scroll/display/device.h include/sea-scroll/sound/sounds.h lib/libsea-scroll-main.a lib/libsea-scroll.a \
  lib/libsea-scroll-platform.a lib/libsea-scroll-sdl.a lib/cmake/SeaScroll/SeaScrollConfig.cmake \
  lib/pkgconfig/sea-scroll.pc share/doc/libsea-scroll-dev/guide.md share/doc/libsea-scroll-dev/examples/template/template.cpp \
  share/doc/libsea-scroll-dev/examples/template/CMakeLists.txt share/doc/libsea-scroll-dev/examples/template/tests/frames_test.cpp \
  include/sea-scroll/testing.h lib/libsea-scroll-testing.a lib/pkgconfig/sea-scroll-testing.pc; do
  [ -f "$root/$file" ] || fail "/opt/sea/$file was not installed"
done
for inside in app/winmain.h app/game.h platform/core platform/hosts entry; do
  [ -e "$root/include/sea-scroll/$inside" ] && fail "include/sea-scroll/$inside was installed: it is not a game's"
done
echo "installed the development files under DESTDIR/opt/sea"

# The template, copied from where the package put it: with CMake.
cp -r "$root/share/doc/libsea-scroll-dev/examples/template" "$work/template"
cmake -S "$work/template" -B "$work/cmake-build" -DCMAKE_PREFIX_PATH="$root" >"$work/cmake.log" 2>&1 &&
  cmake --build "$work/cmake-build" >>"$work/cmake.log" 2>&1 ||
  fail "the template does not build with find_package(SeaScroll): $(tail -30 "$work/cmake.log")"
grep -q 'warning:' "$work/cmake.log" && fail "the template's CMake build warns: $(grep -A3 'warning:' "$work/cmake.log")"
[ -f "$work/cmake-build/game/sea.bmp" ] || fail "the CMake build did not copy the game's files beside the template"
echo "cmake -DCMAKE_PREFIX_PATH: built $(basename "$work/cmake-build/template")"
# Its own test, frame by frame on the installed test host, as ctest runs it outside the tree.
ctest --test-dir "$work/cmake-build" --output-on-failure >"$work/ctest.log" 2>&1 ||
  fail "the template's own test fails against the installed package: $(tail -30 "$work/ctest.log")"
grep -q '100% tests passed, 0 tests failed out of 1$' "$work/ctest.log" ||
  fail "ctest did not run the template's one test: $(tail "$work/ctest.log")"
echo "ctest: the template's frames test passed against the installed test host"

# And with pkg-config and g++ alone, as the guide says: pkg-config escapes the space in the prefix
# for a shell's command line, which eval reads.
export PKG_CONFIG_PATH=$root/lib/pkgconfig
flags=$(pkg-config --cflags --libs sea-scroll) || fail "pkg-config does not know sea-scroll"
mkdir -p "$work/plain"
eval "g++ -std=c++17 -Wall -Wextra -o \"\$work/plain/template\" \"\$work/template/template.cpp\" $flags" 2>"$work/g++.log" ||
  fail "g++ with pkg-config's flags failed: $(tail -30 "$work/g++.log")"
[ -s "$work/g++.log" ] && fail "g++ with pkg-config's flags warns: $(head -20 "$work/g++.log")"
eval "data=$(pkg-config --variable=datadir sea-scroll)"
[ -f "$data/sea.bmp" ] || fail "pkg-config's datadir $data holds no sea.bmp"
echo "pkg-config --cflags --libs sea-scroll: built with g++"
# Its test with the test host's pkg-config name: built, and run in a folder of the game's files.
eval "g++ -std=c++17 -Wall -Wextra -o \"\$work/plain/frames_test\" \"\$work/template/tests/frames_test.cpp\" \
  \"\$work/template/template.cpp\" $(pkg-config --cflags --libs sea-scroll-testing)" 2>"$work/g++.log" ||
  fail "g++ with sea-scroll-testing's flags failed: $(tail -30 "$work/g++.log")"
[ -s "$work/g++.log" ] && fail "g++ with sea-scroll-testing's flags warns: $(head -20 "$work/g++.log")"
mkdir -p "$work/frames" && cp "$data"/* "$work/frames/"
said=$(cd "$work/frames" && "$work/plain/frames_test" 2>&1) || fail "the template's test built with pkg-config fails: $said"
echo "pkg-config --cflags --libs sea-scroll-testing: built and passed the template's test ($said)"

# Each runs: its first frame in a window, then Escape; without Xvfb, a few seconds on the dummy
# driver. run NAME PROGRAM [ARGUMENT...]
run() {
  local name=$1
  shift
  mkdir -p "$work/run-$name"
  if [ -z "$xvfb_pid" ]; then
    (cd "$work/run-$name" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 3 "$@" >out.txt 2>&1)
    [ $? -eq 124 ] || fail "$name: the template did not run on the dummy driver: $(cat "$work/run-$name/out.txt")"
    echo "$name: ran on SDL's dummy driver for 3 s"
    return
  fi
  (cd "$work/run-$name" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$@" >out.txt 2>&1) &
  demo_pid=$!
  local ball=""
  for _ in $(seq 20); do
    sleep 0.5
    kill -0 "$demo_pid" 2>/dev/null || fail "$name: the template ended at once: $(cat "$work/run-$name/out.txt")"
    import -window root -depth 8 "$work/run-$name/shot.ppm" 2>/dev/null || continue
    ball=$("$build/scenecheck" ball "$work/run-$name/shot.ppm" 305 225) && break
  done
  "$build/scenecheck" ball "$work/run-$name/shot.ppm" 305 225 >/dev/null || fail "$name: no ball at 305,225 in its window (${ball:-no screenshot})"
  xdotool key Escape
  wait_exit 10
  [ "$status" = 0 ] || fail "$name: after Escape the status is '$status': $(cat "$work/run-$name/out.txt")"
  echo "$name: showed its first frame, ended on Escape with status 0"
}
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null && [ -x "$build/scenecheck" ]; then
  start_xvfb 640x480x24
  xdotool mousemove 320 240
fi
run cmake "$work/cmake-build/template"
run pkg-config "$work/plain/template" --data "$data"
