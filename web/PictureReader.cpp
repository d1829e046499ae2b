#include "PictureReader.h"

#include <SDL_image.h>

#include <cstring>

// The page decoded every picture when it loaded the data (the browser's decoders, which are
// safe on damaged files); SDL_image hands them out as RGBA bytes, top row first.
bool PictureReader::readStream(SDL_RWops* source, std::vector<Uint8>& pixels, int& width, int& height) {
    SDL_Surface* image = IMG_Load_RW(source, 1);
    if (!image) return false;
    const bool sane = image->pixels && image->w >= 1 && image->h >= 1 && static_cast<Uint32>(image->w) <= maxSide &&
                      static_cast<Uint32>(image->h) <= maxSide;
    if (sane) {
        const size_t row = static_cast<size_t>(image->w) * 4;
        pixels.resize(row * static_cast<size_t>(image->h));
        const Uint8* top = static_cast<const Uint8*>(image->pixels);
        for (int y = 0; y < image->h; ++y)
            std::memcpy(&pixels[row * static_cast<size_t>(image->h - 1 - y)],
                        top + static_cast<size_t>(y) * image->pitch, row);
        width = image->w;
        height = image->h;
    }
    SDL_FreeSurface(image);
    return sane;
}
