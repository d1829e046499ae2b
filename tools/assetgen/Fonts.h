#ifndef ASSETGEN_FONTS_H
#define ASSETGEN_FONTS_H

#include <cairo.h>

#include <string>

// The game's lettering: Comfortaa Bold (rounded, friendly), or DejaVu Sans Bold when the
// rounded face is not installed.
const std::string& roundedFamily();
void selectRoundedFont(cairo_t* cr, double size);
// Releases fontconfig's caches at the end of the run.
void releaseFonts();

#endif
