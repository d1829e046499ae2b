#ifndef ASSETGEN_ICOWRITER_H
#define ASSETGEN_ICOWRITER_H

#include "Image.h"

#include <string>
#include <vector>

// Writes square pictures, smallest first, as one Windows icon file (.ico): the 256 px one
// PNG-compressed, as Windows keeps its large icons, the smaller ones as 32-bit bitmaps with
// their transparency mask, which every Windows and every icon tool reads.
void writeIco(const std::vector<Image>& sizes, const std::string& path);

#endif
