#!/usr/bin/env bash
# ./run.sh -- installs what is missing (make included), builds, and starts the demo in build/game/.
# Extra arguments go to make, for example JOBS=4. The exit status is the demo's own.
set -eu
cd "$(dirname "$0")"
bash tools/setup.sh run
make --no-print-directory build-run "$@"
cd build/game
exec ../demo
