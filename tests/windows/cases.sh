#!/usr/bin/env bash
# The Windows game under Wine where its surroundings differ from a double-click in its
# folder. Run by run.sh, which sets up Wine and lib.sh's environment (QUOLT_GAME_DIR, where
# the game starts; QUOLT_EXE_DIR, the exe's folder; WINE, MESSAGE_BOX, the box reader).
#   cases.sh silent    Wine without its audio drivers: the game plays silently, Escape ends it
#                      with status 0, and nothing is left beside the exe
#   cases.sh plays     the title, a key, the playing field, and Escape ends it with status 0
#   cases.sh bare      a folder without Assets/: a message box titled with the game's name
#                      says so with Windows advice, stderr.txt too, and the game ends with 1
source "$(dirname "$0")/../e2e/lib.sh"
# What the game prints SDL's start on Windows writes beside the .exe.
out=$QUOLT_EXE_DIR/stdout.txt err=$QUOLT_EXE_DIR/stderr.txt

xserver_start
game_start
case "${1:-}" in
    silent)
        start_playing
        click 992 595
        quit_with_escape
        [ ! -e "$out" ] && [ ! -e "$err" ] || fail "the game left $(cat "$out" "$err" 2>/dev/null) beside the exe"
        ;;
    plays)
        start_playing
        quit_with_escape
        ;;
    bare)
        # The box on the screen, as X shows it, then its words, read and answered with OK.
        box_shown() { xdo search --onlyvisible --name '^Quolt Defense INC\.$' >/dev/null; }
        end=$((SECONDS + WAIT_START))
        until box_shown; do
            [ $SECONDS -lt $end ] || fail "no window titled Quolt Defense INC. within ${WAIT_START}s"
            sleep 0.2
        done
        shot message-box >/dev/null
        DISPLAY="$XDISP" "$WINE" "$MESSAGE_BOX" "Quolt Defense INC." "$WAIT_STEP" >"$WORK/box.txt" 2>"$WORK/box.err" ||
            fail "no message box titled Quolt Defense INC. within ${WAIT_STEP}s"
        note "the message box says: $(cat "$WORK/box.txt")"
        grep -qF "cannot find its pictures and sounds in ./Assets (Z:${QUOLT_EXE_DIR//\//\\}\\Assets)" "$WORK/box.txt" ||
            fail "the box does not give the refusal with the folder it looked in"
        grep -q 'Keep QuoltDefense.exe beside its Assets folder and its DLLs: unzip the whole zip' "$WORK/box.txt" ||
            fail "the box gives no Windows advice"
        ended_within $WAIT_START || fail "the game was still running ${WAIT_START}s after its box was answered"
        wait "$GPID"
        status=$?
        [ "$status" -eq 1 ] || fail "the game exited with status $status, not 1"
        grep -q 'cannot find its pictures and sounds in \./Assets' "$err" ||
            fail "no refusal in stderr.txt: $(cat "$err" 2>/dev/null)"
        note "stderr.txt: $(cat "$err")"
        ;;
    *) echo "usage: cases.sh silent|plays|bare" >&2; exit 2 ;;
esac
