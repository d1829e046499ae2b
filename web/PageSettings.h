#ifndef WEB_PAGESETTINGS_H
#define WEB_PAGESETTINGS_H

#include <emscripten.h>

#include "Game/GroundCache.h"

// The ground as the page keeps it: a copy, drawn back as one quad, which spares the software
// renderers many browsers fall back on its 768 blended tiles a frame, unless the page turns it
// off (Module.groundCopy = false, which pre.js sets for ?ground-copy=off), to measure both.
inline GroundCache::Copy pageGroundCopy() {
    return EM_ASM_INT(return Module.groundCopy == false ? 0 : 1;) ? GroundCache::Copy::Kept
                                                                  : GroundCache::Copy::SwitchedOff;
}

#endif
