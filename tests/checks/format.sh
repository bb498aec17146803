#!/usr/bin/env bash
# Checks that every C++ file of the project is as clang-format leaves it, with the project's
# .clang-format, and prints "file:line: ..." for the first line of each difference, with the file
# relative to ROOT (default: the project). Exits 1 if any file differs; 77 (skipped) where
# clang-format is not installed. The probes under tests/checks/probes/ are not looked at.
set -u
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root" || exit 2
formatter=$(command -v clang-format || command -v clang-format-14)
if [ -z "$formatter" ]; then
    echo "skipped: clang-format is not installed (Debian's clang-format)"
    exit 77
fi
mapfile -t files < <(find common app display draw sound platform posix tests bench fuzz tools examples \
    -path tests/checks/probes -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print 2> /dev/null | sort)
[ ${#files[@]} -gt 0 ] || exit 0
report=$("$formatter" --style=file --dry-run -Werror "${files[@]}" 2>&1)
status=$?
if [ $status != 0 ]; then
    grep -oE '^[^ :]+:[0-9]+:[0-9]+: error' <<< "$report" | cut -d: -f1,2 | uniq |
        sed 's/$/: not as clang-format leaves it (clang-format -i fixes it)/'
    exit 1
fi
