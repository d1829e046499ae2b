#include <emscripten.h>

#include "Game/GroundCache.h"
#include "Tessik.h"

// The page's start: the browser's own settings, then the game's entry function.
int main(int argc, char** argv) {
    // WebGL copies the frame into a texture slowly enough that the tiles cost less; a page
    // can still ask for the copy (Module.groundCopy), to measure it.
    GroundCache::enabled = EM_ASM_INT(return Module.groundCopy ? 1 : 0;) != 0;
    return SDL_main(argc, argv);
}
