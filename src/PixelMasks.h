#ifndef PIXELMASKS_H
#define PIXELMASKS_H

#include <SDL.h>

// The masks of 32-bit pixels whose bytes lie in memory as red, green, blue, alpha on a
// little-endian machine: OpenGL's RGBA unsigned bytes, the order of every texture and screenshot.
constexpr Uint32 RGBA_RMASK = 0x000000FF;
constexpr Uint32 RGBA_GMASK = 0x0000FF00;
constexpr Uint32 RGBA_BMASK = 0x00FF0000;
constexpr Uint32 RGBA_AMASK = 0xFF000000;

#endif
