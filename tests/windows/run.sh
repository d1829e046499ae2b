#!/usr/bin/env bash
# The Windows tests: builds the zip with scripts/windows (its libraries come from the cache),
# reads back what Windows shows of the exe (its version block, icon, manifest, subsystem) and
# README.txt, unpacks the zip and plays its game under Wine on a private virtual X server
# larger than the window, with a fresh Wine prefix: through the browser tests' steps
# (tests/web/native-frames.sh), its frames and its sound (recorded in real time by SDL's disk
# driver) compared with the desktop game's of build BUILD at each step; then from another
# folder with no sound device, through `start /d` from a folder named Игры, and in Игры
# without Assets/ (the message box read back).
#   tests/windows/run.sh BUILD        (a configured and built tree, e.g. build)
# Prints "ok" or "not ok" for each test and closes with the count. Everything of a run stays
# in BUILD/windows-test for a look afterwards.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/driver.sh" windows-test "$@"
passed=0 failed=0

# result NAME STATUS: one test's line.
result() {
    if [ "$2" -eq 0 ]; then
        passed=$((passed + 1))
        echo "ok - $1"
    else
        failed=$((failed + 1))
        echo "not ok - $1"
    fi
}
finish() {
    echo "Windows: $passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    exit
}

echo "== windows: build the zip"
QUOLT_DIST=$work/dist bash "$root/scripts/windows" >"$work/zip-build.log" 2>&1
status=$?
result "scripts/windows writes the zip" $status
[ $status -eq 0 ] || { tail -n 40 "$work/zip-build.log"; finish; }
/usr/bin/python3 -m zipfile -e "$work"/dist/quolt-defense-*-windows-x86_64.zip "$work/unpacked"
folder=$work/unpacked/QuoltDefense
exe=$folder/QuoltDefense.exe
source "$root/scripts/common.sh"
version=$(project_version)

