#!/usr/bin/env bash
# ./test.sh -- installs what is missing (make included), builds, and runs every test: the plain
# build, then the sanitizer build. Extra arguments go to make, for example JOBS=4.
set -eu
cd "$(dirname "$0")"
bash tools/setup.sh test
exec make test "$@"
