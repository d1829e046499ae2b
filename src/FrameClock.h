#ifndef FRAMECLOCK_H
#define FRAMECLOCK_H

#include <SDL.h>

// The tick counter the main loop paces itself by and the way it waits: SDL's on the desktop,
// the page's own in a browser, a fake one in the tests.
struct FrameClock {
    Uint32 (*ticks)();
    void (*delay)(Uint32 ms);
};

#endif
