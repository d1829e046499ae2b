#!/usr/bin/env bash
# Plays the real game from its title screen to the lost screen and saves the screenshots a
# review needs: the title screen, the wave-end report after wave 1, turrets firing at the
# grunts of wave 2, a sludge burst beside a glitched death, and the lost screen once it has
# faded in.
#   tests/e2e/screenshots.sh BUILD_DIR [OUT_DIR]      (OUT_DIR defaults to docs/)
# Takes several minutes: a grunt walks slowly. Needs Xvfb, xdotool and ImageMagick.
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

SHOTS="title wave-end play pause deaths lost"
for name in $SHOTS; do rm -f "$out/screenshot-$name.png"; done
xserver_start
game_start
wait_for $WAIT_START "title screen" on_title
cp "$LAST" "$out/screenshot-title.png"
start_playing
field=$LAST
for spot in "608 480" "416 224"; do
    click 992 595
    click $spot
done
wait_for $WAIT_STEP "both turrets bought" money_reads 000000

# The report covers the shop panel when wave 1 is over.
hunt_until 240 "the wave-end report" differs_from 25 "$field" $SHOP
# The payout counts up on the report: the shot is taken once the earnings stand still for a
# second, or just before the report would fade.
report_opaque() { brighter_than 230 300 220 100 25 "$1"; }
wait_for $WAIT_STEP "the report fully shown" report_opaque
best=$LAST
for i in $(seq 1 20); do
    sleep 1
    poll_shot report
    report_opaque "$SHOT" || break
    same_as "$best" 388 282 242 82 "$SHOT" && { best=$SHOT; break; }
    best=$SHOT
done
cp "$best" "$out/screenshot-wave-end.png"

click 512 100
wait_for $WAIT_STEP "the report gone" shop_shown
# The countdown runs on behind the faded report, the tower drained into the payout; wave 2
# starts with the tower refilled.
wait_for $WAIT_STEP "the tower refilled for wave 2" differs_from 10 "$LAST" $GAUGE_TOP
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
    # The same moment paused: the beams in flight stand still under the pause sign.
    key space
    wait_for 10 "the pause sign" pause_shown
    cp "$LAST" "$out/screenshot-pause.png"
    key space
    wait_for 10 "the game resumed" pause_gone
    break
done
[ -s "$out/screenshot-play.png" ] || fail "no grunt came into reach in wave 2"

# A death shows for under half a second and about one in five is glitched (a slice of the
# grunt sheet instead of the burst), so shots are taken in quick runs while grunts fall and
# each is searched for both; a shot with a burst alone is kept in case no glitch comes. Every
# payout buys one more turret: more beams, more grunts falling at once.
BURST_LIMIT=40 GLITCH_LIMIT=20
FIRST_SPOTS="512 544 704 352 320 224 704 544 512 160"
SPOTS=$FIRST_SPOTS
# The report's paper; the lost screen's banner covers the shop but leaves that spot as it was.
report_up() { brighter_than 150 300 220 100 25 "$1"; }
continue_past_report() {
    poll_shot report-check
    report_up "$SHOT" || return 0
    sleep 2
    click 512 100
    wait_for $WAIT_STEP "the report gone" shop_shown
    [ -z "$SPOTS" ] && return 0
    set -- $SPOTS
    click 992 595
    click "$1" "$2"
    TURRETS="$TURRETS $1 $2"
    SPOTS="${*:3}"
}

# The lost screen, once its banner has faded in fully (ten seconds after the loss).
lost_banner() { match_below 30 PressRToRestart_1024x256.png 0 256 1024 256 "$1"; }
save_lost_screen() {
    # The banner matches before the last of its fade: wait that out.
    sleep 5
    cp "$(shot lost)" "$out/screenshot-lost.png"
}

# Grunts that reach the tower may end the game before the moment comes: the lost screen is
# kept, and a new game starts with two turrets.
start_again() {
    [ -s "$out/screenshot-lost.png" ] || save_lost_screen
    key r
    start_playing
    TURRETS="608 480 416 224" SPOTS=$FIRST_SPOTS
    for spot in "608 480" "416 224"; do
        click 992 595
        click $spot
    done
}

volley_at() {
    move "$1" "$2"
    down
    local i burst glitch
    # The game is held still while each shot is taken and searched, then let run for about two
    # frames: its time advances by frames, not by the clock, so no death slips between shots.
    for i in $(seq 1 60); do
        kill -STOP "$GPID"
        poll_shot death
        read -r burst glitch < <("$PROBE" death "$SHOT" "$(img QuoltDefense_grunts.PNG)" \
            "$(img QuoltDefense_explosions_64.png)" $FIELD)
        kill -CONT "$GPID"
        sleep 0.04
        lt "$burst" $BURST_LIMIT || lt "$glitch" $GLITCH_LIMIT || continue
        note "$(basename "$SHOT"): burst $burst, glitch $glitch"
        [ -s "$out/screenshot-deaths.png" ] || cp "$SHOT" "$out/screenshot-deaths.png"
        # A glitched death is the rarer sight: it is kept even without a burst beside it.
        if lt "$glitch" $GLITCH_LIMIT; then
            cp "$SHOT" "$out/screenshot-deaths.png"
            up
            return 0
        fi
    done
    up
    return 1
}

end=$((SECONDS + 900))
while [ $SECONDS -lt $end ]; do
    require_alive "while waiting for deaths"
    continue_past_report
    lost_banner "$SHOT" && { start_again; continue; }
    pos=$(find_grunt) || continue
    in_reach $pos || continue
    volley_at $pos && break
done
[ -s "$out/screenshot-deaths.png" ] || fail "no grunt was seen bursting"
[ $SECONDS -lt $end ] || note "no glitched death beside a burst within the time; kept a burst alone"

# The lost screen, if no game was lost yet: every turret sprays at one point until the tower
# runs dry.
drain_end=$((SECONDS + 300))
while [ ! -s "$out/screenshot-lost.png" ]; do
    require_alive "while draining the tower"
    [ $SECONDS -ge $drain_end ] && fail "the tower never ran dry"
    continue_past_report
    move 448 400
    down
    sleep 5
    up
    poll_shot drain
    lost_banner "$SHOT" && save_lost_screen
done
quit_with_escape
note "saved" $(for name in $SHOTS; do echo "$out/screenshot-$name.png"; done)
