#!/usr/bin/env bash
# The Windows tests: builds the zip with scripts/windows (its libraries come from the cache),
# unpacks it and plays its game under Wine on a private virtual X server larger than the
# window, with a fresh Wine prefix: through the browser tests' steps (tests/web/native-frames.sh),
# its frames compared with the desktop game's of build BUILD at each step, with the sound
# recorded through an ALSA file; then once with no sound device and once without Assets/.
#   tests/windows/run.sh BUILD        (a configured and built tree, e.g. build)
# Prints "ok" or "not ok" for each test and closes with the count. Everything of a run stays
# in BUILD/windows-test for a look afterwards.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "$root/${1:?usage: run.sh BUILD}" && pwd)
work=$build/windows-test
rm -rf "$work" && mkdir -p "$work"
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

echo "== windows: the desktop game's frames"
GAME="$build/quolt-defense" PROBE="$build/tests/shotprobe" ASSETS="$build/Assets" WORK="$work/desktop" \
    bash "$root/tests/web/native-frames.sh" >"$work/desktop.log" 2>&1 ||
    { cat "$work/desktop.log"; echo "== windows: the desktop game's frames could not be taken"; finish; }

# Wine as Debian installs it, in a prefix of its own made for this run, saying nothing of its
# own workings. Wine's server and its desktop process outlive a program by a few seconds, tied
# to that program's X server: each run waits for them to end before the next starts.
wine=/usr/lib/wine/wine64 wineserver=/usr/lib/wine/wineserver
export WINEPREFIX=$work/prefix WINEDEBUG=-all
trap '"$wineserver" -k 2>/dev/null' EXIT

# Wine's sound goes to ALSA; this ALSA writes everything played into a WAV file.
cat >"$work/asound.conf" <<EOF
</usr/share/alsa/alsa.conf>
pcm.!default { type file slave.pcm "null" file "$work/sound.wav" format "wav" }
EOF

# wine_game NAME FOLDER "SCRIPT [ARGUMENT]" [VARIABLE=VALUE...]: the Windows game of FOLDER
# played by SCRIPT (with lib.sh's functions) under Wine; its output in $work/NAME.
wine_game() {
    local name=$1 dir=$2 script=$3; shift 3
    env GAME="$dir/QuoltDefense.exe" QUOLT_GAME_RUNNER="$wine" QUOLT_GAME_DIR="$dir" QUOLT_SCREEN_SIZE=1280x1024 \
        PROBE="$build/tests/shotprobe" ASSETS="$folder/Assets" WORK="$work/$name" "$@" \
        bash $script >"$work/$name.log" 2>&1
    local status=$?
    "$wineserver" -w
    return $status
}

echo "== windows: a fresh Wine prefix"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>"$work/boot-display" >/dev/null 2>&1 &
boot_x=$!
source "$root/tests/e2e/waits.sh"
end=$((SECONDS + WAIT_START))
until grep -q '^[0-9]' "$work/boot-display" || [ $SECONDS -ge $end ]; do sleep 0.1; done
DISPLAY=":$(tr -dc 0-9 <"$work/boot-display")" "$wine" wineboot -i >"$work/prefix.log" 2>&1
result "Wine makes a fresh prefix" $?
"$wineserver" -w
kill "$boot_x"

# The play of native-frames.sh, sound through SDL's own choice (DirectSound) into the file.
echo "== windows: the game played under Wine"
wine_game play "$folder" "$root/tests/web/native-frames.sh" SDL_AUDIODRIVER= ALSA_CONFIG_PATH="$work/asound.conf"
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
# may see the X server end); the game's (stderr.txt, beside the .exe) is removed by SDL when
# empty.
quiet() {
    ! grep -qvE '^(wine: |X connection to :[0-9]+ broken)' "$work/play/game.err" && [ ! -s "$folder/stderr.txt" ] ||
        { cat "$work/play/game.err" "$folder/stderr.txt" 2>/dev/null | head -n 20; return 1; }
}
quiet
result "nothing on standard error but Wine's own lines" $?

# Every sound and both music tracks loaded (the game names any it plays without on standard
# error, stderr.txt), and what was played is not silence.
loaded() {
    ! grep -q 'plays without' "$folder/stderr.txt" 2>/dev/null ||
        { cat "$folder/stderr.txt"; return 1; }
}
loaded
result "every sound and both music tracks load" $?
heard() {
    /usr/bin/python3 - "$work/sound.wav" <<'EOF'
import struct, sys
data = open(sys.argv[1], "rb").read()
# The samples after the header, in whatever format Wine played them: silence is all zeros.
at = data.find(b"data") + 8
samples = data[at:]
loud = sum(1 for i in range(0, len(samples), 997) if samples[i])
print("%d bytes of sound, %d of %d probed bytes not zero" % (len(samples), loud, len(samples) // 997))
sys.exit(0 if at > 8 and loud * 10 > len(samples) // 997 else 1)
EOF
}
heard
result "the sound played is not silent" $?

# No sound device: Wine without its audio drivers.
cp -r "$folder" "$work/silent-game"
wine_game silent "$work/silent-game" "$here/cases.sh silent" SDL_AUDIODRIVER= \
    WINEDLLOVERRIDES="winealsa.drv,winepulse.drv,wineoss.drv=d"
status=$?
result "with no sound device the game plays silently and exits 0" $status
[ $status -eq 0 ] || cat "$work/silent.log"

mkdir -p "$work/bare-game" && cp "$folder"/*.exe "$folder"/*.dll "$work/bare-game/"
wine_game bare "$work/bare-game" "$here/cases.sh bare"
status=$?
result "without Assets/ the game refuses and exits 1" $status
[ $status -eq 0 ] || cat "$work/bare.log"
finish
