#ifndef FRAMECLOCK_H
#define FRAMECLOCK_H

#include <SDL.h>

// The tick counter the main loop paces itself by: SDL's on the desktop, the page's own in a
// browser, a fake one in the tests. The loop that drives the frames waits (MainLoop.h).
struct FrameClock {
    Uint32 (*ticks)();
};

// Milliseconds a frame and the wait after it take at least, counted from the reading the
// previous frame took before its own wait.
constexpr Uint32 kFrameBudgetMs = 20;

// What the pacing rule gives a frame: how long to wait before the next one, and the reading
// the next frame measures from.
struct FramePace {
    Uint32 wait;
    Uint32 reference;
};

// The main loop's pacing rule, the same on every platform: `reading` is the tick reading
// taken after the frame's work and before any wait, `previous` the reference the last frame
// left. The wait fills what is left of the budget, none once it is spent: a slow frame is
// never caught up. The reference is the reading itself, so the wait is not counted in it and a
// frame that waited is followed by one that does not. The tick counter may wrap around.
FramePace paceFrame(Uint32 reading, Uint32 previous);

// What a frame tells the loop that drives it: whether another frame follows, and the pace the
// rule gave it, the wait before that frame and the reading the wait counts from.
struct FrameOutcome {
    bool goOn;
    FramePace pace;
};

#endif
