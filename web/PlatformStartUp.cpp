#include "PlatformStartUp.h"

#include <cstdio>

#include <emscripten.h>

// The page's data file puts Assets/ in the working directory.
void PlatformStartUp::findGameFiles() {}

// Emscripten's SDL_GetVideoInfo fills in the canvas's size alone, not the screen's format,
// and its SDL reports itself as 1.3.0: neither is read. The page draws into the browser's
// canvas, in 24-bit colour whatever the screen, and its tab stands for the desktop.
void PlatformStartUp::describeScreen(Surroundings& here) {
    here.desktop = true;
    here.depth = 24;
    here.sdl = "Emscripten's SDL";
    here.classicSdl = false;
}

std::string PlatformStartUp::advice(Lack lack, const Surroundings& here) {
    switch (lack) {
        case Lack::Assets:
            return "Its data file did not load whole: reload the page to try again.";
        case Lack::Display:
            return "It needs WebGL 2: update the browser, or turn its hardware acceleration back on.";
        case Lack::ScreenDepth:
            break;
    }
    return screenDepthNeed(here) + ": reload the page to try again.";
}

// On the console, as everything the game prints on standard error, and over the canvas, where
// the player looks (pre.js's Module.onRefusal).
void PlatformStartUp::tell(const std::string& message) {
    std::fputs(message.c_str(), stderr);
    EM_ASM(
        {
            if (Module.onRefusal) Module.onRefusal(UTF8ToString($0).trim());
        },
        message.c_str());
}

void PlatformStartUp::soundless(const char* error) { std::printf("%s", error); }
