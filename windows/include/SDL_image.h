#ifndef QUOLT_WINDOWS_SDL_IMAGE_H
#define QUOLT_WINDOWS_SDL_IMAGE_H

#include <SDL.h>

// Windows has no SDL_image (Debian's archive lacks its source). Its one call outside the
// picture reader, in sdlglutils' XPMFromImage, is answered by SdlImageShim.cpp through the
// picture reader: PNG and JPEG files only.
SDL_Surface* IMG_Load(const char* file);

#endif
