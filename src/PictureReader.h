#ifndef PICTUREREADER_H
#define PICTUREREADER_H

#include <vector>

#include <SDL.h>

// How a picture is decoded: a seam every platform provides. Each platform's readStream gives a
// picture as OpenGL takes it, in RGBA bytes, and refuses the same files (another format, a side
// over maxSide, damaged past decoding); the helpers below are the game's own, the same for all.
// - Linux, src/platform/sdl/PictureReader.cpp: SDL_image's decoders, after checking that a PNG
//   is whole up to its end chunk and that no side is over the limit.
// - Windows, windows/PictureReader.cpp: libpng and libjpeg-turbo directly (Windows has no
//   SDL_image), giving the bytes the classic SDL 1.2's SDL_image gives.
// - The page, web/PictureReader.cpp: the pictures the browser decoded while loading the page's
//   data, which checks the side limit but not a PNG's completeness, the browser's decoders
//   being safe on damaged files.
// What may differ: opaque pictures give the same bytes everywhere (tests/windows/pictures.sh
// compares Windows' reader with Linux's on every picture of the game). Translucent pixels do
// not: the browser's canvas hands them out premultiplied by alpha and back, which rounds their
// colour. A PNG with a colour key (a transparent colour or palette entry) gives transparent
// black on the classic SDL 1.2 and on Windows, its own colour on sdl12-compat. A grey PNG with
// a transparent colour, which SDL_image 1.2 reads as red and green, is grey with alpha on
// Windows.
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

// For every platform's readStream: whether a picture of these sides may be read, from 1 to
// maxSide each.
bool sidesFit(Uint32 width, Uint32 height);

// For every platform's readStream: `height` rows of width x 4 bytes, the top one at `top` and
// each next one `pitch` bytes further, into `pixels` bottom row first.
void bottomRowFirst(const Uint8* top, size_t pitch, int width, int height, std::vector<Uint8>& pixels);
}

#endif
