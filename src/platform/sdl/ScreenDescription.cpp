#include <bitset>

#include <SDL.h>

#include "PlatformStartUp.h"

namespace {

// The classic SDL 1.2's last release; sdl12-compat numbers its own from 1.2.50 on.
const int kLastClassicSdlPatch = 15;

// The screen's colour depth as SDL describes it before a window is opened: the bits of its
// colour masks, else its bits a pixel (0 where SDL cannot describe it, as sdl12-compat with a
// screen SDL 1.2 has no format for).
int screenDepth(const SDL_VideoInfo* info) {
    if (!info || !info->vfmt) return 0;
    const SDL_PixelFormat& format = *info->vfmt;
    const int bits = static_cast<int>(std::bitset<32>(format.Rmask | format.Gmask | format.Bmask).count());
    return bits ? bits : format.BitsPerPixel;
}

}

// SDL 1.2's own description, on the classic library and on sdl12-compat alike.
void PlatformStartUp::describeScreen(Surroundings& here) {
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    here.desktop = info && info->wm_available;
    here.depth = screenDepth(info);
    const SDL_version* version = SDL_Linked_Version();
    here.sdl = "SDL " + std::to_string(version->major) + "." + std::to_string(version->minor) + "." +
               std::to_string(version->patch);
    here.classicSdl = version->patch <= kLastClassicSdlPatch;
}
