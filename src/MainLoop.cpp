/*
 * Loops without sleeping: each frame must do its own waiting, through SDL's millisecond clock.
 */
#include "MainLoop.h"

FrameClock MainLoop::clock() { return FrameClock{SDL_GetTicks, SDL_Delay}; }

void MainLoop::run(const std::function<bool()>& frame) {
    while (frame()) {
    }
}
