#ifndef MAINLOOP_H
#define MAINLOOP_H

#include <functional>

#include "FrameClock.h"

// Who drives the frames: a seam every platform provides (src/platform/sdl/MainLoop.cpp on
// the desktop and on Windows, web/MainLoop.cpp in a browser). The frame itself, and the rule
// that decides how long to wait after it, are the game's and the same everywhere; what differs
// is how a platform waits and who calls the next frame. The desktop loops by itself and
// sleeps; a browser page must hand control back after every frame and is called again.
namespace MainLoop {

// The tick counter a frame paces itself by, and how it waits.
FrameClock clock();

// Calls `frame` until it returns false, then returns. In a browser it never returns: the
// page goes on calling the frame, and once it returns false the page stops its loop and its
// sound.
void run(const std::function<bool()>& frame);

}

#endif
