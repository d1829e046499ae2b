#ifndef ASSETGEN_TERRAINART_H
#define ASSETGEN_TERRAINART_H

#include "Image.h"

// The ground atlas: 3 × 6 tiles of 32 px. Rows 0-2 are a spot of dry earth seen from
// outside (4 its inside), rows 3-5 a hole of grass inside a spot (13 plain grass, the four
// corners its concave corners).
//
// Every border tile draws the earth as a wave that bulges into the grass cell from the side
// that touches the spot and meets that side's ends exactly at the cell corners; sides that
// face grass are pure grass. So any two tiles the smoothing can put side by side agree along
// their common edge, whatever their diagonal neighbours are.
Image drawTileAtlas();

#endif
