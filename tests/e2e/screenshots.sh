#!/usr/bin/env bash
# Plays the first two waves of the real game and saves the README's screenshots: the
# wave-end report after wave 1 and turrets firing at the grunts of wave 2.
#   tests/e2e/screenshots.sh BUILD_DIR [OUT_DIR]      (OUT_DIR defaults to docs/)
# Takes a few minutes: a grunt walks slowly. Needs Xvfb, xdotool and ImageMagick.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: screenshots.sh BUILD_DIR [OUT_DIR]}" && pwd)
out=$(mkdir -p "${2:-$here/../../docs}" && cd "${2:-$here/../../docs}" && pwd)
GAME=$build/quolt-defense PROBE=$build/tests/shotprobe ASSETS=$build/Assets WORK=$build/screenshots-run
source "$here/lib.sh"

# The field without the bottle gauge on the left and the shop on the right.
FIELD="70 0 820 700"

# Two shots a second apart while the button is up, once the last beams (80 px/s over up to
# 300 px) have landed; prints where something moved, if anywhere.
find_grunt() {
    up
    sleep 4
    poll_shot look-a; local a=$SHOT
    sleep 1
    poll_shot look-b; local b=$SHOT
    "$PROBE" moving "$a" "$b" $FIELD
}

# Sprays at whatever moves until the check succeeds.
hunt_until() {
    local limit=$1 what=$2; shift 2
    local end=$((SECONDS + limit)) pos
    while :; do
        require_alive "while hunting grunts"
        poll_shot "${what// /-}"
        "$@" "$SHOT" && { up; note "seen: $what"; return 0; }
        [ $SECONDS -ge $end ] && fail "not seen within ${limit}s: $what"
        if pos=$(find_grunt); then
            move $pos
            down
            sleep 1.2
        fi
    done
}

rm -f "$out/screenshot-wave-end.png" "$out/screenshot-play.png"
xserver_start
game_start
start_playing
field=$LAST
for spot in "608 480" "416 224"; do
    click 992 595
    click $spot
done
wait_for 30 "both turrets bought" money_reads 000000

# The report covers the shop panel when wave 1 is over.
hunt_until 240 "the wave-end report" differs_from 25 "$field" $SHOP
# Stays on screen until the click; wait for the payout to finish counting.
sleep 6
cp "$(shot wave-end)" "$out/screenshot-wave-end.png"

click 512 100
wait_for 60 "the report gone" shop_shown
# The countdown runs on behind the faded report, the tower drained into the payout; wave 2
# starts with the tower refilled.
wait_for 60 "the tower refilled for wave 2" differs_from 10 "$LAST" $GAUGE_TOP
# The payout buys a third turret.
click 992 595
click 320 480
TURRETS="608 480 416 224 320 480"

# Fires at the first grunt that walks well into a turret's reach and shows the beams on their
# way.
in_reach() {
    awk -v x="$1" -v y="$2" -v t="$TURRETS" 'BEGIN {
        n = split(t, p, " ")
        for (i = 1; i < n; i += 2) if ((x - p[i]) ^ 2 + (y - p[i + 1]) ^ 2 < 200 ^ 2) exit 0
        exit 1 }'
}
end=$((SECONDS + 180))
while [ $SECONDS -lt $end ]; do
    pos=$(find_grunt) || continue
    in_reach $pos || continue
    move $pos
    down
    sleep 2.5
    cp "$(shot play)" "$out/screenshot-play.png"
    up
    break
done
[ -s "$out/screenshot-play.png" ] || fail "no grunt came into reach in wave 2"
quit_with_escape
note "saved $out/screenshot-wave-end.png and $out/screenshot-play.png"
