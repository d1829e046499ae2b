# How long a wait of the whole-program tests may last before it fails, for every script that
# starts a game, an X server or a web server. The game's pace follows the machine's: a
# sanitized build on two loaded cores starts, draws and quits many times slower than a plain
# one alone, so the limits are far beyond what the states need; only a state that never
# comes reaches one. WAIT_START: a start, the first screen or an exit; WAIT_STEP: the
# screen's answer to an input.
WAIT_START=300
WAIT_STEP=180
