#!/usr/bin/env bash
# quiet.sh -- the build's and the tests' own output kept in a log, one line said instead:
#   tools/quiet.sh step LABEL LOG COMMAND...   runs COMMAND with its output in LOG; says one line, how
#                                              many files were compiled, installed or removed and
#                                              how long it took, or on failure CMake's error or
#                                              else the log's end, and where the rest is
#   tools/quiet.sh ctest LABEL BUILD CTEST-ARGS...
#                                              runs ctest in BUILD; says each failed test with its
#                                              output, each skipped test with its reason, and one
#                                              summary line
# The exit status is the command's. VERBOSE=1 runs the command as it is, with all of its output.
set -u
mode=$1 label=$2
shift 2

if [ "${VERBOSE:-0}" = 1 ]; then
  [ "$mode" = step ] && shift
  [ "$mode" = ctest ] && { build=$1; shift; set -- ctest --test-dir "$build" "$@"; }
  exec "$@"
fi

seconds() { awk -v a="$1" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }'; }
start=$(date +%s.%N)

if [ "$mode" = step ]; then
  log=$1
  shift
  mkdir -p "$(dirname "$log")"
  # The nested makes of CMake's build say nothing of the folders they enter.
  MAKEFLAGS="${MAKEFLAGS:-} --no-print-directory" "$@" >"$log" 2>&1 </dev/null
  status=$?
  if [ $status -ne 0 ]; then
    # A CMake error (a refused uninstall, a configure that stops) says its own reason: that alone,
    # its wrapped lines joined, instead of the lines of make around it.
    reason=$(awk '
      /^CMake Error/ { inside = 1; next }
      inside && /^  / { sub(/^ +/, ""); text = text (text == "" ? "" : " ") $0; next }
      inside && text != "" { exit }
      END { gsub(/  +/, " ", text); print text }' "$log")
    if [ -n "$reason" ]; then
      echo "$label: failed: $reason (the whole output is in $log)"
    else
      tail -n 40 "$log"
      echo "$label: failed after $(seconds "$start") s (the whole output is in $log)"
    fi
    exit $status
  fi
  # What the step did, counted from the lines of CMake's build, install and our uninstall.
  done=()
  compiled=$(grep -c 'Building C\(XX\)\? object' "$log")
  # An installed folder has its line too: only files are counted.
  installed=$(sed -n 's/^-- \(Installing\|Up-to-date\): //p' "$log" |
    while IFS= read -r path; do [ -d "$path" ] || echo; done | wc -l)
  removed=$(grep -c '^-- Removed: ' "$log")
  removed_folders=$(grep -c '^-- Removed folder: ' "$log")
  left=$(grep -c '^-- Left: ' "$log")
  [ "$compiled" -gt 0 ] && done+=("$compiled files compiled")
  [ "$installed" -gt 0 ] && done+=("$installed files installed")
  [ "$removed" -gt 0 ] && done+=("$removed files removed")
  [ "$removed_folders" -gt 0 ] && done+=("$removed_folders folders removed")
  [ "$left" -gt 0 ] && done+=("$left left as they are, no longer what the install made (named in $log)")
  if [ ${#done[@]} -eq 0 ]; then
    echo "$label: up to date ($(seconds "$start") s)"
  else
    summary=$(printf '%s, ' "${done[@]}")
    echo "$label: ${summary%, } in $(seconds "$start") s"
  fi
  exit 0
fi

# ctest: the run's output goes to BUILD/ctest.log; each test's own output is in CTest's LastTest.log.
build=$1
shift
log=$build/ctest.log
ctest --test-dir "$build" "$@" >"$log" 2>&1 </dev/null
status=$?
tests_log=$build/Testing/Temporary/LastTest.log

# The output of the named test, as CTest kept it.
output_of() {
  awk -v name="$1" '
    /^[0-9]+\/[0-9]+ Test: / { want = (substr($0, index($0, "Test: ") + 6) == name); next }
    want && /^Output:/ { getline; inside = 1; next }
    inside && /^<end of output>/ { exit }
    inside { print }' "$tests_log"
}

# Why a test was skipped: a script's "SKIP: ..." or "skipped: ..." line, or the message after
# GoogleTest's "Skipped", or else its last line.
reason_of() {
  output_of "$1" | awk '
    /^(SKIP|[Ss]kipped)[: ]/ { print; found = 1; exit }
    after { print; found = 1; exit }
    /: Skipped$/ { after = 1 }
    NF { last = $0 }
    END { if (!found) print last }'
}

listed() { # the names CTest lists under a heading of its summary
  awk -v heading="$1" '
    index($0, heading) == 1 { inside = 1; next }
    inside && /^\t/ { sub(/^\t *[0-9]+ - /, ""); sub(/ \([A-Za-z ]+\)$/, ""); print; next }
    inside { exit }' "$log"
}

while IFS= read -r name; do
  [ -n "$name" ] || continue
  echo "---- $name failed:"
  output_of "$name" | tail -n 60
done < <(listed "The following tests FAILED:")
skipped=0
while IFS= read -r name; do
  [ -n "$name" ] || continue
  skipped=$((skipped + 1))
  echo "$label: skipped $name: $(reason_of "$name")"
done < <(listed "The following tests did not run:")

summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -n 1)
if [ -z "$summary" ]; then
  tail -n 40 "$log"
  echo "$label: ctest did not run the tests (the whole output is in $log)"
  exit $((status == 0 ? 1 : status))
fi
total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
failed=$(sed -E 's/.* ([0-9]+) tests failed.*/\1/' <<<"$summary")
echo "$label: $((total - failed - skipped)) passed, $skipped skipped, $failed failed of $total tests in $(seconds "$start") s"
exit $status
