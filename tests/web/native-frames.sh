#!/usr/bin/env bash
# Plays the desktop game through the steps the page is played with and keeps its frames in
# $WORK/shots as NAME.png, for the browser test to compare against; the Windows tests play
# the Windows game through the same steps under Wine.
#   native-frames.sh      Environment: GAME, PROBE, ASSETS, WORK (see tests/e2e/lib.sh);
#                         SOUND_FILE (optional): a recording of the game's sound that grows as
#                         it plays, whose size at each kept frame goes into $WORK/sound-marks
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"

# The named point of points.txt, as "COLUMN ROW".
point() { awk -v n="$1" '$1 == n { print $2, $3; f = 1 } END { exit !f }' "$here/points.txt"; }
at() { pointer $(point "$1") || fail "no point $1"; }
keep() {
    cp "$1" "$WORK/shots/$2.png"
    [ -z "${SOUND_FILE:-}" ] || echo "$2 $(stat -c %s "$SOUND_FILE" 2>/dev/null || echo 0)" >>"$WORK/sound-marks"
    note "kept $2"
}

xserver_start
game_start
wait_for 60 "title screen" on_title
keep "$LAST" title
at title
require_alive "before a click"
xdo click 1
wait_for 60 "playing field with the shop panel" shop_shown
keep "$LAST" field

# Paused, nothing moves but what the mouse does.
key space
wait_for 30 "the pause button" pause_shown
keep "$LAST" paused
at corner
sleep 0.5
shot preview-none >/dev/null
at icon
xdo click 1
at corner
wait_for 30 "the preview at the grid corner" differs_from 0.5 "$WORK/shots/preview-none.png" $WHOLE
sleep 0.5
shot preview-corner >/dev/null
at below_corner
wait_for 30 "the preview a cell lower" differs_from 0.5 "$WORK/shots/preview-corner.png" $WHOLE
sleep 0.5
shot preview-below >/dev/null
key space
wait_for 30 "the pause button gone" pause_gone
keep "$LAST" unpaused

at turret
xdo click 1
wait_for 30 "the counter at 001000" money_reads 001000
keep "$LAST" bought
at aim
sleep 0.5
shot before-beams >/dev/null
down
wait_for 30 "water beams between the turret and the mouse" changed_pixels 6 "$WORK/shots/before-beams.png" 712 224 64 110
up
keep "$LAST" beams

# The first grunt walks in from an edge within a few seconds of the wave's start.
walking() { local v; v=$("$PROBE" grunt "$1" "$(img QuoltDefense_grunts.PNG)" $WHOLE) && lt "$v" 24; }
wait_for 60 "a walking grunt" walking
keep "$LAST" grunt
key r
wait_for 30 "title screen after R" on_title
keep "$LAST" title-again
quit_with_escape
