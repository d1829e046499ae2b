#include "support/TestShutdown.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>

#include "Tessik.h"

namespace testsupport {

namespace {

// Closing the window unloads the OpenGL driver, whose own allocations the leak checker
// then cannot attribute to any library. Keeping every loaded library mapped lets it name
// them, so the system libraries' leaks are told apart from the game's.
int keepLoaded(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

}

void shutDownSdl() {
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) return;
    // Mix_QuerySpec counts the opens still to be matched by a close.
    const int opened = Mix_QuerySpec(nullptr, nullptr, nullptr);
    if (opened > 0) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        freeSounds();
    }
    for (int i = 0; i < opened; ++i) Mix_CloseAudio();
    dl_iterate_phdr(keepLoaded, nullptr);
    SDL_Quit();
}

void shutDownSdlAtExit() {
    static const bool registered = std::atexit(shutDownSdl) == 0;
    (void)registered;
}

}
