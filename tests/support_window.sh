#!/usr/bin/env bash
# support_window.sh BUILD_DIR -- the window tests' support itself (tests/support/window.sh): a
# scenario that fails with an X server and a program running says FAIL with its message and the
# program's output, runs what it added to the cleanup, and leaves neither the program, the X server
# nor its scratch folder behind; one whose tool is missing is skipped (77).
. "$(dirname "$0")/support/window.sh" "$@"
need Xvfb xdotool

support="$(cd "$(dirname "$0")" && pwd)/support/window.sh"
cat >"$work/failing.sh" <<PROBE
. "$support" "\$1"
start_xvfb 320x240x24
run_in "\$work/program" sh -c 'echo the program said this; exec sleep 300'
for _ in \$(seq 50); do [ -s "\$work/program/stdout.txt" ] && break; sleep 0.1; done
echo "\$xvfb_pid \$demo_pid \$work" >"$work/left.txt"
at_exit 'touch "$work/hook-ran"'
fail "the scenario failed"
PROBE
cat >"$work/skipped.sh" <<PROBE
. "$support" "\$1"
need_or_skip no-such-tool-anywhere
echo "not skipped"
PROBE

bash "$work/failing.sh" "$build" >"$work/failing.out" 2>"$work/failing.err"
status=$?
[ "$status" -eq 1 ] || fail "a failing scenario ended with $status, not 1"
grep -q '^FAIL: the scenario failed$' "$work/failing.err" || fail "the failure did not say its message: $(cat "$work/failing.err")"
grep -q '^the program said this$' "$work/failing.err" || fail "the failure did not show the program's output: $(cat "$work/failing.err")"
[ -e "$work/hook-ran" ] || fail "what at_exit added did not run"
read -r xvfb program scratch <"$work/left.txt"
for pid in "$xvfb" "$program"; do
  for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && { kill -9 "$pid"; fail "process $pid ($(cat "/proc/$pid/cmdline" 2>/dev/null | tr '\0' ' ')) outlived the failed scenario"; }
done
[ -e "$scratch" ] && fail "the failed scenario's scratch folder was left behind"
echo "failing scenario: status 1, its message and the program's output, the X server and program ended, the folder removed"

bash "$work/skipped.sh" "$build" >"$work/skipped.out" 2>&1
status=$?
[ "$status" -eq 77 ] || fail "a scenario without its tool ended with $status, not 77: $(cat "$work/skipped.out")"
grep -q '^SKIP: no-such-tool-anywhere is not installed' "$work/skipped.out" || fail "the skip did not say why: $(cat "$work/skipped.out")"
echo "scenario without its tool: skipped (77), saying which"
echo "PASS"
