#include "StartUp.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <SDL.h>

#include "PlatformStartUp.h"

namespace {

// SDL 2 takes a comma-separated list of drivers to try in SDL_VIDEODRIVER.
bool namedIn(const char* driver, const char* list) {
    std::istringstream items(list);
    std::string item;
    while (std::getline(items, item, ','))
        if (SDL_strcasecmp(item.c_str(), driver) == 0) return true;
    return false;
}

// A reason not to start: the test, what the game cannot do and why, and what it lacks, for
// the platform's advice.
struct Refusal {
    bool (*holds)(const Surroundings&);
    const char* cannot;
    std::string (*why)(const Surroundings&);
    Lack lack;
};

std::string windowError(const Surroundings& here) { return here.windowError; }

// In the order a player needs them: the game's own files first, which say how to start it,
// and are missed alike on either runtime (the classic SDL finds no display only when the
// window is refused); then the display; then the screen and the window.
const Refusal kRefusals[] = {
    // Every picture and sound is read from ./Assets: without that folder the game would play
    // a blank, silent window.
    {[](const Surroundings& here) { return !here.assets; }, "find its pictures and sounds in ./Assets",
     [](const Surroundings& here) { return here.assetsFolder; }, Lack::Assets},
    // Without a display SDL 2 settles on a driver that draws into memory: the game would run
    // in a window nobody can see or close.
    {[](const Surroundings& here) { return here.unseen; }, "open its window",
     [](const Surroundings& here) {
         return "no display; SDL fell back to its invisible " + here.videoDriver + " video driver";
     },
     Lack::Display},
    // The classic SDL overruns its own colour table and crashes when it opens a window on a
    // screen deeper than 24 bits, so the window is not tried there.
    {[](const Surroundings& here) { return here.classicSdl && here.depth > kDeepestScreen; }, "open its window",
     [](const Surroundings& here) {
         return here.sdl + " cannot open a window on a " + std::to_string(here.depth) + "-bit screen";
     },
     Lack::ScreenDepth},
    // On a desktop a refused window is the screen's doing, not DISPLAY's.
    {[](const Surroundings& here) {
         return here.windowRefused && here.desktop && (here.depth < kShallowestScreen || here.depth > kDeepestScreen);
     },
     "open its window", windowError, Lack::ScreenDepth},
    // SDL's own reason ("OpenGL not available") does not say what is missing.
    {[](const Surroundings& here) { return here.windowRefused; }, "open its window", windowError, Lack::Display},
};

}

Surroundings lookAround() {
    Surroundings here;
    std::error_code error;
    here.assets = std::filesystem::is_directory("Assets", error);
    here.assetsFolder = (std::filesystem::current_path(error) / "Assets").u8string();
    char driver[32];
    if (SDL_VideoDriverName(driver, sizeof driver)) {
        here.videoDriver = driver;
        here.unseen = unseenVideoDriver(driver, std::getenv("SDL_VIDEODRIVER"));
    }
    PlatformStartUp::describeScreen(here);
    return here;
}

std::string refusal(const Surroundings& here) {
    for (const Refusal& reason : kRefusals)
        if (reason.holds(here))
            return std::string("Quolt Defense INC. cannot ") + reason.cannot + " (" + reason.why(here) + "). " +
                   PlatformStartUp::advice(reason.lack, here) + "\n";
    return "";
}

bool unseenVideoDriver(const char* driver, const char* asked) {
    bool unseen = false;
    for (const char* name : {"offscreen", "dummy", "evdev"}) unseen = unseen || SDL_strcasecmp(driver, name) == 0;
    return unseen && !(asked && namedIn(driver, asked));
}

std::string screenDepthNeed(const Surroundings& here) {
    const std::string screen = here.depth ? "this " + std::to_string(here.depth) + "-bit one" : "this one";
    return "It needs a screen of " + std::to_string(kShallowestScreen) + " to " + std::to_string(kDeepestScreen) +
           " bits of colour, unlike " + screen;
}
