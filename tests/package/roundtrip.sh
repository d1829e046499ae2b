#!/usr/bin/env bash
# Installs the built package dist/quolt-defense_<version>_<arch>.deb on this machine with
# apt-get, as a player would, and takes it back off: every file in Debian's places for a game
# and nothing under /usr/local; the manual page found by man; the menu entry's command started
# from / shows the title screen and ends with status 0 on Escape, on both SDL 1.2 runtimes;
# without a display it says so and returns 1; apt-get purge leaves none of the package's files.
# A quolt-defense package that this script did not install is never touched.
#   roundtrip.sh BUILD    (BUILD: a build tree with the tests, for its shotprobe)
set -uo pipefail
BUILD=$(cd "${1:?usage: roundtrip.sh BUILD}" && pwd)
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
APP_ID=io.github.quoltdefense.QuoltDefense
DESKTOP=/usr/share/applications/$APP_ID.desktop
SDL12_COMPAT_DIR=/usr/lib/$(dpkg-architecture -q DEB_HOST_MULTIARCH)/sdl12-compat
# The PATH of a Debian user's session, which has /usr/games (root's has not).
USER_PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
apt() { "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -qq "$@"; }
package_known() { dpkg-query -W -f='${Status}' quolt-defense 2>/dev/null | grep -qv '^unknown ok not-installed$'; }

if package_known; then
    echo "FAIL: a quolt-defense package is already on this system ($(dpkg-query -W -f='${Version}: ${Status}' quolt-defense))." \
         "The round trip installs and purges its own package only, so it leaves that one alone;" \
         "remove it first with: apt-get purge quolt-defense" >&2
    exit 1
fi
version=$(dpkg-parsechangelog -l "$ROOT/debian/changelog" -S Version)
DEB="$ROOT/dist/quolt-defense_${version}_$(dpkg-architecture -q DEB_HOST_ARCH).deb"
[ -s "$DEB" ] || { echo "FAIL: no package at $DEB: run scripts/package first" >&2; exit 1; }

GAME=quolt-defense PROBE="$BUILD/tests/shotprobe" ASSETS=/usr/share/games/quolt-defense/Assets
WORK="$BUILD/tests/package-run"
source "$ROOT/tests/e2e/lib.sh"

# Whatever happens from here on, the package this script installed goes again.
INSTALLED=""
purge_ours() { [ -n "$INSTALLED" ] && apt purge quolt-defense >>"$WORK/apt.log" 2>&1; INSTALLED=""; }
trap 'cleanup; purge_ours' EXIT

apt install "$DEB" >"$WORK/apt.log" 2>&1
status=$?
package_known && INSTALLED=yes
[ $status -eq 0 ] || { cat "$WORK/apt.log"; fail "apt-get install $DEB failed"; }
dpkg-query -L quolt-defense >"$WORK/files.all"
while read -r f; do [ -d "$f" ] && echo "$f" >>"$WORK/dirs" || echo "$f" >>"$WORK/files"; done <"$WORK/files.all"
note "installed: $(wc -l <"$WORK/files") files"

# Every file in one of the game's places.
outside=$(grep -vE '^/usr/(games/quolt-defense$|lib/games/quolt-defense/|share/games/quolt-defense/Assets/|share/applications/|share/icons/hicolor/|share/metainfo/|share/man/man6/|share/doc/quolt-defense/)' "$WORK/files")
[ -z "$outside" ] || fail "files outside the game's places: $outside"
for f in /usr/games/quolt-defense /usr/lib/games/quolt-defense/quolt-defense; do
    [ -x "$f" ] || fail "$f is not installed as a program"
done
for f in "$DESKTOP" /usr/share/metainfo/$APP_ID.metainfo.xml /usr/share/man/man6/quolt-defense.6.gz \
         "$ASSETS/img/TitleScreen.jpg" "$ASSETS/sfx/WaterStream.wav" "$ASSETS/music/Gladiators_Dubstep_RMX_v1.mp3"; do
    [ -s "$f" ] || fail "$f is not installed"
done
for n in 16 32 48 64 128 192 256 512; do
    [ -s "/usr/share/icons/hicolor/${n}x${n}/apps/quolt-defense.png" ] || fail "no ${n}x${n} icon"
done

# The games menu lists it by its name; man finds the page and reads it without a warning.
grep -qx 'Name=Quolt Defense INC\.' "$DESKTOP" || fail "the menu entry is not named Quolt Defense INC."
grep -qx 'Categories=Game;StrategyGame;' "$DESKTOP" || fail "the menu entry is not among the games"
[ "$(man -w quolt-defense 2>&1)" = /usr/share/man/man6/quolt-defense.6.gz ] || fail "man does not find quolt-defense(6)"
out=$(MANWIDTH=80 man --warnings quolt-defense 2>&1 >/dev/null)
[ -z "$out" ] || fail "man --warnings quolt-defense: $out"
man quolt-defense 2>/dev/null | grep -qF "$ASSETS/" || fail "the manual page does not name $ASSETS/"

# The menu's command line, run from / as a desktop session runs it.
exec_line=$(sed -n 's/^Exec=//p' "$DESKTOP")
[ "$exec_line" = quolt-defense ] || fail "unexpected Exec line: $exec_line"
export PATH="$USER_PATH"
GAME=$exec_line
xserver_start
for runtime in classic sdl12-compat; do
    if [ $runtime = sdl12-compat ]; then
        [ -d "$SDL12_COMPAT_DIR" ] || fail "sdl12-compat is not installed at $SDL12_COMPAT_DIR"
        export LD_LIBRARY_PATH=$SDL12_COMPAT_DIR
    fi
    game_start /
    wait_for 60 "the packaged game's title screen ($runtime SDL)" on_title
    quit_with_escape
    # Without a display it says so and returns 1 (a hang is cut short after 30 s).
    (cd / && unset DISPLAY && timeout 30 "$exec_line") >"$WORK/game.out" 2>"$WORK/game.err"
    status=$?
    [ $status -eq 1 ] || fail "without a display the packaged game returned $status on $runtime SDL, not 1"
    grep -q 'cannot open its window' "$WORK/game.err" ||
        fail "without a display the packaged game said nothing on standard error ($runtime SDL)"
    note "without a display ($runtime SDL): status 1, $(grep -m1 'cannot open' "$WORK/game.err" | head -c 120)"
done
unset LD_LIBRARY_PATH

# Purged, none of its files stays, nor a folder that no other package holds.
apt purge quolt-defense >>"$WORK/apt.log" 2>&1 || { cat "$WORK/apt.log"; fail "apt-get purge quolt-defense failed"; }
INSTALLED=""
package_known && fail "dpkg still knows quolt-defense after the purge"
while read -r f; do [ -e "$f" ] || [ -L "$f" ] && echo "$f"; done <"$WORK/files" >"$WORK/left"
while read -r d; do
    [ -d "$d" ] && ! dpkg-query -S "$d" >/dev/null 2>&1 && echo "$d"
done < <(grep -vxF /. "$WORK/dirs") >>"$WORK/left"
[ ! -s "$WORK/left" ] || fail "left after the purge: $(cat "$WORK/left")"
note "package round trip complete: installed, played, purged without a trace"
