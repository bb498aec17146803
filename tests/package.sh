#!/usr/bin/env bash
# package.sh VERSION -- the Debian package as Debian builds it: `dpkg-buildpackage -us -uc -b` on a
# copy of the sources, then what Debian asks of a game's package: Section games, the program in
# /usr/games, the version of the build, Debian's build flags (fortify, bindnow), the program
# stripped with its debugging symbols in a -dbgsym package, a machine-readable copyright holding the
# licence, and lintian at its most pedantic with no tag left but those overridden with a reason.
# The program unpacked from the package finds its data from /usr/games. Exit 77: the tools of a
# Debian build are not installed here.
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
deb=$work/src/sea-scroll_${version}_$arch.deb
dbgsym=$work/src/sea-scroll-dbgsym_${version}_$arch.deb
[ -f "$deb" ] || fail "no sea-scroll_${version}_$arch.deb: $(ls "$work/src")"
[ -f "$dbgsym" ] || fail "no -dbgsym package beside the package: $(ls "$work/src")"
dev=$work/src/libsea-scroll-dev_${version}_$arch.deb
[ -f "$dev" ] || fail "no libsea-scroll-dev package beside the game's: $(ls "$work/src")"
echo "built $(basename "$deb"), $(basename "$dbgsym") and $(basename "$dev")"

# The development files are the -dev package's, and only its.
dev_files=$(dpkg-deb -c "$dev")
for want in usr/include/sea-scroll/platform/platform.h 'usr/lib/[^/]*/libsea-scroll\.a' \
  'usr/lib/[^/]*/cmake/SeaScroll/SeaScrollConfig\.cmake' 'usr/lib/[^/]*/pkgconfig/sea-scroll\.pc'; do
  grep -q "\./$want\$" <<<"$dev_files" || fail "libsea-scroll-dev lacks $want"
done
grep -qE '/usr/(include|lib/[^/]*/(cmake|pkgconfig))/' <<<"$(dpkg-deb -c "$deb")" &&
  fail "the game's package holds development files"

# The control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Section)" = games ] || fail "Section is '$(field Section)', not games"
[ "$(field Version)" = "$version" ] || fail "the package's version is $(field Version), the build's $version"
grep -qi 'example' <<<"$(field Maintainer)" && fail "the Maintainer is a placeholder: $(field Maintainer)"
grep -q 'libsdl2' <<<"$(field Depends)" || fail "the package does not depend on SDL2: $(field Depends)"

# The program in /usr/games, built with Debian's flags and stripped; its symbols in the -dbgsym.
unpacked=$work/unpacked
dpkg-deb -x "$deb" "$unpacked"
program=$unpacked/usr/games/sea-scroll
[ -x "$program" ] || fail "no /usr/games/sea-scroll in the package: $(cd "$unpacked" && find . -type f)"
[ -e "$unpacked/usr/bin" ] && fail "the package also has /usr/bin"
grep -q 'BIND_NOW' <<<"$(readelf -d "$program")" || fail "the program is not linked with bindnow"
grep -q '__[a-z_]*_chk' <<<"$(nm -D "$program")" || fail "the program calls no fortified function: not built with fortify"
sections=$(readelf -S -W "$program")
grep -qE '\.(debug_info|comment|symtab) ' <<<"$sections" && fail "the program is not stripped: $(grep -oE '\.(debug_info|comment|symtab) ' <<<"$sections" | tr '\n' ' ')"
grep -q '/usr/lib/debug/.build-id/.*\.debug$' <<<"$(dpkg-deb -c "$dbgsym")" ||
  fail "the -dbgsym package holds no debugging symbols"

# The copyright in Debian's machine-readable form, with the licence of the sources.
copyright=$unpacked/usr/share/doc/sea-scroll/copyright
head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in Debian's machine-readable form: $(head -n 1 "$copyright")"
grep -q '^License: Zlib$' "$copyright" || fail "the copyright file names no Zlib licence"
last=$(tail -n 1 "$source/LICENSE" | sed 's/^ *//')
grep -qF "$last" "$copyright" || fail "the copyright file does not hold the licence's text: '$last' is missing"

# lintian, everything shown: no tag but those overridden. Each override is said why, on the lines
# above it.
# The game's packages and the development package are checked side by side, for time; the -dbgsym
# package beside the game's, where its doc folder links to.
lintian -i -I --pedantic "$deb" "$dbgsym" >"$work/game.lintian" 2>&1 &
lintian -i -I --pedantic "$dev" >"$work/dev.lintian" 2>&1 &
wait
tags=$(cat "$work/game.lintian" "$work/dev.lintian" | grep -E '^[EWIPX]: ')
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

# The unpacked program, from another folder, reads the data beside it in the package.
mkdir -p "$work/elsewhere"
help=$(cd "$work/elsewhere" && "$program" --help 2>&1) || fail "--help failed: $help"
grep -qF "reads from $unpacked/usr/share/sea-scroll (the installed data)" <<<"$help" ||
  fail "the program in /usr/games does not find its data: $(grep -A1 ' now ' <<<"$help")"
echo "from /usr/games the program reads its installed data"
