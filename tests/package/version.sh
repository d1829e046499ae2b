#!/usr/bin/env bash
# The game's version has one place, project(QuoltDefense VERSION ...) in CMakeLists.txt: the
# Debian changelog's latest entry and the metainfo's latest release name the same.
#   version.sh SOURCE_DIR
set -euo pipefail
root=${1:?usage: version.sh SOURCE_DIR}
source "$root/scripts/common.sh"
version=$(project_version)
[ -n "$version" ] || { echo "FAIL: CMakeLists.txt's project() names no version"; exit 1; }
changelog=$(sed -n '1s/^quolt-defense (\([^)]*\)).*/\1/p' "$root/debian/changelog")
metainfo=$(grep -m1 -o '<release version="[^"]*"' "$root/packaging/io.github.quoltdefense.QuoltDefense.metainfo.xml" | cut -d'"' -f2)
status=0
[ "$changelog" = "$version" ] || { echo "FAIL: debian/changelog's latest entry is $changelog, CMakeLists.txt's version $version"; status=1; }
[ "$metainfo" = "$version" ] || { echo "FAIL: the metainfo's latest release is $metainfo, CMakeLists.txt's version $version"; status=1; }
[ $status -ne 0 ] || echo "CMakeLists.txt, debian/changelog and the metainfo name version $version"
exit $status
