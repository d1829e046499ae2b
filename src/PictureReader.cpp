/*
 * Bounds a picture's sides and copies its rows, flipped, into a tightly packed buffer.
 */
#include "PictureReader.h"

#include <cstring>

bool PictureReader::sidesFit(Uint32 width, Uint32 height) {
    return width >= 1 && height >= 1 && width <= maxSide && height <= maxSide;
}

void PictureReader::bottomRowFirst(const Uint8* top, size_t pitch, int width, int height, std::vector<Uint8>& pixels) {
    const size_t row = static_cast<size_t>(width) * 4;
    const size_t rows = static_cast<size_t>(height);
    pixels.resize(row * rows);
    // Of 3 rows, y = 0 lands in row 2; where `pitch` exceeds `row`, the padding is left behind.
    for (size_t y = 0; y < rows; ++y) std::memcpy(&pixels[row * (rows - 1 - y)], top + y * pitch, row);
}
