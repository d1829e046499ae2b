#include "ScreenWatch.h"

#include <emscripten.h>

#include "Game/Game.h"

// The page learns of each change of the screen through Module.onScreen (touch.js), given the
// screen's number (its order in touch.js: title, playing, report, lost), whether the game is
// paused and whether a turret is being placed. The report counts as a screen of its own only
// until the player goes on from it; the countdown after it plays on.
namespace {

enum Screen { kTitle, kPlaying, kReport, kLost };

int last = -1;

Screen screenOf(const Game& game) {
    if (game.getIsInTitleScreen()) return kTitle;
    if (game.hasLoos()) return kLost;
    if (game.getIsInBetwenWave() && !game.isContinueToPlay()) return kReport;
    return kPlaying;
}
}

void ScreenWatch::shown(const Game& game, bool paused) {
    const Screen screen = screenOf(game);
    const bool placing = game.tourelleActivite();
    const int now = screen * 4 + (paused ? 2 : 0) + (placing ? 1 : 0);
    if (now == last) return;
    last = now;
    EM_ASM(
        {
            if (Module.onScreen) Module.onScreen($0, !!$1, !!$2);
        },
        screen, paused, placing);
}
