#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks it as a desktop would see it: every file in
# its place, a manual page, a menu entry and a software-centre description that the freedesktop validators
# accept without a single remark, the icon set, and the launcher on the PATH starting the game
# from anywhere, showing its title screen and ending with status 0 on Escape.
# Environment: BUILD (the build tree), PROBE, WORK (see ../e2e/lib.sh).
set -uo pipefail
: "${BUILD:?}" "${WORK:?}"
PREFIX="$WORK/prefix"
APP_ID=io.github.quoltdefense.QuoltDefense

# lib.sh empties WORK, so it comes first; the game it drives is the installed launcher.
GAME="$PREFIX/bin/quolt-defense" ASSETS="$PREFIX/share/quolt-defense/Assets"
source "$(dirname "$0")/../e2e/lib.sh"

# cmake --install rewrites the build tree's install_manifest.txt, the list a player removes
# the game with: keep the one of a real installation from that tree.
manifest="$BUILD/install_manifest.txt"
[ -e "$manifest" ] && cp -p "$manifest" "$WORK/manifest.kept"
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1
status=$?
cp "$manifest" "$WORK/install_manifest.txt" 2>/dev/null
if [ -e "$WORK/manifest.kept" ]; then mv "$WORK/manifest.kept" "$manifest"; else rm -f "$manifest"; fi
[ $status -eq 0 ] || { cat "$WORK/install.log"; fail "cmake --install failed"; }

for f in bin/quolt-defense libexec/quolt-defense/quolt-defense; do
    [ -x "$PREFIX/$f" ] || fail "$f is not installed as a program"
done
for f in share/applications/$APP_ID.desktop share/metainfo/$APP_ID.metainfo.xml \
         share/quolt-defense/Assets/img/TitleScreen.jpg share/quolt-defense/Assets/sfx/WaterStream.wav \
         share/quolt-defense/Assets/music/Gladiators_Dubstep_RMX_v1.mp3; do
    [ -s "$PREFIX/$f" ] || fail "$f is not installed"
done
[ -e "$PREFIX/share/quolt-defense/Assets/.generated" ] && fail "the generator's timestamp was installed"

# The manual page reads without a single warning and names this installation's data folder.
man_page="$PREFIX/share/man/man6/quolt-defense.6"
[ -s "$man_page" ] || fail "the manual page is not installed in share/man/man6"
out=$(MANWIDTH=80 man --warnings -l "$man_page" 2>&1 >/dev/null)
[ -z "$out" ] || fail "man --warnings: $out"
MANWIDTH=1000 man -l "$man_page" | grep -qF "$PREFIX/share/quolt-defense/Assets/" || fail "the manual page does not name the data folder"
for n in 16 32 48 64 128 192 256 512; do
    icon="$PREFIX/share/icons/hicolor/${n}x${n}/apps/quolt-defense.png"
    [ -s "$icon" ] || fail "no ${n}x${n} icon"
    size=$(identify -format '%wx%h %m' "$icon") || fail "the ${n}x${n} icon is not an image"
    [ "$size" = "${n}x${n} PNG" ] || fail "the ${n}x${n} icon is $size"
done

# desktop-file-validate exits 0 on some errors: any line it prints is a remark.
out=$(desktop-file-validate "$PREFIX/share/applications/$APP_ID.desktop" 2>&1)
[ -z "$out" ] || fail "desktop-file-validate: $out"
grep -qx 'Exec=quolt-defense' "$PREFIX/share/applications/$APP_ID.desktop" || fail "the menu entry does not run quolt-defense"
grep -qx 'Icon=quolt-defense' "$PREFIX/share/applications/$APP_ID.desktop" || fail "the menu entry does not name the icon"

# Errors, warnings and infos come as "E:", "W:" and "I:" lines. (The pedantic level is left
# out: it objects to the capital letters of the id and to the dot that ends the game's name.)
out=$(appstreamcli validate --no-net --strict "$PREFIX/share/metainfo/$APP_ID.metainfo.xml" 2>&1)
status=$?
if [ $status -ne 0 ] || grep -q '^[EWI]:' <<<"$out"; then fail "appstreamcli validate: $out"; fi

# Started through the PATH from an unrelated folder, with no Assets next to it.
mkdir -p "$WORK/elsewhere"
GAME=quolt-defense
export PATH="$PREFIX/bin:$PATH"
xserver_start
game_start "$WORK/elsewhere"
wait_for $WAIT_START "the installed game's title screen" on_title
brighter_than 5 $WHOLE "$LAST" || fail "the title screen is black"
quit_with_escape

# The launcher finds the game from its own place, so a moved installation still starts; the
# game's own status comes back through it (1 here: no display to open a window on).
cp -a "$PREFIX" "$WORK/moved"
(cd / && unset DISPLAY && GAME="$WORK/moved/bin/quolt-defense" exec_game) >"$WORK/game.out" 2>"$WORK/game.err"
status=$?
grep -q 'data folder' "$WORK/game.err" && fail "the moved launcher lost its data"
no_sanitizer_report
[ $status -eq 1 ] || fail "the launcher returned $status for the game's failed start, not 1"
# Removing what the manifest lists, as the README tells players to, leaves no file behind.
xargs -d '\n' rm -f <"$WORK/install_manifest.txt"
left=$(find "$PREFIX" -type f -o -type l)
[ -z "$left" ] || fail "files left after removing the manifest's list: $left"
note "installed files valid; launcher ok; uninstall complete"
