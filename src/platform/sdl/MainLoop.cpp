#include "MainLoop.h"

// The desktop's frames: the loop runs by itself and SDL's sleep waits out each frame's rest.
FrameClock MainLoop::clock() { return FrameClock{SDL_GetTicks, SDL_Delay}; }

void MainLoop::run(const std::function<bool()>& frame) {
    while (frame()) {
    }
}
