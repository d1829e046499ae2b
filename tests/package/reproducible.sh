#!/usr/bin/env bash
# Builds the Debian package twice with scripts/package (the tests have run already: nocheck),
# or once when given another build of the same commit (scripts/release's, from another folder),
# and checks that both builds hold the same files with the same contents: the same
# `dpkg-deb -c` listing (names, modes, owners, sizes, times), the same control fields, and
# the same checksum for every file; and that the two .deb files are the same bytes, as
# Debian's reproducible-builds checks want them, with diffoscope's account where they are
# not. Lintian's remarks on the last build are shown; that build is left in dist/.
#   reproducible.sh [OTHER_DEB]
set -uo pipefail
OTHER=${1:-}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
export DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# describe DEB OUT: the listing, the control fields and every file's checksum, into OUT.*
describe() {
    dpkg-deb -c "$1" >"$2.list" && dpkg-deb -f "$1" >"$2.control" || return 1
    rm -rf "$2.tree" && dpkg-deb -x "$1" "$2.tree" || return 1
    (cd "$2.tree" && find . -type f -print0 | sort -z | xargs -0 sha256sum) >"$2.sums"
}

if [ -n "$OTHER" ]; then
    cp "$OTHER" "$WORK/first.deb" && describe "$OTHER" "$WORK/first" || fail "cannot read $OTHER"
    runs=second
else
    runs="first second"
fi
for run in $runs; do
    "$ROOT/scripts/package" >"$WORK/$run.log" 2>&1 || { tail -n 30 "$WORK/$run.log"; fail "the $run package build failed"; }
    deb=$(sed -n 's/^Built //p' "$WORK/$run.log")
    [ -s "$deb" ] || fail "the $run build named no package"
    cp "$deb" "$WORK/$run.deb" && describe "$deb" "$WORK/$run" || fail "cannot read $deb"
done
for part in list control sums; do
    diff -u "$WORK/first.$part" "$WORK/second.$part" || fail "the two builds differ in their $part"
done
[ "$(wc -l <"$WORK/second.sums")" -ge 40 ] || fail "only $(wc -l <"$WORK/second.sums") files in the package"
grep '^[EWI]: ' "$WORK/second.log"
cmp -s "$WORK/first.deb" "$WORK/second.deb" ||
    { diffoscope --text - "$WORK/first.deb" "$WORK/second.deb" | head -n 60; fail "the two .deb files differ"; }
echo "two builds of $(basename "$deb")${OTHER:+ (one of them $OTHER)}: same listing, control fields and $(wc -l <"$WORK/second.sums")" \
     "file checksums; the two .deb files are the same byte for byte"
