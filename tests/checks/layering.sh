#!/usr/bin/env bash
# Checks who includes what, and prints each include that breaks a rule as "file:line: why", with
# the file relative to ROOT (default: the project). Exits 1 if there is any. The rules are rules
# about folders:
#   - The engine (app/ display/ draw/ sound/ common/) includes of the platform only platform/platform.h; so
#     does a game in examples/, which stands on the engine as the demo does (its tests/ aside).
#   - common/, the engine's ground floor (the program's globals, files, lines, printable names), includes
#     of the project only platform/platform.h and its own folder: every part of the engine stands on it.
#   - The platform (the API, the core, the seam and the hosts) includes nothing of the engine.
#   - A program's start (entry/<name>/) includes the engine, the API, the seam, the host <name> and its own
#     folder; nothing but its own folder and the tests includes entry/.
#   - The API (platform/*.h) includes only the API, and the top of platform/ holds no source.
#   - The core (platform/core/) includes the API, its own folder and the seam (platform/hosts/*.h),
#     never a host's folder.
#   - The seam (platform/hosts/*.h) includes the API and the seam; host.h and services.h, which a host
#     on another platform's headers must compile beside them, standard headers only.
#   - The platform's other headers each have one role: platform/support/ the helpers the core implements
#     for the hosts (pacing), platform/probe/ what the core shows the test host and the tests,
#     platform/start/ what a program's start calls (recording and replay). Each includes only the API,
#     the seam and its own folder.
#   - The core includes the API, its own folder, the seam, support/, probe/ and start/ (it implements them).
#   - A host (platform/hosts/<name>/) includes the API, the seam, support/ and its own folder; the test
#     host also probe/.
#   - A program's start includes start/ too; probe/ is the core's, the test host's and the tests'.
#   - SDL's headers appear only in platform/hosts/sdl/, entry/sdl/, the SDL host's tests
#     (tests/sdl_*) and bench/, which compares against SDL's own surfaces.
#   - A host's headers appear only in its own folder, its tests (tests/<name>_*) and its benchmarks
#     (bench/<name>_*); the test host's in anything that runs on it: tests/, bench/, fuzz/, tools/,
#     an example's tests/.
#   - posix/, the plain POSIX pieces that the engine and the core share, includes no header of the
#     project and holds no state (no static): either side may include it without reaching the
#     other, and nothing there can hold a hidden registration between them. The engine names the
#     files it reads to the platform through the API (platform/files.h).
#   - In the core, the recorder and the player (platform/core/replay_*) stand below the message
#     loop: the loop asks them what is due and posts and dispatches it itself, so they include
#     neither the window's headers (platform/core/win32_window.h, win32_input.h) nor the calls that
#     post and dispatch (platform/hosts/services.h).
#   - In the core, the window and its queue (platform/core/win32_window.*) stand below the window's
#     input (win32_input.*), which posts through them; the message loop stands on both. So the
#     window module does not include win32_input.h.
# The probes under tests/checks/probes/ break these rules on purpose and are not looked at.
set -u
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root" || exit 2

files=$(find common app display draw sound entry platform posix tests bench fuzz tools examples \
    -path tests/checks/probes -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print 2> /dev/null | sort)

status=0
report() {
    echo "$1:$2: $3"
    status=1
}

