#!/usr/bin/env bash
# install.sh BUILD VERSION -- the install as a packager and a user meet it: `cmake --install` into a
# temporary DESTDIR that does not exist yet, under another prefix whose name holds a space; every
# file in its place; the installed program, started from an empty folder, finds its installed data
# (--help says where it reads and writes) and tells its version, which the changelog and the
# metadata agree with; the desktop entry, the metadata and the man page pass their validators where
# those are installed; the icons are PNGs of their sizes; the uninstall leaves the DESTDIR empty.
# Then the record of the folders made: a staged install and a real one to the same prefix, and the
# uninstall takes only the folders the real one made; an uninstall given another DESTDIR than the
# install's removes nothing. Last, the Makefile's install and uninstall: the prefix reaches CMake
# whole, and each says one line.
set -u
build=$1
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
metadata=("$root"/share/metainfo/*.metainfo.xml)
[ ${#metadata[@]} -eq 1 ] && [ -f "${metadata[0]}" ] || fail "not one metadata file in share/metainfo: ${metadata[*]}"
id=$(basename "${metadata[0]}" .metainfo.xml)
expected=(bin/sea-scroll share/sea-scroll/ship.bmp share/sea-scroll/sea.bmp share/sea-scroll/sounds.txt
  share/sea-scroll/icon.bmp share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml share/man/man6/sea-scroll.6.gz
  share/doc/sea-scroll/copyright)
for size in 16 24 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x$size/apps/sea-scroll.png"); done
while read -r wav; do expected+=("share/sea-scroll/$wav"); done <"$root/share/sea-scroll/sounds.txt"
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

# An uninstall given another DESTDIR than its install's is refused, and removes nothing.
install_into "$work/stage" "$sys" "$work/staged.log" || fail "the staged install failed: $(cat "$work/staged.log")"
uninstall_from "" "$work/uninstall.log" && fail "an uninstall without the install's DESTDIR was not refused"
grep -qF "the last install went to DESTDIR='$work/stage'" "$work/uninstall.log" ||
  fail "an uninstall without the install's DESTDIR does not say why it is refused: $(cat "$work/uninstall.log")"
[ -x "$work/stage$sys/bin/sea-scroll" ] || fail "a refused uninstall removed files"
uninstall_from "$work/stage" "$work/uninstall.log" || fail "uninstall failed: $(cat "$work/uninstall.log")"
echo "an uninstall with another DESTDIR: refused"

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
echo "make install and make uninstall: the prefix whole, one line each"
