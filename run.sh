#!/usr/bin/env bash
# ./run.sh -- installs what is missing (make included), builds, and starts the demo. Extra arguments
# go to make, for example JOBS=4.
set -eu
cd "$(dirname "$0")"
bash tools/setup.sh run
exec make run "$@"
