#!/usr/bin/env bash
# install.sh BUILD VERSION -- the install as a packager and a user meet it: `cmake --install` into a
# temporary DESTDIR that does not exist yet, under another prefix whose name holds a space; every
# file in its place; the installed program, started from an empty folder, finds its installed data
# (--help says where it reads and writes) and tells its version, which the changelog and the
# metadata agree with; the desktop entry, the metadata and the man page pass their validators where
# those are installed; the icons are PNGs of their sizes; the uninstall leaves the DESTDIR empty.
# Flotsam is installed beside the demo in the same way, under its own names, and runs from / on
# its installed data. Then the records: a staged install and a real one to the same prefix, and
# the uninstall takes only the folders the real one made; installs to two prefixes, each of which
# can be uninstalled; an uninstall given a DESTDIR that no install went to removes nothing; an
# uninstall through folders that were replaced by symbolic links removes nothing through them and
# names what it left. Last, the Makefile's install and uninstall: the prefix reaches CMake whole,
# each says one line, and a refused uninstall says its one reason.
set -u
build=$(cd "$1" && pwd)
version=$2
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
fail() {
  echo "install: $*"
  exit 1
}

# The build tree's record of a real install is kept aside and put back.
. "$source/tests/support/install_records.sh"
keep_install_records
finish() {
  restore_install_records
  rm -rf "$work"
}
trap finish EXIT

# cmake --install and the uninstall, bounded in time: an install that never ends is a failure.
install_into() { # DESTDIR PREFIX LOG
  DESTDIR=$1 timeout 120 cmake --install "$build" --prefix "$2" >"$3" 2>&1
}
uninstall_from() { # DESTDIR LOG
  DESTDIR=$1 timeout 120 cmake --build "$build" --target uninstall >"$2" 2>&1
}

# A packager's staging folder is often not made beforehand.
dest=$work/staging/root
prefix="/opt/sea scroll"
root=$dest$prefix
mkdir -p "$work/elsewhere" "$work/state"
install_into "$dest" "$prefix" "$work/install.log"
status=$?
[ $status -ne 124 ] || fail "cmake --install into a DESTDIR that did not exist did not end in 120 s"
[ $status -eq 0 ] || fail "cmake --install failed: $(cat "$work/install.log")"

# The desktop's id of the program, from the one metadata file installed: its entry is named after it.
metadata=()
for file in "$root"/share/metainfo/*.metainfo.xml; do [[ $file == *flotsam* ]] || metadata+=("$file"); done
[ ${#metadata[@]} -eq 1 ] && [ -f "${metadata[0]}" ] || fail "not one metadata file of the demo's in share/metainfo: ${metadata[*]}"
id=$(basename "${metadata[0]}" .metainfo.xml)
expected=(bin/sea-scroll share/sea-scroll/ship.bmp share/sea-scroll/sea.bmp share/sea-scroll/sounds.txt
  share/sea-scroll/icon.bmp share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml share/man/man6/sea-scroll.6.gz
  share/doc/sea-scroll/copyright)
for size in 16 24 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x$size/apps/sea-scroll.png"); done
while read -r wav; do expected+=("share/sea-scroll/$wav"); done <"$root/share/sea-scroll/sounds.txt"
flotsam_id=org.seascroll.flotsam
expected+=(bin/flotsam share/flotsam/sky.bmp share/flotsam/boat.bmp share/flotsam/items.bmp share/flotsam/sounds.txt
  share/applications/$flotsam_id.desktop share/metainfo/$flotsam_id.metainfo.xml share/man/man6/flotsam.6.gz)
for size in 16 24 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x$size/apps/flotsam.png"); done
while read -r wav; do expected+=("share/flotsam/$wav"); done <"$root/share/flotsam/sounds.txt"
for file in "${expected[@]}"; do [ -f "$root/$file" ] || fail "$prefix/$file was not installed"; done
[ -x "$root/bin/sea-scroll" ] || fail "$prefix/bin/sea-scroll is not executable"
echo "installed ${#expected[@]} files under DESTDIR$prefix"

# The installed program from a folder that holds nothing of the game's.
cd "$work/elsewhere" || fail "cannot enter $work/elsewhere"
run() { env -u SEAGAME_DATA XDG_STATE_HOME="$work/state" "$root/bin/sea-scroll" "$@" 2>&1; }
[ "$(run --version)" = "Sea Scroll $version" ] || fail "--version says '$(run --version)', not 'Sea Scroll $version'"
help=$(run --help) || fail "--help failed: $help"
grep -qF "reads from $root/share/sea-scroll (the installed data)" <<<"$help" ||
  fail "from another folder the installed program does not read its installed data:
$(grep -A1 ' now ' <<<"$help")"
grep -qF "writes $work/state/sea-scroll/debug.txt" <<<"$help" ||
  fail "from another folder debug.txt does not go to \$XDG_STATE_HOME/sea-scroll: $(grep -A1 ' now ' <<<"$help")"
echo "from another folder: $(grep ' now ' <<<"$help" | sed 's/^ *now *//')"

