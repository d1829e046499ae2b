/*
 * Decodes a picture file into memory, then copies it into a new 32-bit surface the caller must
 * free; a failed open, decode or surface creation gives nullptr.
 */
#include <SDL_image.h>

#include <cstring>
#include <vector>

#include "PictureReader.h"
#include "PixelMasks.h"

SDL_Surface* IMG_Load(const char* file) {
    SDL_RWops* stream = SDL_RWFromFile(file, "rb");
    std::vector<Uint8> pixels;
    int width = 0, height = 0;
    if (!stream || !PictureReader::readStream(stream, pixels, width, height)) return nullptr;
    SDL_Surface* surface =
        SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, RGBA_RMASK, RGBA_GMASK, RGBA_BMASK, RGBA_AMASK);
    if (!surface) return nullptr;
    // The reader's rows run bottom first, a surface's top first.
    const size_t row = static_cast<size_t>(width) * 4;
    // Rows are copied one by one because the surface's pitch may exceed width * 4; with height 3,
    // y = 0 takes source row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<Uint8*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                    &pixels[row * static_cast<size_t>(height - 1 - y)], row);
    return surface;
}
