#!/usr/bin/env bash
# fresh_install.sh -- Flotsam as a user installs it on a fresh Debian, run as root in a clean clone
# (the project's fresh-debian tool runs it there: 'bash tests/fresh_install.sh'). First `make install`
# to /usr/local, then the packages that `make deb` builds, installed with apt: each time Flotsam,
# started from /, finds its installed files and runs (on SDL's dummy drivers, the machine having no
# display) without a line, its desktop entry is in the menu's folder, and the uninstall (`make
# uninstall`, `apt-get purge`) leaves the system's folders as they were.
set -u
fail() {
  echo "fresh_install: $*" >&2
  exit 1
}
[ "$(id -u)" = 0 ] || fail "run it as root, in a machine of its own"
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$source/tools/setup.sh" run deb >"$work/setup.log" 2>&1 || fail "setup failed: $(tail "$work/setup.log")"
export DEBIAN_FRONTEND=noninteractive

# Everything under the folders a package or make install writes into, apart from apt's own state.
snapshot() {
  find /usr/local /usr/games /usr/share/flotsam /usr/share/sea-scroll /usr/share/applications /usr/share/metainfo \
    /usr/share/icons /usr/share/man/man6 /usr/share/doc/flotsam 2>/dev/null | sort
}

# runs_from_root PROGRAM DATA: --help names DATA as the installed data, and three seconds of play
# say nothing.
runs_from_root() {
  local program=$1 data=$2 help status
  help=$(cd / && env -u SEAGAME_DATA "$program" --help 2>&1) || fail "$program --help failed: $help"
  grep -qF "reads from $data (the installed data)" <<<"$help" ||
    fail "$program from / does not read $data: $(grep -A1 ' now ' <<<"$help")"
  (cd / && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 3 "$program" >"$work/out" 2>"$work/err" </dev/null)
  status=$?
  [ $status -eq 124 ] || fail "$program from / ended with status $status: $(cat "$work/err")"
  [ ! -s "$work/err" ] || fail "$program from / said: $(cat "$work/err")"
  echo "$program from /: reads $data, ran 3 s without a line"
}

before=$(snapshot)
cd "$source" || fail "cannot enter $source"
make install >"$work/install.log" 2>&1 || fail "make install failed: $(tail -20 "$work/install.log")"
tail -n 1 "$work/install.log"
[ -f /usr/local/share/applications/org.seascroll.flotsam.desktop ] || fail "make install put no desktop entry for Flotsam"
runs_from_root /usr/local/bin/flotsam /usr/local/share/flotsam
make uninstall >"$work/uninstall.log" 2>&1 || fail "make uninstall failed: $(cat "$work/uninstall.log")"
tail -n 1 "$work/uninstall.log"
[ "$(snapshot)" = "$before" ] || fail "make uninstall left: $(diff <(echo "$before") <(snapshot))"
echo "make install, then make uninstall: nothing left"

make deb >"$work/deb.log" 2>&1 || fail "make deb failed: $(tail -30 "$work/deb.log")"
tail -n 1 "$work/deb.log"
apt-get install -y -q ./flotsam_*.deb >"$work/apt.log" 2>&1 || fail "apt-get install flotsam failed: $(tail "$work/apt.log")"
[ -f /usr/share/applications/org.seascroll.flotsam.desktop ] || fail "the package put no desktop entry for Flotsam"
[ -f /usr/share/icons/hicolor/48x48/apps/flotsam.png ] || fail "the package put no icon for Flotsam"
runs_from_root /usr/games/flotsam /usr/share/flotsam
apt-get purge -y -q flotsam >"$work/purge.log" 2>&1 || fail "apt-get purge flotsam failed: $(tail "$work/purge.log")"
[ "$(snapshot)" = "$before" ] || fail "the purge left: $(diff <(echo "$before") <(snapshot))"
echo "the flotsam package, installed with apt and purged: nothing left"