# One version everywhere: the build's, the changelog's latest release and the metadata's.
released=$(grep -m1 -oE '^## \[[0-9][^]]*\]' "$source/CHANGELOG.md" | tr -d '#[] ')
[ "$released" = "$version" ] || fail "CHANGELOG.md's latest release is '$released', the build's version $version"
metainfo=$root/share/metainfo/$id.metainfo.xml
desktop=$root/share/applications/$id.desktop
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata does not name version $version"
grep -q '^StartupWMClass=sea-scroll$' "$desktop" ||
  fail "the desktop entry's StartupWMClass is not the window's class, sea-scroll"

# The metadata: a lowercase reverse-DNS id, the one its file is named after, launched by the entry
# of the same name; the keyboard and the game controller, which the game takes, both named.
[[ $id =~ ^[a-z][a-z0-9]*(\.[a-z_][a-z0-9_]*){2,}$ ]] || fail "the AppStream id '$id' is not a lowercase reverse-DNS name"
grep -qF "<id>$id</id>" "$metainfo" || fail "the metadata's id is not $id, its file's name"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metadata does not launch $id.desktop"
for control in keyboard gamepad; do
  grep -qF "<control>$control</control>" "$metainfo" || fail "the metadata's <supports> does not name the $control"
done

# The validators, where they are installed.
check() {
  local tool=$1
  shift
  if ! command -v "$tool" >/dev/null; then
    echo "skipped $tool: not installed"
    return
  fi
  local said
  said=$("$@" 2>&1) || fail "$tool: $said"
  # Not even a hint or a pedantic note: appstreamcli's only line is then its verdict.
  said=$(grep -v '^✔ Validation was successful' <<<"$said")
  [ -z "$said" ] || fail "$tool: $said"
  echo "$tool: passed"
}
check desktop-file-validate desktop-file-validate "$desktop"
check appstreamcli appstreamcli validate --pedantic --no-net "$metainfo"
if command -v man >/dev/null; then
  warnings=$(man --warnings -l "$root/share/man/man6/sea-scroll.6.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man --warnings: $warnings"
  echo "man --warnings: none"
else
  echo "skipped man: not installed"
fi
if command -v identify >/dev/null; then
  for size in 16 24 32 48 64 128 256; do
    got=$(identify -format '%m %wx%h' "$root/share/icons/hicolor/${size}x$size/apps/sea-scroll.png" 2>&1)
    [ "$got" = "PNG ${size}x$size" ] || fail "the ${size}x$size icon reads as: $got"
  done
  echo "icons: PNG at every size"
else
  echo "skipped identify: not installed"
fi

# Flotsam: its own entry, metadata and man page, valid; its program from / finds its installed
# files (a missing one would show a box, which is also a line on standard error) and runs until it
# is stopped.
flotsam_desktop=$root/share/applications/$flotsam_id.desktop
flotsam_metainfo=$root/share/metainfo/$flotsam_id.metainfo.xml
grep -qxF 'Exec=flotsam' "$flotsam_desktop" && grep -qxF 'Icon=flotsam' "$flotsam_desktop" &&
  grep -qxF 'StartupWMClass=flotsam' "$flotsam_desktop" ||
  fail "Flotsam's desktop entry does not start flotsam with its icon and window class: $(cat "$flotsam_desktop")"
grep -qF "<id>$flotsam_id</id>" "$flotsam_metainfo" &&
  grep -qF "<launchable type=\"desktop-id\">$flotsam_id.desktop</launchable>" "$flotsam_metainfo" &&
  grep -qF '<binary>flotsam</binary>' "$flotsam_metainfo" ||
  fail "Flotsam's metadata does not name its id, entry and program"
grep -q "<release version=\"$version\"" "$flotsam_metainfo" || fail "Flotsam's metadata does not name version $version"
check desktop-file-validate desktop-file-validate "$flotsam_desktop"
check appstreamcli appstreamcli validate --pedantic --no-net "$flotsam_metainfo"
if command -v man >/dev/null; then
  warnings=$(man --warnings -l "$root/share/man/man6/flotsam.6.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man --warnings on flotsam.6: $warnings"
fi
cd / || fail "cannot enter /"
flotsam() { env -u SEAGAME_DATA XDG_STATE_HOME="$work/state" "$root/bin/flotsam" "$@"; }
[ "$(flotsam --version 2>&1)" = "Flotsam $version" ] || fail "flotsam --version says '$(flotsam --version 2>&1)'"
help=$(flotsam --help 2>&1) || fail "flotsam --help failed: $help"
grep -qF "reads from $root/share/flotsam (the installed data)" <<<"$help" ||
  fail "from / the installed Flotsam does not read its installed data: $(grep -A1 ' now ' <<<"$help")"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 3 env -u SEAGAME_DATA XDG_STATE_HOME="$work/state" \
  "$root/bin/flotsam" >"$work/flotsam.out" 2>"$work/flotsam.err" \
  </dev/null
status=$?
[ $status -eq 124 ] || fail "the installed Flotsam, started from /, ended with status $status: $(cat "$work/flotsam.err")"
[ ! -s "$work/flotsam.err" ] || fail "the installed Flotsam, started from /, said: $(cat "$work/flotsam.err")"
echo "flotsam from /: reads $root/share/flotsam, ran 3 s without a line"
cd "$work/elsewhere" || fail "cannot enter $work/elsewhere"

# The uninstall takes everything, folders included, and leaves the DESTDIR itself.
uninstall_from "$dest" "$work/uninstall.log" || fail "uninstall failed: $(cat "$work/uninstall.log")"
left=$(find "$dest" -mindepth 1)
[ -z "$left" ] || fail "the uninstall left behind:
$left"
[ -d "$dest" ] || fail "the uninstall removed DESTDIR itself"
echo "uninstall: DESTDIR empty"

# A staged install, then a real one to the same prefix, whose bin/ was there before: the
# uninstall takes the real install's files and the folders it made, and nothing else.
sys=$work/sys
mkdir -p "$sys/bin" "$work/stage"
install_into "$work/stage" "$sys" "$work/staged.log" || fail "the staged install failed: $(cat "$work/staged.log")"
install_into "" "$sys" "$work/real.log" || fail "the real install failed: $(cat "$work/real.log")"
uninstall_from "" "$work/uninstall.log" || fail "uninstall failed: $(cat "$work/uninstall.log")"
[ -d "$sys/bin" ] || fail "the uninstall removed $sys/bin, which was there before the install"
left=$(find "$sys" -mindepth 1)
[ "$left" = "$sys/bin" ] || fail "the uninstall left behind, besides bin/:
$left"
[ -x "$work/stage$sys/bin/sea-scroll" ] || fail "the uninstall of the real install took the staged one's files"
echo "a staged install, then a real one: the uninstall took the real one's folders only"

# An uninstall given a DESTDIR that no install went to is refused, says which installs it knows,
# and removes nothing.
install_into "$work/stage" "$sys" "$work/staged.log" || fail "the staged install failed: $(cat "$work/staged.log")"
uninstall_from "" "$work/uninstall.log" && fail "an uninstall without the install's DESTDIR was not refused"
# CMake wraps its error's lines: the reason is read with them joined.
tr -s ' \n' ' ' <"$work/uninstall.log" | grep -qF "only to DESTDIR='$work/stage' PREFIX='$sys'" ||
  fail "an uninstall without the install's DESTDIR does not say why it is refused: $(cat "$work/uninstall.log")"
[ -x "$work/stage$sys/bin/sea-scroll" ] || fail "a refused uninstall removed files"
uninstall_from "$work/stage" "$work/uninstall.log" || fail "uninstall failed: $(cat "$work/uninstall.log")"
[ -z "$(find "$work/stage" -mindepth 1)" ] || fail "the staged uninstall left: $(find "$work/stage" -mindepth 1)"
echo "an uninstall with another DESTDIR: refused"

# Installs to two prefixes: each is recorded, the last is uninstalled by default, the first when
# its prefix is given; then both are gone.
for p in one two; do
  install_into "" "$work/$p" "$work/$p.log" || fail "the install to $work/$p failed: $(cat "$work/$p.log")"
done
uninstall_from "" "$work/uninstall.log" || fail "uninstall failed: $(cat "$work/uninstall.log")"
[ -e "$work/two" ] && fail "the uninstall did not take the last install, to $work/two: $(find "$work/two" | head -3)"
[ -x "$work/one/bin/sea-scroll" ] || fail "the uninstall of the last install took the first one's files"
uninstall_from "" "$work/uninstall.log" && fail "a second uninstall with no prefix given did not refuse"
PREFIX="$work/one" uninstall_from "" "$work/uninstall.log" ||
  fail "the uninstall of the first prefix failed: $(cat "$work/uninstall.log")"
[ -e "$work/one" ] && fail "the uninstall with PREFIX=$work/one left: $(find "$work/one" | head -3)"
echo "installs to two prefixes: each uninstalled, the last by default and the first by its PREFIX"

# Folders that the install made, replaced by links to folders of someone else's: the uninstall
# removes nothing through them, and names what it left.
linked=$work/linked
install_into "" "$linked" "$work/linked.log" || fail "the install to $linked failed: $(cat "$work/linked.log")"
mkdir -p "$work/theirs-data" "$work/theirs-apps"
for file in "$linked"/share/sea-scroll/*; do cp "$file" "$work/theirs-data/"; done
for file in "$linked"/share/applications/*; do cp "$file" "$work/theirs-apps/"; done
rm -rf "$linked/share/sea-scroll" "$linked/share/applications"
ln -s "$work/theirs-data" "$linked/share/sea-scroll"
ln -s "$work/theirs-apps" "$linked/share/applications"
ln -sf "$work/theirs-data/sea.bmp" "$linked/share/flotsam/sky.bmp"
theirs=$(cd "$work" && find theirs-data theirs-apps -type f | sort)
uninstall_from "" "$work/uninstall.log" || fail "uninstall failed: $(cat "$work/uninstall.log")"
[ "$(cd "$work" && find theirs-data theirs-apps -type f | sort)" = "$theirs" ] ||
  fail "the uninstall removed files through a link: left only $(cd "$work" && find theirs-data theirs-apps -type f | wc -l) of $(wc -l <<<"$theirs")"
for link in share/sea-scroll share/applications share/flotsam/sky.bmp; do
  [ -L "$linked/$link" ] || fail "the uninstall removed the link $link, which the install did not make"
  grep -qF -- "-- Left: $linked/$link" "$work/uninstall.log" || fail "the uninstall does not name $link as left: $(grep Left "$work/uninstall.log")"
done
[ -e "$linked/bin/sea-scroll" ] && fail "the uninstall left bin/sea-scroll, which no link replaced"
echo "folders replaced by links: nothing removed through them, each named as left"

# The Makefile's own install and uninstall, in a copy of it whose cmake only notes its arguments
# and talks a lot, and whose set-up installs nothing: the prefix with its space is one argument,
# and each target says one line.
mkdir -p "$work/make/tools" "$work/fake"
cp "$source/Makefile" "$work/make/"
cp "$source/tools/quiet.sh" "$work/make/tools/"
echo 'exit 0' >"$work/make/tools/setup.sh"
cat >"$work/fake/cmake" <<'FAKE'
#!/usr/bin/env bash
printf '%s\n' "$@" "--" >>"$CALLS"
for i in $(seq 100); do echo "a line of CMake's output, $i"; done
[ "$1" = --install ] && for i in 1 2 3; do echo "-- Installing: $DESTDIR$PREFIX/file$i"; done
exit 0
FAKE
chmod +x "$work/fake/cmake"
made_prefix="$work/my prefix"
said=$(cd "$work/make" && env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS CALLS="$work/calls.txt" PATH="$work/fake:$PATH" \
  make install PREFIX="$made_prefix" DESTDIR=/stage 2>&1) || fail "make install failed: $said"
grep -qxF -- "-DCMAKE_INSTALL_PREFIX=$made_prefix" "$work/calls.txt" ||
  fail "make install did not give CMake the prefix '$made_prefix' whole; it gave:
$(cat "$work/calls.txt")"
[ "$said" = "install under /stage$made_prefix: 3 files installed in ${said##* in }" ] ||
  fail "make install said, instead of one line:
$said"
said=$(cd "$work/make" && env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS CALLS="$work/calls.txt" PATH="$work/fake:$PATH" \
  make uninstall 2>&1) || fail "make uninstall failed: $said"
[ "$(wc -l <<<"$said")" -eq 1 ] || fail "make uninstall said, instead of one line:
$said"
# A refused uninstall: the cmake whose build fails as CMake does, its reason among make's lines.
cat >"$work/fake/cmake" <<'FAKE'
#!/usr/bin/env bash
for i in $(seq 20); do echo "a line of CMake's output, $i"; done
printf 'CMake Error at uninstall.cmake:80 (message):\n  no install to DESTDIR=%s is recorded here,\n  nothing was removed\n\n\n' "'$DESTDIR'" >&2
echo "gmake[4]: *** [CMakeFiles/uninstall.dir/build.make:71: CMakeFiles/uninstall] Error 1" >&2
exit 2
FAKE
said=$(cd "$work/make" && env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS PATH="$work/fake:$PATH" make -s uninstall DESTDIR=/x 2>&1) &&
  fail "a refused make uninstall ended with status 0"
[ "$(grep -v '^make: \*\*\*' <<<"$said")" = "uninstall: failed: no install to DESTDIR='/x' is recorded here, nothing was removed (the whole output is in build/uninstall.log)" ] ||
  fail "a refused make uninstall said, instead of its reason in one line:
$said"
# The cross builds' steps say one line each too, with VERBOSE in the environment but not 1.
cat >"$work/fake/cmake" <<'FAKE'
#!/usr/bin/env bash
[ -n "${VERBOSE+set}" ] && for i in $(seq 150); do echo "a verbose line, $i"; done
echo "Building CXX object x.o"
exit 0
FAKE
said=$(cd "$work/make" && env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS VERBOSE= PATH="$work/fake:$PATH" make windows 2>&1) ||
  fail "make windows failed: $said"
[ "$(wc -l <<<"$said")" -eq 2 ] && grep -q '^configure: ' <<<"$said" &&
  grep -q '^windows build: 1 files compiled in ' <<<"$said" || fail "make windows said, instead of one line a step:
$said"
echo "make install, make uninstall and make windows: the prefix whole, one line each, a refusal's reason alone"
