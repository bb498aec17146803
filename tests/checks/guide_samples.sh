#!/usr/bin/env bash
# Compiles every ```cpp block of the guide, docs/guide.md under ROOT (default: the project), each as
# a file of its own against the headers under each INCLUDE (default: ROOT), with warnings as errors, and
# prints "docs/guide.md:LINE: the sample does not compile" for each one that fails, LINE being its
# opening fence, followed by the compiler's errors unless -q is given. Exits 1 if any fails or the
# guide holds no sample; 77 (skipped) where the compiler ($CXX, else c++) is not installed. Blocks
# of other languages (```sh, ```text) are not compiled.
#   guide_samples.sh [-q] [ROOT [INCLUDE...]]
set -u
quiet=0
if [ "${1:-}" = -q ]; then
    quiet=1
    shift
fi
root=$(cd "${1:-$(dirname "$0")/../..}" && pwd) || exit 2
shift $(($# > 0 ? 1 : 0))
includes=()
for folder in "${@:-$root}"; do
    folder=$(cd "$folder" && pwd) || exit 2
    includes+=(-I "$folder")
done
compiler=${CXX:-c++}
if ! command -v "$compiler" > /dev/null; then
    echo "skipped: no C++ compiler ($compiler)"
    exit 77
fi
guide=docs/guide.md
[ -f "$root/$guide" ] || { echo "$guide: no such file"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each sample into its own file, named by the line of its opening fence.
awk -v out="$work" '
    /^```cpp[[:space:]]*$/ { file = out "/" NR ".cpp"; printf "" > file; next }
    /^```/ && file { close(file); file = ""; next }
    file { print > file }
' "$root/$guide"

status=0
count=0
for line in $(ls "$work" | sed -n 's/\.cpp$//p' | sort -n); do
    sample=$work/$line.cpp
    count=$((count + 1))
    if ! "$compiler" -std=c++17 -Wall -Wextra -Werror -fsyntax-only "${includes[@]}" "$sample" > "$work/errors.txt" 2>&1; then
        echo "$guide:$line: the sample does not compile"
        [ $quiet = 1 ] || grep -E 'error' "$work/errors.txt" | sed "s|$work/$line.cpp|sample|; s/^/    /"
        status=1
    fi
done
if [ $count = 0 ]; then
    echo "$guide: no \`\`\`cpp sample to compile"
    exit 1
fi
[ $status = 0 ] && echo "$count samples of $guide compile"
exit $status
