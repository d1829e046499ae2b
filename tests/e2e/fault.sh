#!/usr/bin/env bash
# Runs the real game with broken surroundings and checks that it copes.
#   fault.sh CASE
# Damaged assets and a missing audio device must never stop the game: it plays a scripted
# stretch of keys, clicks and held shots, silently or untextured, and Escape ends it with
# status 0. Without a display, on a screen whose depth it cannot open a window on, or without
# its Assets folder it must say so on standard error (in a terminal, on the screen the player
# is left with) and exit with status 1 by itself.
# Environment: GAME, PROBE, ASSETS, WORK (see lib.sh).
source "$(dirname "$0")/lib.sh"

DIR="$WORK/game"

# Deterministic junk after a real file header, so each decoder gets past its signature check
# and meets garbage where it expects sizes and data.
garbage() {
    local file=$1 header
    case "$file" in
        *.png) header='\211PNG\r\n\032\n' ;;
        *.jpg) header='\377\330\377\340' ;;
        *.wav) header='RIFF\377\377\377\177WAVEfmt ' ;;
        *.mp3) header='ID3\003\000\000\000\000\000\000\377\373' ;;
        *) header='' ;;
    esac
    printf "$header" >"$file"
    LC_ALL=C awk 'BEGIN { s = 12345; for (i = 0; i < 6000; i++) { s = (s * 1103515245 + 12345) % 2147483648; printf "%c", int(s / 65536) % 256 } }' >>"$file"
}

truncate_half() { head -c $(($(stat -c %s "$1") / 2)) "$1" >"$1.part" && mv "$1.part" "$1"; }

