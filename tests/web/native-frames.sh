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

# The desktop game (not the Windows one, which Wine runs) is held still at the beams' frame,
# counted from the press that fires them (tests/e2e/framehold.cpp): the page is held at the
# same frame, which steps its play as far, and the frame's number goes with the frames.
if [ -z "${QUOLT_GAME_RUNNER:-}" ]; then
    hold=$(dirname "$PROBE")/libframehold.so
    [ -f "$hold" ] || fail "no $hold beside the probe: build the tests' framehold"
    export QUOLT_GAME_PRELOAD="$hold${QUOLT_GAME_PRELOAD:+ $QUOLT_GAME_PRELOAD}"
    export QUOLT_HOLD_FRAME=140
fi
held() { [[ "$(ps -o stat= -p "$GPID")" == T* ]]; }

xserver_start
game_start
wait_for $WAIT_START "title screen" on_title
keep "$LAST" title
at title
require_alive "before a click"
xdo click 1
wait_for $WAIT_STEP "playing field with the shop panel" shop_shown
keep "$LAST" field

# Paused, nothing moves but what the mouse does: each frame is kept once the screen stands
# still after the mouse's move.
key space
wait_for $WAIT_STEP "the pause button" pause_shown
keep "$LAST" paused
at corner
PREVIOUS="" && wait_for $WAIT_STEP "the paused field standing still" standing_still $WHOLE
keep "$LAST" preview-none
at icon
xdo click 1
at corner
wait_for $WAIT_STEP "the preview at the grid corner" differs_from 0.5 "$WORK/shots/preview-none.png" $WHOLE
PREVIOUS="" && wait_for $WAIT_STEP "the preview at the grid corner standing still" standing_still $WHOLE
keep "$LAST" preview-corner
at below_corner
wait_for $WAIT_STEP "the preview a cell lower" differs_from 0.5 "$WORK/shots/preview-corner.png" $WHOLE
PREVIOUS="" && wait_for $WAIT_STEP "the preview a cell lower standing still" standing_still $WHOLE
keep "$LAST" preview-below
key space
wait_for $WAIT_STEP "the pause button gone" pause_gone
keep "$LAST" unpaused

at turret
xdo click 1
wait_for $WAIT_STEP "the counter at 001000" money_reads 001000
keep "$LAST" bought
at aim
PREVIOUS="" && wait_for $WAIT_STEP "the beams' flight standing still" standing_still $BEAMS
keep "$LAST" before-beams
if [ -n "${QUOLT_HOLD_FRAME:-}" ]; then
    kill -USR1 "$GPID"
    down
    wait_for $WAIT_STEP "the game held at frame $QUOLT_HOLD_FRAME after the press" held
    keep "$(shot held)" beams
    echo "$QUOLT_HOLD_FRAME" >"$WORK/shots/beams.frame"
    kill -CONT "$GPID"
else
    down
    wait_for $WAIT_STEP "three water beams in flight from the turret towards the mouse" \
        beams_in_flight 3 "$WORK/shots/before-beams.png" $BEAMS
    keep "$LAST" beams
fi
up

# The first grunt walks in from an edge within a few seconds of the wave's start.
walking() { local v; v=$("$PROBE" grunt "$1" "$(img QuoltDefense_grunts.PNG)" $WHOLE) && lt "$v" 24; }
wait_for $WAIT_STEP "a walking grunt" walking
keep "$LAST" grunt
key r
wait_for $WAIT_STEP "title screen after R" on_title
keep "$LAST" title-again
quit_with_escape
