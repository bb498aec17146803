#!/usr/bin/env bash
# Checks who includes what, and prints each include that breaks a rule as "file:line: why", with
# the file relative to ROOT (default: the project). Exits 1 if there is any.
#   - The engine (app/ display/ draw/ sound/) includes of the platform only platform/platform.h.
#   - The platform core (platform/*.h, platform/*.cpp) includes no host's header; of the test
#     host's folder it implements only platform/testing/probe.h.
#   - host.h and core.h, the seam, include standard headers only.
#   - SDL's headers appear only in platform/sdl/, the SDL host's tests (tests/sdl_*) and bench/,
#     which compares against SDL's own surfaces.
#   - A host's headers (platform/<host>/) appear only in its own folder and its tests
#     (tests/<host>_*); the test host's in anything that runs on it: tests/, bench/, fuzz/, tools/.
# The probes under tests/checks/probes/ break these rules on purpose and are not looked at.
set -u
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root" || exit 2

files=$(find app display draw sound platform tests bench fuzz tools \
    -path tests/checks/probes -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print 2> /dev/null | sort)

status=0
report() {
    echo "$1:$2: $3"
    status=1
}

for file in $files; do
    top=${file%%/*}
    while IFS=: read -r line text; do
        [ -n "$line" ] || continue
        [[ $text =~ include[[:space:]]*[\<\"]([^\>\"]+) ]] || continue
        header=${BASH_REMATCH[1]}
        case $header in
            SDL*.h | SDL2/*) sdl=1 ;;
            *) sdl=0 ;;
        esac
        # The seam: standard headers only.
        if [ "$file" = platform/host.h ] || [ "$file" = platform/core.h ]; then
            if [[ $text == *'"'* ]] || [ $sdl = 1 ]; then
                report "$file" "$line" "the host seam includes $header: it may use standard headers only"
            fi
            continue
        fi
        if [ $sdl = 1 ]; then
            case $file in
                platform/sdl/* | tests/sdl_* | bench/*) ;;
                *) report "$file" "$line" "includes $header: SDL belongs to platform/sdl/, its tests and bench/" ;;
            esac
            continue
        fi
        [[ $header == platform/* ]] || continue
        case $top in
            app | display | draw | sound)
                if [ "$header" != platform/platform.h ]; then
                    report "$file" "$line" "the engine includes $header: it sees the platform only through platform/platform.h"
                fi
                continue
                ;;
        esac
        rest=${header#platform/}
        [[ $rest == */* ]] || continue
        host=${rest%%/*}
        case $file in
            platform/"$host"/* | tests/"$host"_*) continue ;;
        esac
        if [ "$host" = testing ]; then
            case $file in
                tests/* | bench/* | fuzz/* | tools/*) continue ;;
            esac
            if [ "$header" = platform/testing/probe.h ] && [[ $file == platform/* && ${file#platform/} != */* ]]; then
                continue
            fi
        fi
        report "$file" "$line" "includes $header: a host's headers belong to its own folder and its tests"
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$file")
done
exit $status
