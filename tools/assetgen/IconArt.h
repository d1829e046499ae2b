#ifndef ASSETGEN_ICONART_H
#define ASSETGEN_ICONART_H

#include "Image.h"

// The desktop icon: the water tower emblem on a rounded tile, drawn anew at each size so the
// small ones stay crisp.
Image drawAppIcon(int size);

#endif
