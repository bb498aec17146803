#!/usr/bin/env bash
# package.sh VERSION -- the Debian packages as Debian builds them: `dpkg-buildpackage -us -uc -b` on a
# copy of the sources, then what Debian asks of a game's package, for each game (sea-scroll and
# flotsam): Section games, the program in /usr/games, the version of the build, Debian's build flags
# (fortify, bindnow), the program stripped with its debugging symbols in a -dbgsym package, a
# machine-readable copyright holding the licence, and lintian at its most pedantic with no tag left
# but those overridden with a reason. Each game holds its own files only, and each program unpacked
# from its package finds its own data from /usr/games. The development package carries the guide
# and the template. Exit 77: the tools of a Debian build are not installed here.
set -u
version=$1
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "package: $*"
  exit 1
}
for tool in dpkg-buildpackage dh lintian; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# Built as make deb builds it.
DEB_BUILD_OPTIONS=parallel=$(nproc) bash "$source/tools/deb.sh" "$work/src" >"$work/build.log" 2>&1 ||
  fail "the package build failed: $(tail -n 30 "$work/build.log")"
arch=$(dpkg --print-architecture)
dev=$work/src/libsea-scroll-dev_${version}_$arch.deb
[ -f "$dev" ] || fail "no libsea-scroll-dev package beside the games': $(ls "$work/src")"
for game in sea-scroll flotsam; do
  for deb in "$work/src/${game}_${version}_$arch.deb" "$work/src/$game-dbgsym_${version}_$arch.deb"; do
    [ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work/src")"
  done
done
echo "built $(cd "$work/src" && ls ./*.deb | sed 's|^\./||' | tr '\n' ' ')"

# The development files are the -dev package's, and only its.
dev_files=$(dpkg-deb -c "$dev")
for want in usr/include/sea-scroll/platform/platform.h 'usr/lib/[^/]*/libsea-scroll\.a' \
  'usr/lib/[^/]*/cmake/SeaScroll/SeaScrollConfig\.cmake' 'usr/lib/[^/]*/pkgconfig/sea-scroll\.pc'; do
  grep -q "\./$want\$" <<<"$dev_files" || fail "libsea-scroll-dev lacks $want"
done
for want in 'usr/share/doc/libsea-scroll-dev/guide\.md(\.gz)?' usr/share/doc/libsea-scroll-dev/examples/template/template.cpp \
  usr/share/doc/libsea-scroll-dev/examples/template/CMakeLists.txt usr/share/doc/libsea-scroll-dev/examples/template/tests/frames_test.cpp \
  usr/include/sea-scroll/testing.h 'usr/lib/[^/]*/libsea-scroll-testing\.a' 'usr/lib/[^/]*/pkgconfig/sea-scroll-testing\.pc'; do
  grep -qE "\./$want\$" <<<"$dev_files" || fail "libsea-scroll-dev lacks $want"
done

# Each game's package: its control fields, its program, its copyright, its own files only.
check_game() { # NAME DATA-FILE
  local game=$1 data_file=$2
  local deb=$work/src/${game}_${version}_$arch.deb dbgsym=$work/src/$game-dbgsym_${version}_$arch.deb
  local listing
  listing=$(dpkg-deb -c "$deb")
  grep -qE '/usr/(include|lib/[^/]*/(cmake|pkgconfig))/' <<<"$listing" && fail "$game's package holds development files"
  local other
  for other in sea-scroll flotsam; do
    [ "$other" = "$game" ] && continue
    grep -qE "/$other([./]|\$)" <<<"$listing" && fail "$game's package holds $other's files: $(grep -E "/$other([./]|\$)" <<<"$listing" | head -3)"
  done
  field() { dpkg-deb -f "$deb" "$1"; }
  [ "$(field Section)" = games ] || fail "$game: Section is '$(field Section)', not games"
  [ "$(field Version)" = "$version" ] || fail "$game: the package's version is $(field Version), the build's $version"
  grep -qi 'example' <<<"$(field Maintainer)" && fail "$game: the Maintainer is a placeholder: $(field Maintainer)"
  grep -q 'libsdl2' <<<"$(field Depends)" || fail "$game: the package does not depend on SDL2: $(field Depends)"

  # The program in /usr/games, built with Debian's flags and stripped; its symbols in the -dbgsym.
  local unpacked=$work/unpacked-$game
  dpkg-deb -x "$deb" "$unpacked"
  local program=$unpacked/usr/games/$game
  [ -x "$program" ] || fail "no /usr/games/$game in the package: $(cd "$unpacked" && find . -type f)"
  [ -e "$unpacked/usr/bin" ] && fail "$game's package also has /usr/bin"
  grep -q 'BIND_NOW' <<<"$(readelf -d "$program")" || fail "$game is not linked with bindnow"
  grep -q '__[a-z_]*_chk' <<<"$(nm -D "$program")" || fail "$game calls no fortified function: not built with fortify"
  local sections
  sections=$(readelf -S -W "$program")
  grep -qE '\.(debug_info|comment|symtab) ' <<<"$sections" && fail "$game is not stripped: $(grep -oE '\.(debug_info|comment|symtab) ' <<<"$sections" | tr '\n' ' ')"
  grep -q '/usr/lib/debug/.build-id/.*\.debug$' <<<"$(dpkg-deb -c "$dbgsym")" ||
    fail "the $game-dbgsym package holds no debugging symbols"

  # The copyright in Debian's machine-readable form, with the licence of the sources.
  local copyright=$unpacked/usr/share/doc/$game/copyright
  head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "$game's copyright file is not in Debian's machine-readable form: $(head -n 1 "$copyright")"
  grep -q '^License: Zlib$' "$copyright" || fail "$game's copyright file names no Zlib licence"
  local last
  last=$(tail -n 1 "$source/LICENSE" | sed 's/^ *//')
  grep -qF "$last" "$copyright" || fail "$game's copyright file does not hold the licence's text: '$last' is missing"

  # The unpacked program, from another folder, reads the data beside it in the package.
  [ -f "$unpacked/usr/share/$game/$data_file" ] || fail "$game's package has no usr/share/$game/$data_file"
  mkdir -p "$work/elsewhere"
  local help
  help=$(cd "$work/elsewhere" && "$program" --help 2>&1) || fail "$game --help failed: $help"
  grep -qF "reads from $unpacked/usr/share/$game (the installed data)" <<<"$help" ||
    fail "/usr/games/$game does not find its data: $(grep -A1 ' now ' <<<"$help")"
  echo "$game: Section games, /usr/games/$game, hardened and stripped, reads its installed data"
}
check_game sea-scroll sea.bmp
check_game flotsam sky.bmp

# lintian, everything shown: no tag but those overridden. Each override is said why, on the lines
# above it.
# The games' packages and the development package are checked side by side, for time; each -dbgsym
# package beside its game's, where its doc folder links to.
for game in sea-scroll flotsam; do
  lintian -i -I --pedantic "$work/src/${game}_${version}_$arch.deb" "$work/src/$game-dbgsym_${version}_$arch.deb" \
    >"$work/$game.lintian" 2>&1 &
done
lintian -i -I --pedantic "$dev" >"$work/dev.lintian" 2>&1 &
wait
tags=$(cat "$work/sea-scroll.lintian" "$work/flotsam.lintian" "$work/dev.lintian" | grep -E '^[EWIPX]: ')
[ -z "$tags" ] || fail "lintian tags:
$tags"
for overrides in "$source"/debian/*lintian-overrides; do
  [ -e "$overrides" ] || continue
  awk -v file="$(basename "$overrides")" '
    /^#/ { said = 1; next }
    /^[^ ]/ && !said { print file ": an override without a reason: " $0; bad = 1 }
    { said = 0 }
    END { exit bad }' "$overrides" || fail "lintian overrides without their reason"
done
echo "lintian --pedantic: no tag"

