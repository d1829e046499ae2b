#include "PlatformStartUp.h"

#include <cstdio>

// For now Windows starts as Linux does: from the working directory, with the desktop's advice,
// the refusal on standard error (SDL's start-up code writes it to stderr.txt beside the exe).
void PlatformStartUp::findGameFiles() {}

std::string PlatformStartUp::advice(Lack lack, const Surroundings& here) {
    if (lack == Lack::Assets)
        return "Start it with the quolt-defense launcher, with scripts/play, or from the folder that holds Assets/.";
    if (lack == Lack::Display) return "It needs a graphical desktop: check that DISPLAY names a running X server.";
    return screenDepthNeed(here) + ": set the display to 24-bit colour.";
}

void PlatformStartUp::tell(const std::string& message) { std::fputs(message.c_str(), stderr); }
