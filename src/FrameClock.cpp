/*
 * Computes a frame's wait by unsigned subtraction, which stays right across a counter wrap.
 */
#include "FrameClock.h"

FramePace paceFrame(Uint32 reading, Uint32 previous) {
    const Uint32 elapsed = reading - previous;
    return {elapsed < kFrameBudgetMs ? kFrameBudgetMs - elapsed : 0, reading};
}
