#include <emscripten.h>

#include "Game/GroundCache.h"
#include "Tessik.h"

// The page's start: the browser's own settings, then the game's entry function.
int main(int argc, char** argv) {
    // The ground is kept as a copy here too: drawn back as one quad, it spares the software
    // renderers many browsers fall back on its 768 blended tiles a frame. A page can turn it
    // off (Module.groundCopy = false), to measure both.
    GroundCache::enabled = EM_ASM_INT(return Module.groundCopy == false ? 0 : 1;) != 0;
    return runGame(argc, argv);
}
