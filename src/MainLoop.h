#ifndef MAINLOOP_H
#define MAINLOOP_H

#include <functional>

#include "Tessik.h"

// Who drives the frames. On the desktop the game loops by itself and each frame sleeps out
// the rest of its 20 ms; a browser page must hand control back after every frame, so there the
// page calls the frame 50 times a second and nothing sleeps.
class MainLoop {
public:
    // The tick counter and the sleep a frame paces itself with.
    static FrameClock clock();

    // Calls `frame` until it returns false, then returns. In a browser it never returns: the
    // page goes on calling the frame, and once it returns false the page stops its loop and
    // its sound.
    static void run(const std::function<bool()>& frame);
};

#endif
