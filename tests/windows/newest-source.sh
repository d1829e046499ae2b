#!/usr/bin/env bash
# scripts/windows builds each library from the newest version of its Debian source package
# that the signed index offers, and names none of its own: against a private file repository
# whose index offers libpng1.6 at two security revisions (deb12u10 and deb12u9, which a plain
# sort of the text would order the other way) and the other libraries at one version each,
# scripts/windows --versions, which asks through the build's own lookup, names the newer.
#   newest-source.sh SOURCE_DIR WORK
set -euo pipefail
root=${1:?usage: newest-source.sh SOURCE_DIR WORK} work=${2:?usage: newest-source.sh SOURCE_DIR WORK}
rm -rf "$work" && mkdir -p "$work/repo" "$work/etc/sources.list.d"

# One source package's entry in the index: enough for apt to list its version.
entry() {
    printf 'Package: %s\nBinary: %s\nVersion: %s\nMaintainer: Nobody <nobody@example.org>\n' "$1" "$1" "$2"
    printf 'Architecture: any\nFormat: 3.0 (quilt)\nDirectory: .\nFiles:\n'
    printf ' d41d8cd98f00b204e9800998ecf8427e 0 %s_%s.dsc\n\n' "$1" "${2#*:}"
}
{
    entry libsdl1.2 1.2.15+dfsg2-8
    entry sdl-mixer1.2 1.2.12-17
    entry libpng1.6 1.6.39-2+deb12u9
    entry libpng1.6 1.6.39-2+deb12u10
    entry libjpeg-turbo 1:2.1.5-2
    entry mpg123 1.31.2-1+deb12u1
} >"$work/repo/Sources"
echo "deb [trusted=yes] file:$work/repo ./" >"$work/etc/sources.list"

out=$(QUOLT_APT_SOURCES=$work/etc QUOLT_WINDOWS_CACHE=$work/cache bash "$root/scripts/windows" --versions 2>&1) ||
    { echo "FAIL: scripts/windows --versions failed: $out"; exit 1; }
want="libsdl1.2 1.2.15+dfsg2-8
sdl-mixer1.2 1.2.12-17
libpng1.6 1.6.39-2+deb12u10
libjpeg-turbo 1:2.1.5-2
mpg123 1.31.2-1+deb12u1"
got=$(grep -v '^== ' <<<"$out")
[ "$got" = "$want" ] || { echo "FAIL: from an index offering libpng1.6 deb12u9 and deb12u10, scripts/windows takes:"; echo "$got"; exit 1; }
echo "from an index offering two revisions of libpng1.6, scripts/windows takes the newer: $(grep libpng <<<"$got")"
