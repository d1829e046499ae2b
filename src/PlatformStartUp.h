#ifndef PLATFORMSTARTUP_H
#define PLATFORMSTARTUP_H

#include <string>

#include "StartUp.h"

// What start-up asks of its platform: a seam every platform provides. The reasons not to
// start and their order are the game's (src/StartUp.h); what differs is where the game's
// files are, how SDL can describe the screen, the advice a player can act on, how a
// refusal is shown, and what is said of a missing sound device.
//
// The implementations:
// - Linux, src/platform/linux/PlatformStartUp.cpp: the files in the working directory (the
//   launcher and scripts/play start it there), the screen as SDL 1.2 describes it
//   (src/platform/sdl/ScreenDescription.cpp), advice naming the launcher, DISPLAY and the
//   display's depth, the refusal on standard error.
// - Windows, windows/PlatformStartUp.cpp: the files in the working directory, else beside the
//   exe (the working directory wins), the screen as SDL 1.2 describes it, advice naming the
//   zip, the exe's folder and the graphics driver, the refusal in a message box (and in
//   stderr.txt beside the exe), nothing said of a missing sound device.
// - The page, web/PlatformStartUp.cpp: the files in its data file, the browser's canvas in
//   place of a screen (never the classic SDL, always 24 bits), advice to reload or to get
//   WebGL 2, the refusal on the console and over the canvas.
namespace PlatformStartUp {

// Runs first, before SDL starts and before the game reads any file: a platform whose player
// may start the game from elsewhere changes to the folder that holds Assets/ here. Where the
// working directory is the game's folder, it does nothing.
void findGameFiles();

// Fills in `here`'s screen: desktop, depth, sdl and classicSdl, from what the platform's SDL
// reliably reports once its video has started. A platform whose SDL fills in no screen format
// gives the depth its drawing always has.
void describeScreen(Surroundings& here);

// What the player can do about `lack`, one or more sentences ending in a full stop, for the
// end of the refusal's message; `here` is what start-up found.
std::string advice(Lack lack, const Surroundings& here);

// Shows the refusal's `message` (which ends in a line end) to the player, once SDL has shut
// down.
void tell(const std::string& message);

// Tells that the mixer could not open a sound device, `error` being the mixer's own words;
// the game goes on silent. Linux and the page print them on standard output, as they are.
void soundless(const char* error);
}

#endif
