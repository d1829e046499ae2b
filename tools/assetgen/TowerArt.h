#ifndef ASSETGEN_TOWERART_H
#define ASSETGEN_TOWERART_H

#include "Image.h"

#include <cairo.h>

// The water tower in three 128 × 128 layers. The tank's floor lies 62 px above the picture's
// bottom, the line the game squeezes the water layer towards as the tower empties.
void paintTowerBack(cairo_t* cr);
void paintTowerWater(cairo_t* cr);
void paintTowerFront(cairo_t* cr);

Image drawTowerBack();
Image drawTowerWater();
Image drawTowerFront();

#endif
