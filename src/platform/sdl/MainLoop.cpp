#include "MainLoop.h"

// The desktop's frames: the loop runs by itself and SDL's sleep waits out each frame's rest.
FrameClock MainLoop::clock() { return FrameClock{SDL_GetTicks}; }

void MainLoop::run(const std::function<FrameOutcome()>& frame) {
    for (FrameOutcome outcome = frame(); outcome.goOn; outcome = frame())
        if (outcome.pace.wait > 0) SDL_Delay(outcome.pace.wait);
}
