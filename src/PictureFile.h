#ifndef PICTUREFILE_H
#define PICTUREFILE_H

#include <vector>

#include <SDL.h>

// A picture file read into the bytes OpenGL takes as RGBA: rows of width x 4 bytes (red,
// green, blue, alpha), the picture's bottom row first, since OpenGL takes the first row as
// t = 0.
class PictureFile {
public:
    // The largest side read, in pixels. A damaged header can claim tens of thousands, for which
    // the decoders would allocate gigabytes before finding the data missing, and building the
    // mipmaps of a mere 3072 x 2048 picture in software takes seconds. The game's pictures are
    // at most 1024 pixels a side.
    static constexpr Uint32 maxSide = 2048;

    // Decodes the PNG or JPEG in `source`, which it closes in every case. False, with nothing
    // written, when it is of another format, is damaged (a PNG must be whole, up to its end
    // chunk), has a side over maxSide, or cannot be converted.
    static bool read(SDL_RWops* source, std::vector<Uint8>& pixels, int& width, int& height);
};

#endif
