#include "MainLoop.h"

#include <SDL_mixer.h>
#include <emscripten.h>

#include <algorithm>

namespace {

// The game's fixed step of 0.02 s, on the page's clock.
const double kFrameMs = 20;
// The most time owed to the game: after a longer stall (a hidden tab) the game goes on from
// where it was instead of rushing through the frames it missed.
const double kMostOwedMs = 2 * kFrameMs;

// The game's frame and the time owed to it since it last ran.
struct Pacing {
    std::function<bool()> frame;
    double last;
    double owed;
};

unsigned int gameFrames = 0;

// The page's timer fires late, so a timer at 50 a second gives fewer than 50 frames; the
// animation frames come steadily instead, 60 a second or so, and the game's frame runs on
// those once 20 ms are owed, keeping what is left over for the next.
void step(void* arg) {
    Pacing& pacing = *static_cast<Pacing*>(arg);
    const double now = emscripten_get_now();
    pacing.owed = std::min(pacing.owed + (now - pacing.last), kMostOwedMs);
    pacing.last = now;
    if (pacing.owed < kFrameMs) return;
    pacing.owed -= kFrameMs;
    ++gameFrames;
    if (pacing.frame()) return;
    // A page cannot close its tab: the game stops, falls silent and tells the page.
    emscripten_cancel_main_loop();
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    EM_ASM(if (Module.onGameEnd) Module.onGameEnd(););
}

// The page's own SDL sleep cannot wait on a browser's only thread.
void noSleep(Uint32) {}

}

// The game's frames run so far, for the page's tests and benchmark: the animation frames
// outnumber them.
extern "C" EMSCRIPTEN_KEEPALIVE unsigned int mainLoopFrames() { return gameFrames; }

FrameClock MainLoop::clock() { return FrameClock{SDL_GetTicks, noSleep}; }

void MainLoop::run(const std::function<bool()>& frame) {
    // Never freed: the frames run until the page goes. `frame`'s own captures live on in the
    // caller's stack frame, which the simulated infinite loop leaves in place. The first
    // animation frame runs the game's first frame.
    const double now = emscripten_get_now();
    emscripten_set_main_loop_arg(step, new Pacing{frame, now, kFrameMs}, 0, 1);
}
