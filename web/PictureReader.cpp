#include "PictureReader.h"

#include <SDL_image.h>

// The page decoded every picture when it loaded the data (the browser's decoders, which are
// safe on damaged files); SDL_image hands them out as RGBA bytes, top row first.
bool PictureReader::readStream(SDL_RWops* source, std::vector<Uint8>& pixels, int& width, int& height) {
    SDL_Surface* image = IMG_Load_RW(source, 1);
    if (!image) return false;
    const bool sane = image->pixels && image->w >= 1 && image->h >= 1 &&
                      sidesFit(static_cast<Uint32>(image->w), static_cast<Uint32>(image->h));
    if (sane) {
        bottomRowFirst(static_cast<const Uint8*>(image->pixels), image->pitch, image->w, image->h, pixels);
        width = image->w;
        height = image->h;
    }
    SDL_FreeSurface(image);
    return sane;
}
