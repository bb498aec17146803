#!/usr/bin/env bash
# install.sh BUILD VERSION -- the install as a packager and a user meet it: `cmake --install` into a
# temporary DESTDIR under another prefix; every file in its place; the installed program, started
# from an empty folder, finds its installed data (--help says where it reads and writes) and
# tells its version, which the changelog and the metadata agree with; the desktop entry, the
# metadata and the man page pass their validators where those are installed; the icons are PNGs
# of their sizes; and the uninstall leaves the DESTDIR empty.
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

dest=$work/dest
prefix=/opt/sea
root=$dest$prefix
# DESTDIR does not exist yet, as a packager's fresh staging folder: the install makes it.
mkdir -p "$work/elsewhere" "$work/state"
DESTDIR=$dest cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$work/install.log")"

expected=(bin/sea-scroll share/sea-scroll/ship.bmp share/sea-scroll/sea.bmp share/sea-scroll/sounds.txt
  share/sea-scroll/icon.bmp share/applications/sea-scroll.desktop
  share/metainfo/org.seascroll.SeaScroll.metainfo.xml share/man/man6/sea-scroll.6.gz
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
grep -q "<release version=\"$version\"" "$root/share/metainfo/org.seascroll.SeaScroll.metainfo.xml" ||
  fail "the metadata does not name version $version"
grep -q '^StartupWMClass=sea-scroll$' "$root/share/applications/sea-scroll.desktop" ||
  fail "the desktop entry's StartupWMClass is not the window's class, sea-scroll"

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
  echo "$tool: passed"
}
check desktop-file-validate desktop-file-validate "$root/share/applications/sea-scroll.desktop"
check appstreamcli appstreamcli validate --no-net "$root/share/metainfo/org.seascroll.SeaScroll.metainfo.xml"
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
DESTDIR=$dest cmake --build "$build" --target uninstall >"$work/uninstall.log" 2>&1 ||
  fail "uninstall failed: $(cat "$work/uninstall.log")"
left=$(find "$dest" -mindepth 1)
[ -z "$left" ] || fail "the uninstall left behind:
$left"
[ -d "$dest" ] || fail "the uninstall removed DESTDIR itself"
echo "uninstall: DESTDIR empty"
