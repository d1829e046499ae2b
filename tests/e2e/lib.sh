# Drives the real game binary in a private virtual X server: start, input, screenshots,
# polling for what the screen shows. Sourced by the end-to-end, fault and install scripts.
#
# The caller sets:
#   GAME     the game binary (or the installed launcher)
#   PROBE    the shotprobe program
#   ASSETS   the generated Assets folder
#   QUOLT_GAME_PRELOAD  (optional) a library kept loaded in the game, see tests/e2e.cmake
#   WORK     the folder for this run, emptied first: the game's folder, its output and the
#            screenshots
#   QUOLT_SCREEN_DEPTH  (optional) bits per pixel of the private X server's screen, 24 by default
#   QUOLT_GAME_RUNNER   (optional) the program that runs GAME, as Wine runs the Windows game
#   QUOLT_GAME_DIR      (optional) the folder the game starts in when game_start names none
#   QUOLT_SCREEN_SIZE   (optional) a screen larger than the window, as Wine needs to place
#            its window whole (it sits at +3+22): the game's window is then found by its
#            title, screenshots hold the window alone and mouse points are taken in it
# Coordinates given to the input functions are the game's drawing coordinates (origin at the
# bottom-left corner of the 1024 x 768 window, y up), like everything the game draws.
set -uo pipefail

: "${GAME:?}" "${PROBE:?}" "${ASSETS:?}" "${WORK:?}"
rm -rf "$WORK" && mkdir -p "$WORK/shots"
XPID="" GPID="" XDISP="" GSTATUS=""
SHOT_N=0
# The window's top-left corner on the screen, and the screenshot's crop when the screen is larger.
WINDOW_X=0 WINDOW_Y=0 SHOT_CROP=""

# Software OpenGL uses every core by default; several games run side by side in the test pass.
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER-dummy}

# How long a wait may last before it fails. The game's pace follows the machine's: a
# sanitized build on two loaded cores starts, draws and quits many times slower than a plain
# one alone, so the limits are far beyond what the states need; only a state that never
# comes reaches one. WAIT_START: a start, the first screen or an exit; WAIT_STEP: the
# screen's answer to an input.
WAIT_START=300
WAIT_STEP=180

note() { echo "[$(date +%T)] $*"; }

fail() {
    echo "FAIL: $*" >&2
    [ -s "$WORK/game.out" ] && { echo "--- game stdout:" >&2; cat "$WORK/game.out" >&2; }
    [ -s "$WORK/game.err" ] && { echo "--- game stderr:" >&2; tail -n 40 "$WORK/game.err" >&2; }
    echo "screenshots: $WORK/shots" >&2
    exit 1
}

