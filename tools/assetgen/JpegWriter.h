#ifndef ASSETGEN_JPEGWRITER_H
#define ASSETGEN_JPEGWRITER_H

#include "Image.h"

#include <string>

// Writes an opaque picture as a baseline JPEG (the title screen).
void writeJpeg(const Image& image, const std::string& path, int quality);

#endif
