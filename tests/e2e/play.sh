#!/usr/bin/env bash
# Plays the real game through one scenario and checks what reaches the screen.
#   play.sh SCENARIO     (screens, pause, shop, shoot)
# Environment: GAME, PROBE, ASSETS, WORK (see lib.sh).
source "$(dirname "$0")/lib.sh"

# Points on the map, clear of the tower (512, 352) and of the HUD.
TURRET_A="300 600"   # snaps to the grid point (288, 576)
TURRET_B="704 200"   # snaps to (704, 192)

# The turret picture (64 px square centred on the snapped point) of each.
AREA_A="256 544 64 64"
AREA_B="672 160 64 64"

# Title screen, playing field with its HUD, R back to the title, a mouse button out of it.
scenario_screens() {
    start_playing
    match_below 40 TurretIcon_64.png $ICON "$LAST" || fail "the turret icon is not in the shop"
    money_reads 002000 "$LAST" || fail "the counter reads $(money_of "$LAST"), not 002000"
    key r
    wait_for $WAIT_STEP "title screen after R" on_title
    click 512 200
    wait_for $WAIT_STEP "playing field after a click on the title" shop_shown
    quit_with_escape
}

# Space leaving the title does not pause; Space pauses and freezes the game; R unpauses.
scenario_pause() {
    wait_for $WAIT_START "title screen" on_title
    key space
    wait_for $WAIT_STEP "playing field after Space on the title" shop_shown
    local i
    for i in 1 2 3; do
        poll_shot not-paused
        pause_gone "$SHOT" || fail "the Space that left the title screen paused the game"
        sleep 0.3
    done

    # A turret whose shots would show in the gauge if the paused game went on.
    click 992 595
    click $TURRET_B
    wait_for $WAIT_STEP "the counter at 001000" money_reads 001000
    move 760 300

    key space
    wait_for $WAIT_STEP "the pause button" pause_shown
    local frozen; frozen=$(shot paused)
    down
    sleep 2
    up
    same_as 0.5 "$frozen" $WHOLE "$(shot paused-later)" || fail "the screen changed while paused"

    key space
    wait_for $WAIT_STEP "the pause button gone" pause_gone
    local resumed=$LAST
    move 760 300
    down
    wait_for $WAIT_STEP "the gauge dropping as the turret fires" differs_from 1 "$resumed" $GAUGE_TOP
    up

    key space
    wait_for $WAIT_STEP "the pause button again" pause_shown
    key r
    wait_for $WAIT_STEP "title screen after R while paused" on_title
    key Return
    wait_for $WAIT_STEP "playing field" shop_shown
    pause_gone "$LAST" || fail "R left the game paused"
    quit_with_escape
}

# The shop: the preview follows the mouse, a click buys and places, the rules refuse.
# (Every scenario keeps its unpaused play short of the first grunt's arrival: the wave-end
# report would cover the screen.)
scenario_shop() {
    start_playing
    move 600 100
    sleep 0.5
    local before; before=$(shot before-shop)
    money_reads 002000 "$before" || fail "the counter reads $(money_of "$before") at the start, not 002000"

    click 992 595
    move $TURRET_B
    wait_for $WAIT_STEP "the preview under the mouse" differs_from 10 "$before" $AREA_B
    move $TURRET_A
    wait_for $WAIT_STEP "the preview following the mouse" differs_from 10 "$before" $AREA_A
    wait_for $WAIT_STEP "the old preview spot clear again" same_as 3 "$before" $AREA_B

    click
    wait_for $WAIT_STEP "the counter at 001000 after buying" money_reads 001000
    move 600 100
    wait_for $WAIT_STEP "the preview gone after placing" same_as 3 "$before" 500 30 200 150
    differs_from 10 "$before" $AREA_A "$LAST" || fail "no turret where it was placed"

    # The rest is done paused, where the shop works just the same: the wave's one grunt,
    # which could reach the tower within half a minute of play, stays where it is.
    key space
    wait_for $WAIT_STEP "the pause button" pause_shown

    # Too close to the tower: refused, nothing taken.
    click 992 595
    click 530 380
    sleep 1
    money_reads 001000 "$(shot after-tower-click)" || fail "a turret on the tower was paid for"

    # Twice on the icon switches placement off again: the map click that follows only sprays.
    click 992 595
    click 992 595
    click $TURRET_B
    sleep 1
    money_reads 001000 "$(shot after-toggle)" || fail "placement stayed on after the second icon click"

    click 992 595
    click $TURRET_B
    wait_for $WAIT_STEP "the counter at 000000 after the second turret" money_reads 000000
    move 600 100
    sleep 0.5
    local spent; spent=$(shot spent)

    # No money left: a third turret is refused.
    click 992 595
    click 500 600
    move 600 100
    sleep 1
    local after; after=$(shot no-money)
    money_reads 000000 "$after" || fail "the counter reads $(money_of "$after") after a purchase without money"
    same_as 3 "$spent" 448 544 64 64 "$after" || fail "a turret appeared without money"
    quit_with_escape
}

# Holding the button makes the turret fire: beams leave it and the gauge drops; releasing
# stops the shooting.
scenario_shoot() {
    start_playing
    click 992 595
    click $TURRET_B
    wait_for $WAIT_STEP "the counter at 001000" money_reads 001000
    move 760 330
    sleep 0.5
    local before; before=$(shot before-shooting)

    down
    wait_for $WAIT_STEP "water beams between the turret and the mouse" changed_pixels 6 "$before" 712 224 64 110
    wait_for $WAIT_STEP "the gauge dropping" differs_from 1 "$before" $GAUGE_TOP
    up
    sleep 1.5
    local released; released=$(gauge_still released) || fail "the gauge kept dropping after the button was released"

    # Out of the turret's 300 px reach nothing fires.
    move 100 700
    down
    sleep 2
    up
    gauge_back_to "$released" out-of-range || fail "the turret fired at a point out of its range"
    quit_with_escape
}

# A grunt walking behind the translucent bottle changes the gauge's pixels for a few
# seconds; a level that dropped never comes back. So these look for a quiet moment rather
# than trust a single pair of shots.
# gauge_still NAME: two shots 2 s apart show the same gauge; prints the second.
gauge_still() {
    local end=$((SECONDS + WAIT_STEP)) a b
    while :; do
        a=$(shot "$1-a")
        sleep 2
        b=$(shot "$1-b")
        same_as 0.5 "$a" $GAUGE_TOP "$b" && { echo "$b"; return 0; }
        [ $SECONDS -ge $end ] && return 1
    done
}
# gauge_back_to REF NAME: a shot shows the gauge of REF again.
gauge_back_to() {
    local end=$((SECONDS + WAIT_STEP))
    while :; do
        same_as 0.5 "$1" $GAUGE_TOP "$(shot "$2")" && return 0
        [ $SECONDS -ge $end ] && return 1
        sleep 1
    done
}

case "${1:-}" in
    screens|pause|shop|shoot) xserver_start; game_start; "scenario_$1"; only_the_audio_message_on_stdout ;;
    *) echo "usage: play.sh screens|pause|shop|shoot" >&2; exit 2 ;;
esac
