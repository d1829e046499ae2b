// The page's benchmark build: the game as the page runs it (the same frame, main loop and
// page settings, after a shorter start-up without the checks and the in-game music), with a
// crowd set up before the first frame when the page asks for one
// (Module.benchGrunts): that many grunts on a ring of 250 px around the tower, walking in,
// as in the desktop crowd curve.
#include <SDL.h>
#include <SDL_mixer.h>
#include <emscripten.h>

#include <cstddef>

#include "BenchScenes.h"
#include "Game/Game.h"
#include "MainLoop.h"
#include "PageSettings.h"
#include "Tessik.h"
#include "sdlglutils.h"

namespace {

Game* game = nullptr;
}

// Grunts still walking, for the benchmark to check that the crowd lasted the measurement.
extern "C" EMSCRIPTEN_KEEPALIVE int benchActiveGrunts() {
    return game ? static_cast<int>(benchscenes::activeGrunts(*game)) : 0;
}

int main() {
    SDL_Init(SDL_INIT_VIDEO);
    setUpMixer();
    if (!SDL_SetVideoMode(1024, 768, 32, SDL_OPENGL)) return 1;
    game = new Game(1024, 768, pageGroundCopy());
    loadSounds();
    playTitleMusic();
    const int grunts = EM_ASM_INT(return Module.benchGrunts | 0;);
    if (grunts > 0) benchscenes::ring(*game, static_cast<std::size_t>(grunts), 250);

    static LoopState state;
    static const FrameClock clock = MainLoop::clock();
    static Uint32 last = clock.ticks();
    static const GLuint pause = loadTexture("Assets/img/PauseButton_64.png", true);
    MainLoop::run([] { return runFrame(state, *game, nullptr, pause, last, clock); });
    return 0;
}
