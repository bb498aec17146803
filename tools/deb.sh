#!/usr/bin/env bash
# deb.sh OUT -- the Debian package built the Debian way (dpkg-buildpackage -us -uc -b, debian/) from
# a copy of the sources in OUT/sea-scroll, so that the build leaves nothing in the project folder;
# the packages land in OUT, as dpkg-buildpackage leaves them beside the sources it built. The copy
# is of the working tree as it is, without the build folders, the packages already built and the
# browser test's npm packages. DEB_BUILD_OPTIONS is passed on (parallel=N, say).
set -eu
out=$1
source=$(cd "$(dirname "$0")/.." && pwd)
rm -rf "$out"
mkdir -p "$out/sea-scroll"
(cd "$source" && tar -c --exclude=./.git --exclude=./build --exclude='./build-*' --exclude='./*.deb' \
  --exclude=./tests/web/node_modules .) | tar -x -C "$out/sea-scroll"
cd "$out/sea-scroll"
exec dpkg-buildpackage -us -uc -b
