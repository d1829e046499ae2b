#!/usr/bin/env bash
# On a system without dpkg, scripts/package says so and exits with status 1 before it
# installs or builds anything. The PATH here holds only the shell and core tools.
#   nodpkg.sh SOURCE_DIR WORK
set -uo pipefail
root=${1:?} work=${2:?}
rm -rf "$work" && mkdir -p "$work/bin"
for tool in bash env dirname; do ln -s "$(command -v $tool)" "$work/bin/$tool"; done
out=$(PATH="$work/bin" "$root/scripts/package" 2>&1)
status=$?
[ $status -eq 1 ] || { echo "FAIL: scripts/package exited $status without dpkg, not 1: $out"; exit 1; }
grep -q 'no dpkg' <<<"$out" || { echo "FAIL: scripts/package did not say that dpkg is missing: $out"; exit 1; }
echo "without dpkg: status 1, \"$out\""
