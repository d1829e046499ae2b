/*
 * Gives the Linux wording for a failed start and the streams it goes to: messages from tell reach
 * stderr, while soundless writes to stdout.
 */
#include "PlatformStartUp.h"

#include <cstdio>

// Installed, the launcher starts the game in its data folder; built, scripts/play does.
void PlatformStartUp::findGameFiles() {}

std::string PlatformStartUp::advice(Lack lack, const Surroundings& here) {
    switch (lack) {
        case Lack::Assets:
            return "Start it with the quolt-defense launcher, with scripts/play, or from the folder that holds "
                   "Assets/.";
        case Lack::Display:
            return "It needs a graphical desktop: check that DISPLAY names a running X server.";
        case Lack::ScreenDepth:
            // Leaves the switch because this hint, unlike the others, is built from the
            // surroundings.
            break;
    }
    return screenDepthNeed(here) + ": set the display to 24-bit colour.";
}

void PlatformStartUp::tell(const std::string& message) { std::fputs(message.c_str(), stderr); }

// The error goes through "%s", so a percent sign in it prints as is.
void PlatformStartUp::soundless(const char* error) { std::printf("%s", error); }
