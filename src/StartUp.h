#ifndef STARTUP_H
#define STARTUP_H

#include <string>

// What the game looks at before it opens its window, the reasons not to start, and how a
// refusal reaches the player. The table of reasons is the same on every platform; what a
// platform says the player can do about each, how it shows the refusal, where it finds the
// game's files and how it describes the screen come through src/PlatformStartUp.h.
//
// A refusal is told once SDL has shut down (runGame, src/Tessik.h): the classic SDL's
// text-mode video drivers, its fallback in a terminal without a display, hold the terminal's
// alternate screen until SDL_Quit, and whatever was printed there would be erased with it.

// What start-up finds before it opens the game's window, each read once, and how the window
// fared once it was tried.
struct Surroundings {
    bool assets = true;        // ./Assets is a folder
    std::string assetsFolder;  // the folder looked for, in full
    std::string videoDriver;   // SDL's video driver; empty where it started none
    bool unseen = false;       // that driver draws where nobody sees it (see unseenVideoDriver)
    bool desktop = false;      // SDL has a window manager there: a display was reached
    int depth = 0;             // the screen's colour depth; 0 where SDL cannot describe it
    std::string sdl;           // the SDL library as it reports itself ("SDL 1.2.15")
    bool classicSdl = false;   // the classic SDL 1.2, not sdl12-compat
    bool windowRefused = false;
    std::string windowError;  // SDL's reason then
};

// What a refusal says the game lacks, for the platform's advice.
enum class Lack {
    Assets,       // its folder of pictures and sounds
    Display,      // a display it can open an OpenGL window on
    ScreenDepth,  // a screen of a colour depth it can draw on
};

// The screens the game's window opens on, on either SDL runtime.
constexpr int kShallowestScreen = 15;
constexpr int kDeepestScreen = 24;

// Looks around once SDL's video has started: the game's files (after the platform has had
// its say on where they are), SDL's video driver, and the screen as the platform describes
// it. Read before the window is tried: a refused video mode frees the format SDL describes the
// screen with.
Surroundings lookAround();

// The message for the first reason not to start that holds, ending in a line end: the folder
// of Assets missing, no display, a screen too deep for the classic SDL, then a refused
// window, on a screen of another depth or not; each with the platform's advice. Empty when
// none holds.
std::string refusal(const Surroundings& here);

// True when SDL's video driver `driver` draws where no person can see (offscreen, dummy,
// evdev) and `asked`, the SDL_VIDEODRIVER setting (null when unset; SDL 2 takes a comma list),
// does not name it: a driver the player asked for is theirs to use.
bool unseenVideoDriver(const char* driver, const char* asked);

// What the game needs of the screen, for a platform's advice on its depth: "It needs a screen
// of 15 to 24 bits of colour, unlike this 32-bit one" (or "this one" where the depth is not
// known); the platform adds what to do.
std::string screenDepthNeed(const Surroundings& here);

#endif