cleanup() {
    [ -n "$GPID" ] && kill -0 "$GPID" 2>/dev/null && kill "$GPID" 2>/dev/null
    [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
    [ -n "$XPID" ] && wait "$XPID" 2>/dev/null
    return 0
}
trap cleanup EXIT

# A private X server on the first free display; -displayfd lets the server pick it, so tests
# running side by side never race for a number. The outer DISPLAY is never used. -noreset:
# a server that resets when its last client leaves refuses connections meanwhile, and both
# the readiness probe here and SDL's own display check connect and leave before the game's
# real connection. The screen is 24 bits deep unless a depth is given, here or in
# QUOLT_SCREEN_DEPTH (the 16-bit pass of scripts/test).
xserver_start() {
    local fdfile="$WORK/display" depth=${1:-${QUOLT_SCREEN_DEPTH:-24}}
    : >"$fdfile"
    Xvfb -displayfd 3 -screen 0 "${QUOLT_SCREEN_SIZE:-1024x768}x$depth" -nolisten tcp -noreset 3>"$fdfile" \
        >"$WORK/xvfb.log" 2>&1 &
    XPID=$!
    local end=$((SECONDS + WAIT_START))
    until grep -q '^[0-9]' "$fdfile"; do
        kill -0 "$XPID" 2>/dev/null || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
        [ $SECONDS -ge $end ] && fail "Xvfb gave no display number within ${WAIT_START}s"
        sleep 0.1
    done
    XDISP=":$(head -n 1 "$fdfile" | tr -dc 0-9)"
    [ "$XDISP" != ":" ] || fail "Xvfb gave no display number"
    until xdpyinfo -display "$XDISP" >/dev/null 2>"$WORK/xdpyinfo.err"; do
        [ $SECONDS -ge $end ] && fail "display $XDISP does not answer within ${WAIT_START}s: $(cat "$WORK/xdpyinfo.err")"
        sleep 0.1
    done
}

# Replaces the calling (sub)shell with the game, with the preload if one is asked for.
exec_game() {
    if [ -n "${QUOLT_GAME_PRELOAD:-}" ]; then
        export LD_PRELOAD="$QUOLT_GAME_PRELOAD"
        export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
    fi
    exec ${QUOLT_GAME_RUNNER:+"$QUOLT_GAME_RUNNER"} "$GAME"
}

# A sanitizer report in the game's standard error fails the run whatever the exit status.
no_sanitizer_report() {
    if grep -qE 'ERROR: [A-Za-z]+Sanitizer|runtime error:' "$WORK/game.err"; then
        fail "the sanitizers reported a fault"
    fi
}

# Starts the game in folder $1 (default: $WORK/game, holding a link to the generated Assets).
game_start() {
    local dir=${1:-${QUOLT_GAME_DIR:-}}
    if [ -z "$dir" ]; then
        dir="$WORK/game"
        mkdir -p "$dir"
        ln -sfn "$ASSETS" "$dir/Assets"
    fi
    (cd "$dir" && export DISPLAY="$XDISP" && exec_game) >"$WORK/game.out" 2>"$WORK/game.err" &
    GPID=$!
    note "game started (pid $GPID) on $XDISP in $dir"
}

alive() { kill -0 "$GPID" 2>/dev/null; }
require_alive() { alive || { wait "$GPID"; fail "the game ended on its own (status $?) $*"; }; }

xdo() { DISPLAY="$XDISP" xdotool "$@"; }
key() { require_alive "before key $*"; xdo key "$@"; }
# The mouse to window pixel (COLUMN, ROW), counted from the window's top-left corner.
pointer() { xdo mousemove $((WINDOW_X + $1)) $((WINDOW_Y + $2)); }
move() { pointer "$1" $((767 - $2)); }
click() { [ $# -eq 2 ] && move "$1" "$2"; require_alive "before a click"; xdo click 1; }
down() { xdo mousedown 1; }
up() { xdo mouseup 1; }

# On a screen larger than the window: where the game's window is, once it is shown.
find_window() {
    [ -n "${QUOLT_SCREEN_SIZE:-}" ] && [ -z "$SHOT_CROP" ] || return 0
    local id X="" Y="" WIDTH="" HEIGHT="" SCREEN="" WINDOW=""
    id=$(xdo search --onlyvisible --name '^Quolt Defense INC\.$' 2>/dev/null | head -n 1)
    [ -n "$id" ] && eval "$(xdo getwindowgeometry --shell "$id")" || return 0
    [ "$WIDTH" = 1024 ] && [ "$HEIGHT" = 768 ] || return 0
    WINDOW_X=$X WINDOW_Y=$Y SHOT_CROP="1024x768+$X+$Y"
    note "the game's window is at +$X+$Y"
}

# The screen, or the game's window on a larger one, as PNG file $1.
screenshot() {
    find_window
    DISPLAY="$XDISP" import -window root ${SHOT_CROP:+-crop "$SHOT_CROP" +repage} "$1" 2>>"$WORK/import.log"
}

# Saves the screen as $WORK/shots/NAME.png and prints the path.
shot() {
    local f="$WORK/shots/$1.png"
    screenshot "$f" || fail "screenshot $1 failed"
    echo "$f"
}

# A fresh numbered screenshot, for polling: poll_shot NAME, the path in $SHOT.
SHOT=""
poll_shot() {
    SHOT_N=$((SHOT_N + 1))
    SHOT="$WORK/shots/$(printf 'poll-%03d-%s' "$SHOT_N" "$1").png"
    screenshot "$SHOT" || fail "screenshot $SHOT failed"
}

# Number comparisons on the probe's decimal output.
lt() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }
gt() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# wait_for SECONDS WHAT CHECK [ARGS...]: screenshots until CHECK SHOT ARGS... succeeds; the
# last good shot is left in $LAST. The game's pace follows the machine's, so states are
# waited for, never assumed after a fixed time (SECONDS: WAIT_START or WAIT_STEP).
LAST=""
wait_for() {
    local limit=$1 what=$2; shift 2
    local end=$((SECONDS + limit)) f
    while :; do
        require_alive "while waiting for $what"
        poll_shot "${what// /-}"
        f=$SHOT
        if "$@" "$f"; then LAST=$f; note "seen: $what"; return 0; fi
        [ $SECONDS -ge $end ] && fail "not seen within ${limit}s: $what (last: $f)"
        sleep 0.2
    done
}

# Checks, each taking the screenshot as its LAST argument.
img() { echo "$ASSETS/img/$1"; }
# The region of the shot resembles an asset image stretched over it: match_below LIMIT IMAGE X Y W H SHOT.
match_below() { local v; v=$("$PROBE" match "$7" "$(img "$2")" "$3" "$4" "$5" "$6") && lt "$v" "$1"; }
match_above() { local v; v=$("$PROBE" match "$7" "$(img "$2")" "$3" "$4" "$5" "$6") && gt "$v" "$1"; }
# The region differs from (or equals) a reference shot: differs_from LIMIT REF X Y W H SHOT.
differs_from() { local v; v=$("$PROBE" diff "$2" "$7" "$3" "$4" "$5" "$6") && gt "$v" "$1"; }
# At least N pixels of the region clearly differ from the reference: changed_pixels N REF X Y W H SHOT.
changed_pixels() { local v; v=$("$PROBE" changed "$2" "$7" "$3" "$4" "$5" "$6") && [ "$v" -ge "$1" ]; }
same_as() { local v; v=$("$PROBE" diff "$2" "$7" "$3" "$4" "$5" "$6") && lt "$v" "$1"; }
# The money counter reads the given six digits.
money_reads() { [ "$("$PROBE" money "$2" "$(img Numbers_320x64.png)" "$(img MoneyPanel_512x256.png)")" = "$1" ]; }
money_of() { "$PROBE" money "$1" "$(img Numbers_320x64.png)" "$(img MoneyPanel_512x256.png)"; }
# Every channel's mean over the region is at least LIMIT: brighter_than LIMIT X Y W H SHOT.
brighter_than() {
    local m; m=$("$PROBE" mean "$6" "$2" "$3" "$4" "$5") || return 1
    set -- "$1" $m
    gt "$2" "$1" && gt "$3" "$1" && gt "$4" "$1"
}

# The screen regions the checks look at (drawing coordinates: x y w h).
WHOLE="0 0 1024 768"
SHOP="896 412 128 256"
ICON="960 563 64 64"
PAUSE="480 352 64 64"
# The top of the gauge's water column with a full tower (liquid from 144 to 803 of 1024,
# the bottle 512 tall): the part that empties first when turrets fire.
GAUGE_TOP="8 330 48 75"

on_title() { match_below 40 TitleScreen.jpg $WHOLE "$1"; }
shop_shown() { match_below 40 WeaponPanel_128x256.png $SHOP "$1"; }
pause_shown() { match_below 40 PauseButton_64.png $PAUSE "$1"; }
pause_gone() { match_above 40 PauseButton_64.png $PAUSE "$1"; }

# Leaves the title screen with a key and waits for the playing field with its shop panel.
start_playing() {
    wait_for $WAIT_START "title screen" on_title
    key Return
    wait_for $WAIT_STEP "playing field with the shop panel" shop_shown
}

# ended_within SECONDS: true once the game has ended, false if it still runs after SECONDS.
ended_within() {
    local end=$((SECONDS + $1))
    while alive; do
        [ $SECONDS -ge $end ] && return 1
        sleep 0.1
    done
}

# Standard output is the game's contract with whoever reads it: the audio device's message
# when the mixer cannot open it, the catch-all "error", and nothing else; diagnostics go to
# standard error. On the dummy audio driver the mixer opens, so a game that ended well leaves
# it empty.
only_the_audio_message_on_stdout() {
    if [ "$SDL_AUDIODRIVER" = dummy ]; then
        [ -s "$WORK/game.out" ] && fail "the game wrote on standard output: $(head -c 300 "$WORK/game.out")"
    else
        [ "$(grep -ci audio "$WORK/game.out")" -eq 1 ] && [ "$(grep -c '' "$WORK/game.out")" -eq 1 ] ||
            fail "standard output holds more than the audio device's message: $(head -c 300 "$WORK/game.out")"
    fi
    note "standard output: ${SDL_AUDIODRIVER} driver, $(wc -c <"$WORK/game.out") bytes"
}

# Sends Escape and expects the game to end by itself with status 0.
quit_with_escape() {
    key Escape
    ended_within $WAIT_START || fail "the game was still running ${WAIT_START}s after Escape"
    wait "$GPID"
    GSTATUS=$?
    no_sanitizer_report
    [ "$GSTATUS" -eq 0 ] || fail "the game exited with status $GSTATUS after Escape"
    grep -qx error "$WORK/game.out" && fail "the game printed its catch-all \"error\""
    note "the game quit with status 0"
}
