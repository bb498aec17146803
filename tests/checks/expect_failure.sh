#!/usr/bin/env bash
# Runs a check on a probe that breaks its rules on purpose and passes only if the check fails and
# prints exactly the expected lines: a check that stays silent on a probe cannot be trusted.
#   expect_failure.sh EXPECTED_FILE COMMAND [ARGS...]
set -u
expected=$1
shift
output=$("$@" 2>&1)
status=$?
if [ $status = 77 ]; then
    echo "$output"
    exit 77
fi
if [ $status = 0 ]; then
    echo "the check passed a probe that breaks its rules:"
    echo "$output"
    exit 1
fi
if ! diff <(echo "$output") "$expected"; then
    echo "the check's report on the probe (<) differs from what is expected (>, $expected)"
    exit 1
fi
echo "the check fails on its probe as it should ($(wc -l < "$expected") lines)"
