#ifndef MAINLOOP_H
#define MAINLOOP_H

#include <functional>

#include "FrameClock.h"

// Who drives the frames: a seam every platform provides. The frame itself, and the rule that
// decides how long to wait after it, are the game's and the same everywhere: the frame takes
// its reading after its work and returns its wait (FrameOutcome, FrameClock.h). What differs is
// the clock, how a platform waits and who calls the next frame:
// - Linux and Windows, src/platform/sdl/MainLoop.cpp: SDL's tick counter; the loop runs by
//   itself and sleeps each wait with SDL_Delay, which wakes no sooner than asked, and may wake
//   later on a loaded machine.
// - The page, web/MainLoop.cpp: the browser's monotonic clock; a page must hand control back
//   after every frame, so it asks the browser for the next one after the wait, and no sooner
//   than the last frame is drawn, which may be later.
namespace MainLoop {

// The tick counter a frame paces itself by.
FrameClock clock();

// Calls `frame`, and after each the wait it asked for, until it says no frame follows; then
// returns at once, without that frame's wait. In a browser it never returns: the page goes on
// calling the frame, and once no frame follows the page stops its loop and its sound.
void run(const std::function<FrameOutcome()>& frame);
}

#endif
