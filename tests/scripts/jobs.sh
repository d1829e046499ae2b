#!/usr/bin/env bash
# QUOLT_JOBS as every script reads it (scripts/common.sh): a whole number of jobs from 1 up,
# or unset or empty for one a core. Anything else stops the script at once with status 2 and
# says what it must be, where a build would stop later on cmake's own usage text.
#   jobs.sh SOURCE_DIR
set -uo pipefail
root=${1:?}
failures=0
# jobs VALUE: what sourcing common.sh with QUOLT_JOBS=VALUE prints, and its status.
jobs() {
    out=$(env QUOLT_JOBS="$1" bash -c 'source "$1/scripts/common.sh" && echo "jobs $JOBS"' _ "$root" 2>&1)
    status=$?
}
for value in 0 00 07 -1 +2 x 1.5 "2 3"; do
    jobs "$value"
    if [ $status -ne 2 ] || [[ $out != *"QUOLT_JOBS must be a whole number of jobs from 1 up, not '$value'"* ]]; then
        echo "FAIL: QUOLT_JOBS='$value' is not refused (status $status): $out"
        failures=$((failures + 1))
    fi
done
for value in 1 3 16 ""; do
    want=${value:-$(nproc)}
    jobs "$value"
    if [ $status -ne 0 ] || [ "$out" != "jobs $want" ]; then
        echo "FAIL: QUOLT_JOBS='$value' gives status $status and '$out', not $want jobs"
        failures=$((failures + 1))
    fi
done
[ $failures -eq 0 ] && echo "QUOLT_JOBS: 8 values refused, 4 taken"