# damage_files HOW SUBFOLDER...: replaces every file of the copied Assets' subfolders.
damage_files() {
    local how=$1 f; shift
    rm -rf "$DIR/Assets"
    cp -rL "$ASSETS" "$DIR/Assets"
    for sub in "$@"; do
        [ -n "$(ls "$DIR/Assets/$sub")" ] || fail "no files in Assets/$sub to damage"
        for f in "$DIR/Assets/$sub"/*; do
            case "$how" in
                garbage) garbage "$f" ;;
                truncated) truncate_half "$f" ;;
                empty) : >"$f" ;;
            esac
        done
    done
}

# What the title screen looks like: the image, plain white when the images are unreadable
# (every textured quad is then drawn in its plain colour), or whatever half a JPEG decodes to.
TITLE=image

prepare() {
    mkdir -p "$DIR"
    case "$1" in
        images_garbage|images_empty) damage_files "${1#images_}" img; TITLE=white ;;
        images_truncated) damage_files truncated img; TITLE=drawn ;;
        sounds_garbage|sounds_truncated|sounds_empty) damage_files "${1#sounds_}" sfx music ;;
        no_audio_device) ln -sfn "$ASSETS" "$DIR/Assets"; export SDL_AUDIODRIVER=no_such_audio_driver ;;
        *) echo "fault.sh: unknown case $1" >&2; exit 2 ;;
    esac
}

title_drawn() {
    case "$TITLE" in
        white) brighter_than 250 $WHOLE "$1" ;;
        drawn) brighter_than 5 $WHOLE "$1" ;;
        *) match_below 40 TitleScreen.jpg $WHOLE "$1" ;;
    esac
}

# About half a minute of play touching every input path: leaving the title by key and by
# click, buying and placing (also while paused), held shots in and out of range, pause,
# restart, the other mouse buttons and quick motion.
play_a_while() {
    wait_for $WAIT_START "the title screen" title_drawn
    local title; title=$(shot title)
    key Return
    # The placement preview's red range disc shows, textured or not, once the playing field
    # is up and the shop icon clicked.
    sleep 0.5
    click 992 595
    move 600 300
    wait_for $WAIT_STEP "the placement preview on the playing field" differs_from 10 "$title" 550 250 100 100
    click 704 200
    move 760 330
    down; sleep 3; up
    key space; sleep 1
    click 992 595
    click 300 600
    key space
    move 400 500
    down; sleep 1.5
    move 350 550; sleep 1.5
    move 100 700; sleep 1
    up
    key r; sleep 1
    click 512 200
    down; sleep 2; up
    key space space space
    local i
    for i in $(seq 0 20); do move $((i * 48)) $(((i * 37) % 768)); sleep 0.05; done
    click 992 595
    click 530 380
    xdo click 2; xdo click 3; xdo click 4; xdo click 5
    key a z Tab Return
    move 760 330
    down; sleep 4; up
    click 992 595; click 992 595
    sleep 2
    require_alive "at the end of the scripted play"
    shot end >/dev/null
}

# refused WHY PATTERN: the game started in the background must end by itself with status 1,
# and its standard error match PATTERN.
refused() {
    local why=$1 pattern=$2
    ended_within $WAIT_START || fail "the game was still running ${WAIT_START}s after $why"
    wait "$GPID"
    local status=$?
    no_sanitizer_report
    [ "$status" -eq 1 ] || fail "the game exited with status $status after $why, not 1"
    grep -q "$pattern" "$WORK/game.err" || fail "no clear message on standard error after $why"
    note "status 1 and on stderr: $(head -c 300 "$WORK/game.err")"
}

no_display() {
    local how=$1 n
    mkdir -p "$DIR"; ln -sfn "$ASSETS" "$DIR/Assets"
    if [ "$how" = unset ]; then
        (cd "$DIR" && unset DISPLAY && exec_game) >"$WORK/game.out" 2>"$WORK/game.err" &
    else
        # A display number no server listens on.
        for n in $(seq 900 999); do [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break; done
        (cd "$DIR" && export DISPLAY=":$n" && exec_game) >"$WORK/game.out" 2>"$WORK/game.err" &
    fi
    GPID=$!
    refused "it found no display" 'cannot open its window.*DISPLAY'
}

# Started without a display from a terminal, as over SSH: the classic SDL falls back to its
# text-mode driver, which takes the terminal's alternate screen until SDL_Quit gives it back;
# sdl12-compat settles on an invisible driver. The refusal must be on the screen the player is
# left with. The terminal is tmux's, on a server of the run's own, read once the game has ended.
no_display_terminal() {
    local sock="$WORK/tmux.sock" script="$WORK/in-terminal.sh" status="$WORK/terminal.status" end
    mkdir -p "$DIR"; ln -sfn "$ASSETS" "$DIR/Assets"
    {
        echo "cd '$DIR' || exit 1"
        echo "unset DISPLAY"
        if [ -n "${QUOLT_GAME_PRELOAD:-}" ]; then
            echo "export LD_PRELOAD='$QUOLT_GAME_PRELOAD' ASAN_OPTIONS='${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0'"
        fi
        echo "'$GAME'"
        echo "echo \$? >'$status.part' && mv '$status.part' '$status'"
        echo "exec sleep $WAIT_START"
    } >"$script"
    tmux -S "$sock" -f /dev/null new-session -d -x 200 -y 50 "bash '$script'" ||
        fail "tmux could not start a terminal"
    end=$((SECONDS + WAIT_START))
    while [ ! -e "$status" ] && [ $SECONDS -lt $end ]; do sleep 0.2; done
    tmux -S "$sock" capture-pane -p -J -S - >"$WORK/game.err"
    tmux -S "$sock" kill-server
    [ -e "$status" ] || fail "the game was still running ${WAIT_START}s after it found no display in a terminal"
    no_sanitizer_report
    [ "$(cat "$status")" -eq 1 ] || fail "the game exited with status $(cat "$status") in a terminal, not 1"
    grep -q 'cannot open its window.*DISPLAY' "$WORK/game.err" ||
        fail "the terminal the player is left with shows no refusal"
    note "status 1 and in the terminal: $(grep -m1 'cannot' "$WORK/game.err" | head -c 300)"
}

# On a screen of another depth. The classic SDL 1.2 cannot open a window 30 bits deep (it
# crashes trying), sdl12-compat can; neither gets an OpenGL window 8 bits deep. Where the
# window cannot be opened the game must name the screen's depth, not send the player to DISPLAY.
screen_depth() {
    local depth=$1 sdl
    mkdir -p "$DIR"; ln -sfn "$ASSETS" "$DIR/Assets"
    xserver_start "$depth"
    game_start "$DIR"
    sdl=$(ldd "$GAME" | awk '$1 == "libSDL-1.2.so.0" { print $3 }')
    if [ "$depth" = 30 ] && [[ $sdl == */sdl12-compat/* ]]; then
        wait_for 60 "the title screen on a 30-bit screen" on_title
        quit_with_escape
        return
    fi
    refused "it met a screen $depth bits deep" 'cannot open its window (.*)\. It needs a screen of 15 to 24 bits'
    grep -q DISPLAY "$WORK/game.err" && fail "the message sends the player to DISPLAY"
    # The classic SDL describes the screen whatever its depth; sdl12-compat has no format for
    # one it cannot open a window on.
    local screen="this $depth-bit one"
    [[ $sdl == */sdl12-compat/* ]] && screen="this one"
    grep -qF "unlike $screen:" "$WORK/game.err" || fail "the message does not call the screen \"$screen\""
    return 0
}

# Started from a folder without Assets/, with a display to open a window on.
no_assets() {
    mkdir -p "$DIR"
    xserver_start
    game_start "$DIR"
    refused "it found no Assets folder" \
        'cannot find its pictures and sounds in \./Assets.*launcher.*scripts/play.*folder that holds Assets/'
    grep -qF "$DIR/Assets" "$WORK/game.err" || fail "the message does not name the folder it looked in"
}

case "${1:-}" in
    no_display_unset|no_display_nothing) no_display "${1#no_display_}" ;;
    no_display_terminal) no_display_terminal ;;
    no_assets) no_assets ;;
    screen_depth_*) screen_depth "${1#screen_depth_}" ;;
    ?*)
        prepare "$1"
        xserver_start
        game_start "$DIR"
        play_a_while
        quit_with_escape
        if [ "$1" = no_audio_device ]; then
            grep -qi 'audio' "$WORK/game.out" || fail "the game printed no audio error text"
            note "audio error text: $(head -c 200 "$WORK/game.out")"
        fi
        only_the_audio_message_on_stdout
        # Every sound no decoder can take is named on standard error, with a player's reason
        # (SDL_mixer's MP3 decoder takes a damaged track and plays it as silence; SDL 2 plays a
        # cut WAV file as far as it goes, the classic SDL refuses it).
        if [ "$1" = sounds_garbage ] || [ "$1" = sounds_empty ]; then
            for f in "$DIR"/Assets/sfx/*.wav "$DIR"/Assets/music/*.wav; do
                grep -qF "plays without Assets/${f#"$DIR"/Assets/}: not a sound the mixer can read" "$WORK/game.err" ||
                    fail "standard error does not name Assets/${f#"$DIR"/Assets/} as a sound the mixer cannot read"
            done
        fi
        ;;
    *) echo "usage: fault.sh CASE" >&2; exit 2 ;;
esac