# What Explorer, the exe's properties, Task Manager and the taskbar read of the exe: one
# version block, the game's, and its icon at every size Windows asks for, the generator's.
identity() {
    [ "$(wrestool -l -t16 "$exe" | wc -l)" -eq 1 ] || { echo "not one version block:"; wrestool -l "$exe"; return 1; }
    wrestool -x --raw -t16 "$exe" >"$work/exe.version" && /usr/bin/python3 - "$work/exe.version" "$version" <<'EOF' || return 1
import sys
# The block's strings are UTF-16: each key, its terminator and padding NULs, then its value.
text = open(sys.argv[1], "rb").read().decode("utf-16-le", "replace")
want = {"CompanyName": "Quolt Defense INC.", "FileDescription": "Quolt Defense INC.", "ProductName": "Quolt Defense INC.",
        "FileVersion": sys.argv[2], "ProductVersion": sys.argv[2], "OriginalFilename": "QuoltDefense.exe"}
found = {k: text[text.index(k + "\0"):].split("\0")[1:] for k in want if k + "\0" in text}
found = {k: next((v for v in values if v), None) for k, values in found.items()}
if found != want:
    sys.exit("the version block has %s" % found)
EOF
    wrestool -x -t14 "$exe" >"$work/exe.ico" || return 1
    local sizes
    sizes=$(icotool -l "$work/exe.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | tr '\n' ' ')
    [ "$sizes" = "16 20 24 32 40 48 64 128 256 " ] || { echo "the icon's sizes are $sizes"; return 1; }
    icotool -x -i 9 -o "$work/exe-256.png" "$work/exe.ico" &&
        [ "$(compare -metric AE -fuzz 1% "$work/exe-256.png" "$build/icons/hicolor/256x256/apps/quolt-defense.png" null: 2>&1)" = 0 ] ||
        { echo "the exe's 256 px icon is not the generator's"; return 1; }
}
identity
result "the exe's version block names the game, its maker and version $version; its icon is the game's" $?
manifest() {
    wrestool -x --raw -t24 "$exe" >"$work/exe.manifest" && /usr/bin/python3 - "$work/exe.manifest" <<'EOF'
import sys
import xml.etree.ElementTree as tree
root = tree.parse(sys.argv[1]).getroot()
found = {e.tag.split("}")[1]: (e.text or "").strip() for e in root.iter() if "}" in e.tag}
want = {"dpiAwareness": "PerMonitorV2, PerMonitor", "dpiAware": "true/pm", "activeCodePage": "UTF-8"}
wrong = {k: found.get(k) for k in want if found.get(k) != want[k]}
oses = [e.get("Id") for e in root.iter() if e.tag.endswith("supportedOS")]
if wrong or "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" not in oses:
    sys.exit("the manifest has %s, and supports %s" % (wrong, oses))
EOF
}
manifest
result "the exe's manifest: per-monitor DPI aware, UTF-8 code page, made for Windows 10 and 11" $?
gui() {
    local subsystem
    subsystem=$(x86_64-w64-mingw32-objdump -p "$exe" | grep '^Subsystem')
    grep -qP '^Subsystem\s+00000002\s+\(Windows GUI\)$' <<<"$subsystem" || { echo "$subsystem"; return 1; }
}
gui
result "the exe is a Windows GUI program: no console window opens beside the game's" $?
readme() {
    local text=$folder/README.txt
    [ -s "$text" ] && [ "$(grep -c $'\r$' "$text")" -eq "$(wc -l <"$text")" ] ||
        { echo "README.txt is missing or has lines without Windows' line end"; return 1; }
    grep -q "version $version"$'\r$' "$text" && grep -q '"More info", then "Run anyway"' "$text" &&
        grep -q '^If it does not start' "$text" || { echo "README.txt lacks its version, SmartScreen's note or its help"; return 1; }
}
readme
result "README.txt: Windows line ends, version $version, SmartScreen's Run anyway, what to do when it does not start" $?

echo "== windows: the desktop game's frames"
# SDL's disk driver records the sound in real time, a 1024-frame buffer every 23 ms, on the
# desktop as under Wine.
GAME="$build/quolt-defense" PROBE="$build/tests/shotprobe" ASSETS="$build/Assets" WORK="$work/desktop" \
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/desktop.raw" SDL_DISKAUDIODELAY=23 SOUND_FILE="$work/desktop.raw" \
    bash "$root/tests/web/native-frames.sh" >"$work/desktop.log" 2>&1 ||
    { cat "$work/desktop.log"; echo "== windows: the desktop game's frames could not be taken"; finish; }

# Wine as Debian installs it, in a prefix of its own made for this run, saying nothing of its
# own workings. Wine's server and its desktop process outlive a program by a few seconds, tied
# to that program's X server: each run waits for them to end before the next starts.
wine=/usr/lib/wine/wine64 wineserver=/usr/lib/wine/wineserver
export WINEPREFIX=$work/prefix WINEDEBUG=-all
trap '"$wineserver" -k 2>/dev/null' EXIT
# A Unix path as Wine's Windows programs name it.
windows_path() { echo "Z:${1//\//\\}"; }

# wine_game NAME FOLDER "SCRIPT [ARGUMENT]" [VARIABLE=VALUE...]: the Windows game of FOLDER
# played by SCRIPT (with lib.sh's functions) under Wine, started in FOLDER unless the
# variables say otherwise; its output in $work/NAME.
wine_game() {
    local name=$1 dir=$2 script=$3; shift 3
    env GAME="$dir/QuoltDefense.exe" QUOLT_GAME_RUNNER="$wine" QUOLT_GAME_DIR="$dir" QUOLT_EXE_DIR="$dir" \
        QUOLT_SCREEN_SIZE=1280x1024 PROBE="$build/tests/shotprobe" ASSETS="$folder/Assets" WORK="$work/$name" \
        WINE="$wine" MESSAGE_BOX="$work/message_box.exe" "$@" \
        bash $script >"$work/$name.log" 2>&1
    local status=$?
    "$wineserver" -w
    return $status
}

echo "== windows: a fresh Wine prefix"
x86_64-w64-mingw32-gcc-posix -municode -O2 -Wall -Werror -o "$work/message_box.exe" "$here/message_box.c"
result "the message box reader builds" $?
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>"$work/boot-display" >/dev/null 2>&1 &
boot_x=$!
# As long as a start may take (WAIT_START): on a loaded machine Xvfb can be slow to give its
# display, and Wine's boot without one fails.
source "$root/tests/e2e/waits.sh"
end=$((SECONDS + WAIT_START))
until grep -qs '^[0-9]' "$work/boot-display" || [ $SECONDS -ge $end ]; do sleep 0.1; done
DISPLAY=":$(tr -dc 0-9 <"$work/boot-display")" "$wine" wineboot -i >"$work/prefix.log" 2>&1
result "Wine makes a fresh prefix" $?
"$wineserver" -w
kill "$boot_x"

# The play of native-frames.sh, the sound recorded as on the desktop.
echo "== windows: the game played under Wine"
wine_game play "$folder" "$root/tests/web/native-frames.sh" SDL_AUDIODRIVER=disk \
    SDL_DISKAUDIOFILE="$(windows_path "$work/windows.raw")" SDL_DISKAUDIODELAY=23 SOUND_FILE="$work/windows.raw"
status=$?
result "title, a key, pause, buying and placing, shooting, R and Escape: exit status 0" $status
[ $status -eq 0 ] || cat "$work/play.log"

# The frames at each step against the desktop game's, with the browser tests' allowances
# (shotprobe alike), sprites compared where their picture is opaque.
probe() { "$build/tests/shotprobe" "$@"; }
desktop=$work/desktop/shots windows=$work/play/shots
eval "$(probe regions)"
same_frame() {
    local shot=$1 what=$2 region=$3 mask=${4:+$folder/Assets/img/$4} verdict
    verdict=$(probe alike "$desktop/$shot.png" "$windows/$shot.png" $region ${mask:+"$mask"}) ||
        { echo "the $what differs from the desktop's: $verdict"; return 1; }
}
frames() {
    same_frame title "title frame" "$WHOLE" &&
        same_frame field "shop panel" "$SHOP" WeaponPanel_128x256.png && same_frame field counter "$COUNTER" &&
        same_frame field "water tower" "$TOWER" QuoltTower_back_128.PNG &&
        same_frame paused "pause button" "$PAUSE" PauseButton_64.png &&
        same_frame unpaused "tower under the pause button" "$TOWER" QuoltTower_back_128.PNG &&
        same_frame bought counter "$COUNTER" && [ "$(probe money "$windows/bought.png" \
            "$folder/Assets/img/Numbers_320x64.png" "$folder/Assets/img/MoneyPanel_512x256.png")" = 001000 ] &&
        same_frame title-again "title frame after R" "$WHOLE"
}
frames
result "the frames match the desktop game's" $?
# The turret preview's reach disc, snapped to the grid under the mouse, starts where the
# desktop's does, within a pixel: the mouse reaches the game at the pixel it points at.
preview() {
    local at web want
    for at in corner below; do
        web=$(probe bounds "$windows/preview-none.png" "$windows/preview-$at.png" 3 $WHOLE | cut -d' ' -f1,2) || return 1
        want=$(probe bounds "$desktop/preview-none.png" "$desktop/preview-$at.png" 3 $WHOLE | cut -d' ' -f1,2) || return 1
        awk -v a="$web" -v b="$want" 'BEGIN { split(a, x, " "); split(b, y, " ");
            exit !((x[1] - y[1])^2 <= 1 && (x[2] - y[2])^2 <= 1) }' ||
            { echo "at $at the preview starts at $web, on the desktop at $want"; return 1; }
    done
}
preview
result "the mouse reaches the game at the pixel it points at" $?
# The beams fly on the desktop game's line, as far apart and in its colours (Wine's game cannot
# be held at the desktop's frame, so along the line they may be at another moment).
beams() {
    probe beamline "$desktop/before-beams.png" "$desktop/beams.png" "$windows/before-beams.png" "$windows/beams.png" \
        $BEAMS
}
beams
result "a held button fires beams from the turret to the mouse" $?

