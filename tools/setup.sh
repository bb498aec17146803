#!/usr/bin/env bash
# setup.sh WHAT... -- installs whichever Debian packages WHAT needs and this machine lacks: what a
# make target needs (run, test, bench, fuzz, windows, web, deb) or packages by name; directly when root, else
# through sudo. It prints one line naming what it installs and one saying how that went; apt's own
# output goes to build/setup.log, shown only on failure.
set -eu
cd "$(dirname "$0")/.."

# The SDL host writes its screenshots and GIFs with libpng and giflib.
build=(make cmake g++ pkg-config libsdl2-dev libpng-dev libgif-dev)
wanted=()
for what in "$@"; do
  case "$what" in
    run) wanted+=("${build[@]}") ;;
    # The window test's X server needs the core fonts: without them SDL can show no message box.
    # The package's test builds it as Debian does and lints it.
    test) wanted+=("${build[@]}" libgtest-dev libgmock-dev xvfb xauth xfonts-base openbox xdotool x11-utils imagemagick sox clang-format build-essential debhelper lintian) ;;
    bench) wanted+=("${build[@]}" libbenchmark-dev libx11-dev libxext-dev libxtst-dev libxdamage-dev xvfb xauth xdotool) ;;
    fuzz) wanted+=("${build[@]}" clang libclang-rt-14-dev libgtest-dev) ;;
    windows) wanted+=("${build[@]}" mingw-w64) ;;
    # dpkg-buildpackage with debhelper (debian/), and the package's build dependencies: it checks
    # for build-essential by name.
    deb) wanted+=("${build[@]}" build-essential dpkg-dev debhelper) ;;
    web) wanted+=("${build[@]}" emscripten nodejs python3) ;;
    -*) echo "usage: tools/setup.sh run|test|bench|fuzz|windows|web|deb|PACKAGE..." >&2; exit 2 ;;
    *) wanted+=("$what") ;;
  esac
done
[ ${#wanted[@]} -gt 0 ] || { echo "usage: tools/setup.sh run|test|bench|fuzz|windows|web|deb|PACKAGE..." >&2; exit 2; }

missing=()
for package in "${wanted[@]}"; do
  [[ " ${missing[*]} " == *" $package "* ]] && continue
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "setup: these packages are missing, and installing them needs root or sudo: ${missing[*]}" >&2
  exit 1
fi

mkdir -p build
log=build/setup.log
echo "setup: installing ${missing[*]} (apt's output goes to $log)"
start=$(date +%s)
if { "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update &&
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"; } \
  >"$log" 2>&1 </dev/null; then
  echo "setup: installed ${#missing[@]} packages in $(($(date +%s) - start)) s"
else
  cat "$log" >&2
  echo "setup: installing failed (the output above is also in $log)" >&2
  exit 1
fi
