#include "MainLoop.h"

#include <SDL_mixer.h>
#include <emscripten.h>

namespace {

const int kFramesPerSecond = 50;

// The page paces the frames, and SDL's sleep cannot wait on a browser's only thread.
void noSleep(Uint32) {}

void step(void* frame) {
    if ((*static_cast<std::function<bool()>*>(frame))()) return;
    // A page cannot close its tab: the game stops, falls silent and tells the page.
    emscripten_cancel_main_loop();
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    EM_ASM(if (Module.onGameEnd) Module.onGameEnd(););
}

}

FrameClock MainLoop::clock() { return FrameClock{SDL_GetTicks, noSleep}; }

void MainLoop::run(const std::function<bool()>& frame) {
    // Never freed: the frames run until the page goes. `frame`'s own captures live on in the
    // caller's stack frame, which the simulated infinite loop leaves in place.
    emscripten_set_main_loop_arg(step, new std::function<bool()>(frame), kFramesPerSecond, 1);
}