# Standard error: Wine's own lines at most (its desktop process, which outlives the game,
# may see the X server end); the game's, stderr.txt beside the .exe, which SDL removes when
# empty, holds no more than the disk driver's note of where it records.
quiet() {
    [ -f "$work/play/game.err" ] || { echo "Wine's standard error was not kept"; return 1; }
    ! grep -qvE '^(wine: |X connection to :[0-9]+ broken)' "$work/play/game.err" &&
        ! grep -qvE $'^(WARNING: You are using the SDL disk writer audio driver!| Writing to file \\[.*\\]\\.)\r?$' \
            "$folder/stderr.txt" 2>/dev/null ||
        { cat "$work/play/game.err" "$folder/stderr.txt" 2>/dev/null | head -n 20; return 1; }
}
quiet
result "nothing on standard error but Wine's own lines and the disk driver's" $?

# Every sound and both music tracks loaded and played: the game names none it plays without
# (on standard error, stderr.txt), each stretch of the play is as loud as the desktop's, and
# the music is at its pitch.
loaded() {
    local said
    said=$(cat "$folder"/std*.txt 2>/dev/null | grep 'plays without')
    [ -z "$said" ] || { echo "$said"; return 1; }
    /usr/bin/python3 "$here/sound.py" "$work/desktop.raw" "$work/desktop/sound-marks" \
        "$work/windows.raw" "$work/play/sound-marks"
}
loaded
result "every sound and both music tracks play as loud as the desktop's, the music at its pitch" $?

