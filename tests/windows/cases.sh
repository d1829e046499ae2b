#!/usr/bin/env bash
# The Windows game under Wine where its surroundings fail it. Run by run.sh, which sets up
# Wine and lib.sh's environment.
#   cases.sh silent    Wine without its audio drivers: the game plays silently and Escape
#                      ends it with status 0
#   cases.sh bare      a folder without Assets/: the game says so and ends with status 1
source "$(dirname "$0")/../e2e/lib.sh"
# What the game prints SDL's start on Windows writes beside the .exe.
out=$QUOLT_GAME_DIR/stdout.txt err=$QUOLT_GAME_DIR/stderr.txt

xserver_start
game_start
case "${1:-}" in
    silent)
        start_playing
        click 992 595
        quit_with_escape
        grep -qi 'sound\|audio' "$out" || fail "no word of the missing sound device in stdout.txt"
        grep -q 'plays without' "$err" && fail "the game tried to load its sounds with no mixer"
        note "stdout.txt: $(head -c 200 "$out")"
        ;;
    bare)
        ended_within $WAIT_START || fail "the game was still running ${WAIT_START}s after it found no Assets"
        wait "$GPID"
        status=$?
        [ "$status" -eq 1 ] || fail "the game exited with status $status, not 1"
        grep -q 'cannot find its pictures and sounds in \./Assets' "$err" ||
            fail "no refusal in stderr.txt: $(cat "$err" 2>/dev/null)"
        note "stderr.txt: $(cat "$err")"
        ;;
    *) echo "usage: cases.sh silent|bare" >&2; exit 2 ;;
esac
