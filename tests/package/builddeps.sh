#!/usr/bin/env bash
# The Debian package builds from the same packages that scripts/play and scripts/test install:
# debian/control's Build-Depends, less debhelper, is exactly scripts/common.sh's BUILD_PACKAGES.
#   builddeps.sh SOURCE_DIR
set -euo pipefail
root=${1:?usage: builddeps.sh SOURCE_DIR}
source "$root/scripts/common.sh"

# The field's lines up to the next field, split at commas, each name without its version,
# architecture or profile restrictions.
build_depends=$(awk '
    /^Build-Depends:/ { on = 1; sub(/^Build-Depends:/, ""); print; next }
    on && /^[^ \t]/ { on = 0 }
    on { print }' "$root/debian/control" |
    tr ',' '\n' | sed -E 's/[[(<].*//; s/^[[:space:]]+//; s/[[:space:]]+$//' |
    grep -v -e '^$' -e '^debhelper-compat$' | sort)
[ -n "$build_depends" ] || { echo "FAIL: no Build-Depends in debian/control"; exit 1; }
build_packages=$(printf '%s\n' "${BUILD_PACKAGES[@]}" | sort)

only_control=$(comm -23 <(echo "$build_depends") <(echo "$build_packages"))
only_script=$(comm -13 <(echo "$build_depends") <(echo "$build_packages"))
if [ -n "$only_control$only_script" ]; then
    [ -n "$only_control" ] && echo "FAIL: in Build-Depends only:" $only_control
    [ -n "$only_script" ] && echo "FAIL: in BUILD_PACKAGES only:" $only_script
    exit 1
fi
echo "Build-Depends and BUILD_PACKAGES name the same $(wc -l <<<"$build_packages") packages"