# No sound device, Wine without its audio drivers; started from another folder, as from a
# prompt elsewhere: it finds its files beside the exe.
mkdir -p "$work/elsewhere"
cp -r "$folder" "$work/silent-game"
wine_game silent "$work/silent-game" "$here/cases.sh silent" SDL_AUDIODRIVER= QUOLT_GAME_DIR="$work/elsewhere" \
    WINEDLLOVERRIDES="winealsa.drv,winepulse.drv,wineoss.drv=d"
status=$?
result "from another working directory, with no sound device: plays silently, exits 0, leaves no file beside the exe" $status
[ $status -eq 0 ] || cat "$work/silent.log"

# Unzipped into a folder named outside the ANSI code page, and started as a shortcut without
# its start folder would: `start /d` another folder.
games=$work/Игры
mkdir -p "$games" && cp -r "$folder" "$games/"
cat >"$work/start-elsewhere" <<EOF
#!/bin/sh
exec "$wine" start /d '$(windows_path "$work/elsewhere")' /wait /unix "$games/QuoltDefense/QuoltDefense.exe"
EOF
chmod +x "$work/start-elsewhere"
wine_game cyrillic "$games/QuoltDefense" "$here/cases.sh plays" GAME="$work/start-elsewhere" QUOLT_GAME_RUNNER= \
    QUOLT_GAME_DIR="$work/elsewhere"
status=$?
result "in a folder named Игры, started through start /d from another folder, it plays and exits 0" $status
[ $status -eq 0 ] || cat "$work/cyrillic.log"

# Without Assets/, in a folder named Игры: the box names it as it is.
mkdir -p "$games/bare" && cp "$folder"/*.exe "$folder"/*.dll "$games/bare/"
wine_game bare "$games/bare" "$here/cases.sh bare"
status=$?
result "without Assets/, in a folder named Игры, a message box gives the refusal with Windows advice; exit 1" $status
[ $status -eq 0 ] || cat "$work/bare.log"
finish