# The role of a file or header by its folder: engine, entry:<name>, api, core, seam, host:<name>,
# windows, posix or other (tests, benchmarks, fuzz targets, tools).
role() {
    case $1 in
        common/*) echo common ;;
        app/* | display/* | draw/* | sound/*) echo engine ;;
        examples/*/tests/*) echo other ;;
        examples/*) echo engine ;;
        entry/*/*)
            local rest=${1#entry/}
            echo "entry:${rest%%/*}"
            ;;
        platform/core/*) echo core ;;
        platform/hosts/*/*)
            local rest=${1#platform/hosts/}
            echo "host:${rest%%/*}"
            ;;
        platform/hosts/*) echo seam ;;
        platform/support/*) echo support ;;
        platform/probe/*) echo probe ;;
        platform/start/*) echo start ;;
        platform/windows/*) echo windows ;;
        platform/*) echo api ;;
        posix/*) echo posix ;;
        *) echo other ;;
    esac
}

for file in $files; do
    from=$(role "$file")
    if [ "$from" = posix ]; then
        while IFS=: read -r line text; do
            [ -n "$line" ] || continue
            report "$file" "$line" "posix/ holds state: a static there would be a hidden registration between the engine and the platform, which the engine reaches through platform/files.h"
        done < <(grep -nE '(^|[^_[:alnum:]])static[[:space:]]' "$file")
    fi
    if [ "$from" = api ] && [[ $file == *.cpp ]]; then
        report "$file" 1 "a source at the top of platform/, which holds the API's headers only: the core's sources are in platform/core/"
    fi
    while IFS=: read -r line text; do
        [ -n "$line" ] || continue
        [[ $text =~ include[[:space:]]*[\<\"]([^\>\"]+) ]] || continue
        header=${BASH_REMATCH[1]}
        # <sea-scroll/draw/sprite.h>, as a game includes it, is the tree's draw/sprite.h.
        header=${header#sea-scroll/}
        case $header in
            SDL*.h | SDL2/*) sdl=1 ;;
            *) sdl=0 ;;
        esac
        if [ "$from" = posix ]; then
            [[ $text == *'"'* ]] &&
                report "$file" "$line" "posix/ includes $header: it may include system headers only"
            continue
        fi
        # host.h and services.h: standard headers only.
        if [ "$file" = platform/hosts/host.h ] || [ "$file" = platform/hosts/services.h ]; then
            if [[ $text == *'"'* ]] || [ $sdl = 1 ]; then
                report "$file" "$line" "the host seam includes $header: it may use standard headers only"
            fi
            continue
        fi
        if [ $sdl = 1 ]; then
            case $file in
                platform/hosts/sdl/* | entry/sdl/* | tests/sdl_* | bench/*) ;;
                *) report "$file" "$line" "includes $header: SDL belongs to platform/hosts/sdl/, entry/sdl/, its tests and bench/" ;;
            esac
            continue
        fi
        case $header in
            platform/* | common/* | app/* | display/* | draw/* | sound/* | entry/*) ;;
            *) continue ;;
        esac
        to=$(role "$header")
        # A program's start is the top: nothing below it reaches up into it.
        if [[ $to == entry:* ]]; then
            [ "$from" = "$to" ] && continue
            case $file in
                tests/*) continue ;;
            esac
            report "$file" "$line" "includes $header: entry/ is where a program starts, and nothing but its own folder and the tests includes it"
            continue
        fi
        # The platform stands under the engine: it never includes the engine's headers.
        if [ "$to" = engine ] || [ "$to" = common ]; then
            if [ "$from" = common ] && [ "$to" = engine ]; then
                report "$file" "$line" "common/ includes $header: the engine's ground floor stands under the rest of the engine, never on it"
                continue
            fi
            case $from in
                api | core | seam | support | probe | start | host:* | windows)
                    report "$file" "$line" "the platform includes $header: the engine stands on the platform, never under it"
                    ;;
            esac
            continue
        fi
        if [[ $from == entry:* ]]; then
            case $to in
                api | seam | start | "host:${from#entry:}") ;;
                *) report "$file" "$line" "a program's start includes $header: it may include the engine, the API, the seam, start/, its own host and its own folder" ;;
            esac
            continue
        fi
        case $from in
            engine | common)
                [ "$header" = platform/platform.h ] ||
                    report "$file" "$line" "the engine includes $header: it sees the platform only through platform/platform.h"
                continue
                ;;
            api)
                [ "$to" = api ] ||
                    report "$file" "$line" "the API includes $header: it may include only the API (platform/*.h)"
                continue
                ;;
            core)
                if [[ $file == platform/core/replay_* ]]; then
                    case $header in
                        platform/core/win32_window.h | platform/core/win32_input.h | platform/hosts/services.h)
                            report "$file" "$line" "the recorder and the player include $header: the message loop asks them what is due and posts and dispatches it itself"
                            continue
                            ;;
                    esac
                fi
                if [[ $file == platform/core/win32_window.* ]] && [ "$header" = platform/core/win32_input.h ]; then
                    report "$file" "$line" "the window module includes $header: the window's input posts through the window and its queue, never the other way"
                    continue
                fi
                case $to in
                    api | core | seam | support | probe | start) ;;
                    *) report "$file" "$line" "the core includes $header: it reaches hosts only through the seam (platform/hosts/*.h)" ;;
                esac
                continue
                ;;
            seam | support | probe | start)
                case $to in
                    api | seam | "$from") ;;
                    *) report "$file" "$line" "platform/${file#platform/} includes $header: it may include only the API, the seam and its own folder" ;;
                esac
                continue
                ;;
        esac
        case $to in
            probe)
                case $from in
                    other | host:testing) ;;
                    *) report "$file" "$line" "includes $header: platform/probe/ is for the core, the test host and the tests" ;;
                esac
                ;;
            start)
                case $from in
                    other) ;;
                    *) report "$file" "$line" "includes $header: platform/start/ is for a program's start and the tests" ;;
                esac
                ;;
            core)
                [ "$from" = other ] ||
                    report "$file" "$line" "includes $header: the core's headers are private to the core and its tests"
                ;;
            host:*)
                host=${to#host:}
                [ "$from" = "$to" ] && continue
                case $file in
                    tests/"$host"_* | bench/"$host"_*) continue ;;
                esac
                if [ "$host" = testing ]; then
                    case $file in
                        tests/* | bench/* | fuzz/* | tools/* | examples/*/tests/*) continue ;;
                    esac
                fi
                report "$file" "$line" "includes $header: a host's headers belong to its own folder and its tests"
                ;;
        esac
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$file")
done
exit $status
