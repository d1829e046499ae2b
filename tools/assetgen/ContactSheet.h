#ifndef ASSETGEN_CONTACTSHEET_H
#define ASSETGEN_CONTACTSHEET_H

#include "ImageSet.h"

#include <string>

// A review page: every picture composed the way the game draws it (sizes, texture
// coordinates, tints) in a mock game frame, a wave-end report and a lost screen, next to the
// sprite sheets at their drawn sizes and enlarged, and the desktop icons.
void writeContactSheet(const ImageSet& images, const std::string& path);

#endif
