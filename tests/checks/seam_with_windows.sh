#!/usr/bin/env bash
# The seam beside the real Windows headers: compiles tests/checks/seam_with_windows.cpp with
# mingw-w64, syntax only. Skipped (77) where mingw-w64 is not installed.
set -u
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
compiler=x86_64-w64-mingw32-g++
if ! command -v "$compiler" > /dev/null; then
    echo "skipped: $compiler is not installed (Debian's g++-mingw-w64-x86-64)"
    exit 77
fi
"$compiler" -std=c++17 -Wall -Wextra -Werror -fsyntax-only -I "$root" "$root/tests/checks/seam_with_windows.cpp"
