#ifndef PICTUREREADER_H
#define PICTUREREADER_H

#include <vector>

#include <SDL.h>

// How a picture is decoded: a seam every platform provides. The desktop decodes with
// SDL_image after checking the file (src/platform/sdl/PictureReader.cpp); the page takes
// the pictures the browser decoded while loading its data (web/PictureReader.cpp), which
// checks the side limit but not a PNG's completeness, the browser's decoders being safe on
// damaged files. Every platform gives the same bytes for the same picture.
namespace PictureReader {

// The largest side read, in pixels. A damaged header can claim tens of thousands, for which
// the decoders would allocate gigabytes before finding the data missing, and building the
// mipmaps of a mere 3072 x 2048 picture in software takes seconds. The game's pictures are
// at most 1024 pixels a side.
constexpr Uint32 maxSide = 2048;

// Decodes the PNG or JPEG read from `stream`, which it closes in every case, into the bytes
// OpenGL takes as RGBA: rows of width x 4 bytes (red, green, blue, alpha), the picture's
// bottom row first, since OpenGL takes the first row as t = 0. False, with nothing written,
// when it is of another format, is damaged (on the desktop a PNG must be whole, up to its end
// chunk), has a side over maxSide, or cannot be converted.
bool readStream(SDL_RWops* stream, std::vector<Uint8>& pixels, int& width, int& height);

}

#endif
