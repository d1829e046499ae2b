# Sourced by the drivers that play a build's game on another platform (tests/web/run.sh,
# tests/windows/run.sh): `source driver.sh NAME BUILD` sets root (the source tree), build (the
# configured and built tree BUILD, e.g. build) and work (BUILD/NAME, emptied), where a run
# keeps everything for a look afterwards.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "$root/${2:?usage: run.sh BUILD}" && pwd)
work=$build/$1
rm -rf "$work" && mkdir -p "$work"
